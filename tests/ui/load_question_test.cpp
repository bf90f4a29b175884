// The second load question: the loaded game beside the live one in the tall window; yes puts
// it in place, no drops it.

#include "popup_fixture.hpp"

namespace hs::test {
namespace {

using LoadQuestion = PopupTest;
using Lines = std::vector<std::string>;

TEST_F(LoadQuestion, ShowsBothGamesAndYesOrNoDecides) {
    const std::string both = "Now  |  Loaded\nDay  3  |  77";
    struct Case {
        const char* button;
        int kind; // a cloud game or one read from a file
        Lines calls;
    };
    const Case cases[] = {
        {"btnPopupYNBigOk", kLoadQuestionBothSides, {"sound 0 @3", "service ConfirmLoad @0"}},
        {"btnPopupYNBigCancel", kLoadQuestionBothSides, {"sound 0 @3", "service CancelLoad @3"}},
        {"btnPopupYNBigOk", kLoadQuestionFromFile, {"sound 0 @3", "service ConfirmLoad @0"}},
        {"btnPopupYNBigCancel", kLoadQuestionFromFile, {"sound 0 @3", "service CancelLoad @3"}},
    };
    std::string titles[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        service->loadWaiting = true;
        popups->ShowPopup(LOAD_GAME, c.kind, both);
        titles[c.kind == kLoadQuestionFromFile] = popups->m_PopupYNBigTitle->text;
        EXPECT_TRUE(popups->m_PopupYNBig->activeSelf());
        EXPECT_FALSE(popups->m_PopupYN->activeSelf());
        EXPECT_EQ(popups->m_PopupYNBigText->text, both);
        calls.lines.clear();
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(calls.lines, c.calls);
        EXPECT_EQ(popups->m_eCurrentPopup, NONE);
    }
    // The file's question says it is an import, not the cloud.
    EXPECT_NE(titles[0], titles[1]);
}

} // namespace
} // namespace hs::test
