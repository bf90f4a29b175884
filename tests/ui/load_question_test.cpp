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
        Lines calls;
    };
    const Case cases[] = {
        {"btnPopupYNBigOk", {"sound 0 @3", "service ConfirmLoad @0"}},
        {"btnPopupYNBigCancel", {"sound 0 @3", "service CancelLoad @3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        service->loadWaiting = true;
        popups->ShowPopup(LOAD_GAME, kLoadQuestionBothSides, both);
        EXPECT_TRUE(popups->m_PopupYNBig->activeSelf());
        EXPECT_FALSE(popups->m_PopupYN->activeSelf());
        EXPECT_EQ(popups->m_PopupYNBigText->text, both);
        calls.lines.clear();
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(calls.lines, c.calls);
        EXPECT_EQ(popups->m_eCurrentPopup, NONE);
    }
}

} // namespace
} // namespace hs::test
