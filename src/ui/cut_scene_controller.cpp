/*
 * Drives three kinds of full-window story display: single cut scenes, tutorial pages and the paged
 * opening. OnStart shows the opening if it is due, otherwise the first tutorial page if it has not
 * been seen; closing the opening leads to that same page. Seen pages are kept as bits in
 * BalanceController's data, while the current tutorial and opening page are held here. The small
 * button classes at the end play a click and pass the request on. CheckWindow and CloseAllWindow
 * cover all three displays, and the text parsers at the top read the picture and name lists a
 * layout gives.
 */
#include "ui/cut_scene_controller.hpp"

#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/layout_registry.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "ui/story_texts.hpp"

#include <span>

namespace hs {

namespace {

constexpr std::string_view kScreen = "CutSceneController";

// An index outside the records gives an empty text, which makes showCutScene hide the description
// card instead of failing.
template <class Info> std::string descriptionOf(std::span<const Info> records, int iIndex) {
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= records.size())
        return {};
    return records[static_cast<std::size_t>(iIndex)].m_strDesc;
}

int tutorialIndex(TUTORIAL eType) {
    return static_cast<int>(eType);
}

// Guards both the array lookups and the bit shifts below, as a negative or too large value would
// be invalid for either.
bool isTutorialPage(TUTORIAL eType) {
    const int t = tutorialIndex(eType);
    return t >= 0 && t < CutSceneController::MAX_TUTORIALS;
}

// For widgets a layout may leave out; a null object is skipped.
void show(engine::SceneObject* o, bool bShow) {
    if (o)
        o->setActive(bShow);
}

// Runs of spaces, tabs and line breaks count as one separator, so blank ends yield no empty words.
// The views point into the given text, which must outlive them.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\n' && text[j] != '\r')
            ++j;
        if (j > i)
            words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

} // namespace

// ---- layout texts ----

std::vector<CutScenePicture> CutScenePictureList::parse(std::string_view text) {
    std::vector<CutScenePicture> pictures;
    for (std::string_view word : splitWords(text)) {
        // "cave+chest" gives backdrop "cave" and subject "chest". Without a plus, find returns
        // npos, and substr(0, npos) takes the whole word as the backdrop.
        const std::size_t plus = word.find('+');
        CutScenePicture p;
        p.backdrop = std::string(word.substr(0, plus));
        if (plus != std::string_view::npos)
            p.subject = std::string(word.substr(plus + 1));
        // Rejects "+chest", "cave+" and "a+b+c". The second needs the test on plus, because an
        // empty subject is valid when no plus was written.
        if (p.backdrop.empty() || (plus != std::string_view::npos && p.subject.empty()) ||
            p.subject.find('+') != std::string::npos)
            throw engine::LayoutValueError("'" + std::string(word) +
                                           "' is not a picture (BACKDROP or BACKDROP+SUBJECT)");
        pictures.push_back(std::move(p));
    }
    return pictures;
}

// Writes the form that parse reads, with single spaces between pictures. The subject is left out
// with its plus when empty, since parse refuses a trailing plus.
std::string CutScenePictureList::format(const std::vector<CutScenePicture>& pictures) {
    std::string text;
    for (const CutScenePicture& p : pictures) {
        if (!text.empty())
            text += ' ';
        text += p.backdrop;
        if (!p.subject.empty())
            text += "+" + p.subject;
    }
    return text;
}

// Any word is accepted as a name, and blank text gives an empty list.
std::vector<std::string> NameList::parse(std::string_view text) {
    std::vector<std::string> names;
    for (std::string_view word : splitWords(text))
        names.emplace_back(word);
    return names;
}

std::string NameList::format(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : " ") + n;
    return text;
}

// ---- CutSceneController ----

void CutSceneController::OnCreate() {
    // These three are used later without null tests, so a layout that lacks one is stopped here.
    // The subject sprite, description card and button groups stay optional and are tested where
    // they are used.
    if (!m_CutScenePanel || !m_Texture || !m_Description)
        throw engine::SceneError(
            "scene '" + scene().name() + "': " + names::kCutScene +
            " has no cut-scene window wired (m_CutScenePanel, m_Texture, m_Description)");
    for (engine::SceneObject* page : m_TutorialPanel)
        if (!page)
            throw engine::SceneError("scene '" + scene().name() + "': " + names::kCutScene +
                                     " needs all three tutorial pages wired");
    for (engine::SceneObject* page : m_OpeningPanel)
        if (!page)
            throw engine::SceneError("scene '" + scene().name() + "': " + names::kCutScene +
                                     " needs all nine opening pages wired");
    registerConsole();
}

void CutSceneController::OnStart() {
    engine::Scene& s = scene();
    m_TabMainUI = &s.require<TabMainUIFace>(names::kMainTab);
    // The two script tables are looked up with Find and may be null; the cut scenes then appear
    // without a description.
    m_PropertyScript = s.Find<PropertyScript>(names::kTextScripts);
    m_TransportScript = s.Find<TransportScript>(names::kTextScripts);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_GooglePlayController = &s.require<GooglePlayControllerFace>(names::kGooglePlay);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);

    // Elsewhere the connection's first report signs the player in.
    if (s.services().device && s.services().device->platform() == engine::RuntimePlatform::Android)
        m_GooglePlayController->Login();

    // The opening comes first and the tutorial is not started beside it, because CloseOpening
    // makes the same tutorial check when the player is done.
    if (m_BalanceController->m_bShowOpening)
        ShowOpening();
    else if (!CheckTutorial(TUTORIAL::GAMEPLAY))
        ShowTutorial(TUTORIAL::GAMEPLAY);
}

// ---- cut scenes ----

void CutSceneController::showCutScene(const std::vector<CutScenePicture>& pictures, int iIndex,
                                      const std::string& description, bool bSound, std::string_view kind,
                                      platform::Vec2 subjectSize) {
    // The picture list decides whether a scene exists. A bad index is logged and returns before
    // anything changes, so a window already open keeps its content.
    if (iIndex < 0 || static_cast<std::size_t>(iIndex) >= pictures.size()) {
        platform::log::warning(std::string(kScreen) + ": no " + std::string(kind) + " picture " +
                               std::to_string(iIndex) + " (there are " + std::to_string(pictures.size()) +
                               ")");
        return;
    }
    const CutScenePicture& picture = pictures[static_cast<std::size_t>(iIndex)];
    m_Texture->spriteName = picture.backdrop;
    if (m_Subject) {
        // The sprite is reused between scenes, so name, size and enabled state are all set each
        // time; otherwise a picture with only a backdrop would keep the last subject.
        m_Subject->spriteName = picture.subject;
        m_Subject->size = subjectSize;
        m_Subject->setEnabled(!picture.subject.empty());
    }
    m_Description->text = description;
    show(m_DescriptionCard, !description.empty());
    // The layout's texts are filled in before the window is made active.
    FillLayoutTexts(*m_CutScenePanel, kScreen);
    m_CutScenePanel->setActive(true);
    // Paired with SetCutScene(false) in CloseCutScene, so the panel should not be hidden by
    // another route.
    m_TabMainUI->SetCutScene(true);
    if (bSound)
        m_SoundController->PlaySound(GOOD);
}

// One index selects both the picture and the record. A missing record only drops the description,
// while a missing picture prevents the scene.
void CutSceneController::ShowCutSceneTransport(int iIndex, bool bSound) {
    const std::span<const TransportInfo> records =
        m_TransportScript ? m_TransportScript->m_TransportInfo() : std::span<const TransportInfo>{};
    showCutScene(m_CutSceneTransport, iIndex, descriptionOf(records, iIndex), bSound, "transport",
                 m_TransportSubjectSize);
}

void CutSceneController::ShowCutSceneProperty(int iIndex, bool bSound) {
    const std::span<const PropertyInfo> records =
        m_PropertyScript ? m_PropertyScript->m_PropertyInfo() : std::span<const PropertyInfo>{};
    showCutScene(m_CutSceneProperty, iIndex, descriptionOf(records, iIndex), bSound, "treasure",
                 m_PropertySubjectSize);
}

// Tower scenes have no text record, so the empty description keeps the card hidden.
void CutSceneController::ShowCutSceneTower(int iIndex, bool bSound) {
    showCutScene(m_CutSceneTower, iIndex, {}, bSound, "tower", {});
}

void CutSceneController::CloseCutScene() {
    m_CutScenePanel->setActive(false);
    m_TabMainUI->SetCutScene(false);
}

bool CutSceneController::IsCutSceneShown() const {
    return m_CutScenePanel->activeSelf();
}

// ---- tutorial ----

bool CutSceneController::CheckTutorial(TUTORIAL eType) const {
    if (!isTutorialPage(eType))
        return false;
    // Each page owns one bit: page 0 is 1, page 1 is 2 and page 2 is 4. A stored value of 3
    // therefore means that pages 0 and 1 have been seen.
    return (m_BalanceController->data.m_iTutorial & (1 << tutorialIndex(eType))) != 0;
}

void CutSceneController::ShowTutorial(TUTORIAL eType) {
    if (!isTutorialPage(eType)) {
        platform::log::warning(std::string(kScreen) + ": there is no tutorial page " +
                               std::to_string(tutorialIndex(eType)));
        return;
    }
    // One page at a time: a page asked for while another is up takes its place.
    if (m_eCurrentTutorial != TUTORIAL::NONE && m_eCurrentTutorial != eType)
        show(m_TutorialPanel[static_cast<std::size_t>(tutorialIndex(m_eCurrentTutorial))], false);
    engine::SceneObject* page = m_TutorialPanel[static_cast<std::size_t>(tutorialIndex(eType))];
    // Showing the page that is already up is allowed: it skips the hiding step above and only
    // refreshes the texts and state.
    FillLayoutTexts(*page, kScreen);
    page->setActive(true);
    show(m_TutorialButtons, true);
    m_eCurrentTutorial = eType;
    // The page counts as seen once it is shown, not when it is closed, so leaving it early does
    // not bring it back at the next start.
    m_BalanceController->data.m_iTutorial |= 1 << tutorialIndex(eType);
}

// Replays the pages from GAMEPLAY whatever has been seen. The first page is opened directly,
// without marking its bit; the following ones go through ShowTutorial, which does mark them.
void CutSceneController::ShowAllTutorial() {
    if (m_eCurrentTutorial != TUTORIAL::NONE)
        show(m_TutorialPanel[static_cast<std::size_t>(tutorialIndex(m_eCurrentTutorial))], false);
    engine::SceneObject* page = m_TutorialPanel[static_cast<std::size_t>(tutorialIndex(TUTORIAL::GAMEPLAY))];
    FillLayoutTexts(*page, kScreen);
    page->setActive(true);
    show(m_TutorialButtons, true);
    m_eCurrentTutorial = TUTORIAL::GAMEPLAY;
    // Makes ShowNextTutorial go on past MAKEGOLD instead of ending there.
    m_bShowAllTutorials = true;
}

void CutSceneController::ShowNextTutorial() {
    if (m_eCurrentTutorial == TUTORIAL::NONE)
        return;
    // Copied because the member is cleared below, before the next page is chosen. With it cleared,
    // ShowTutorial finds no open page to hide.
    const TUTORIAL current = m_eCurrentTutorial;
    show(m_TutorialPanel[static_cast<std::size_t>(tutorialIndex(current))], false);
    m_eCurrentTutorial = TUTORIAL::NONE;
    if (m_bShowAllTutorials) {
        if (current == TUTORIAL::GAMEPLAY || current == TUTORIAL::MAKEGOLD) {
            // Relies on the enum values of the three pages being consecutive, so reordering them
            // would change the replay.
            ShowTutorial(static_cast<TUTORIAL>(tutorialIndex(current) + 1));
            return;
        }
        // The last page of a replay ends here: the flag is dropped and the buttons are hidden,
        // with no "end_tutorial" entry, which belongs to the normal run.
        m_bShowAllTutorials = false;
    } else if (current == TUTORIAL::GAMEPLAY) {
        // A first start teaches the battle, then the gold.
        ShowTutorial(TUTORIAL::MAKEGOLD);
        return;
    } else {
        // Reached in a normal run from any page other than GAMEPLAY, so finishing a page that was
        // shown on its own logs this too.
        m_GoogleIGAWorks->AddFirstTimeActivityLog("end_tutorial");
    }
    show(m_TutorialButtons, false);
}

void CutSceneController::CloseTutorial() {
    if (m_eCurrentTutorial != TUTORIAL::NONE)
        show(m_TutorialPanel[static_cast<std::size_t>(tutorialIndex(m_eCurrentTutorial))], false);
    show(m_TutorialButtons, false);
    m_eCurrentTutorial = TUTORIAL::NONE;
}

// ---- opening ----

void CutSceneController::showOpeningPage(int iPage, bool bShow) {
    // There is no range check here; callers must keep the index between 0 and MAX_OPENING_PAGES -
    // 1.
    engine::SceneObject* page = m_OpeningPanel[static_cast<std::size_t>(iPage)];
    if (bShow)
        FillLayoutTexts(*page, kScreen);
    page->setActive(bShow);
    // Page 0 has nothing before it, so its previous button is hidden. The label counts from 1, so
    // index 3 reads as page 4.
    show(m_btnOpeningPrev, iPage > 0);
    if (bShow && m_OpeningPageLabel)
        m_OpeningPageLabel->text = std::to_string(iPage + 1) + " / " + std::to_string(MAX_OPENING_PAGES);
}

void CutSceneController::ShowOpening() {
    // Restarting while a later page is up would leave that page visible under the first one, so it
    // is hidden before the index goes back to 0.
    if (IsOpeningShown())
        showOpeningPage(m_iCurrentOpeningPage, false);
    m_iCurrentOpeningPage = 0;
    if (m_TitleTexture) {
        const int language = ScriptTool::m_iLanguage;
        // A language without an entry leaves the title sprite as the layout set it.
        if (language >= 0 && static_cast<std::size_t>(language) < m_TitleLocals.size())
            m_TitleTexture->spriteName = m_TitleLocals[static_cast<std::size_t>(language)];
    }
    if (m_OpeningButtons)
        FillLayoutTexts(*m_OpeningButtons, kScreen);
    show(m_OpeningButtons, true);
    showOpeningPage(0, true);
    m_GoogleIGAWorks->AddFirstTimeActivityLog("begin_opening");
}

void CutSceneController::ShowOpeningNext() {
    // Paging a closed opening would open it in the middle.
    if (!IsOpeningShown())
        return;
    // Next on the last page closes the opening. Only this path logs "end_opening"; closing it
    // through CloseOpening or CloseAllWindow does not.
    if (m_iCurrentOpeningPage >= MAX_OPENING_PAGES - 1) {
        CloseOpening();
        m_GoogleIGAWorks->AddFirstTimeActivityLog("end_opening");
        return;
    }
    // The old page is hidden before the index moves, since the index is the only record of which
    // page is up.
    showOpeningPage(m_iCurrentOpeningPage, false);
    ++m_iCurrentOpeningPage;
    showOpeningPage(m_iCurrentOpeningPage, true);
}

void CutSceneController::ShowOpeningPrev() {
    // Covers a closed opening as well as the first page, because CloseOpening puts the index back
    // to 0.
    if (m_iCurrentOpeningPage <= 0)
        return;
    showOpeningPage(m_iCurrentOpeningPage, false);
    --m_iCurrentOpeningPage;
    showOpeningPage(m_iCurrentOpeningPage, true);
}

void CutSceneController::CloseOpening() {
    showOpeningPage(m_iCurrentOpeningPage, false);
    show(m_OpeningButtons, false);
    // The index must return to 0 along with the hidden page, or IsOpeningShown would still report
    // the opening as open.
    m_iCurrentOpeningPage = 0;
    m_BalanceController->m_bShowOpening = false;
    // Players who have seen the first tutorial page go straight on, so watching the opening again
    // does not restart the tutorial.
    if (!CheckTutorial(TUTORIAL::GAMEPLAY)) {
        ShowTutorial(TUTORIAL::GAMEPLAY);
        m_GoogleIGAWorks->AddFirstTimeActivityLog("begin_tutorial");
    }
}

bool CutSceneController::IsOpeningShown() const {
    // Index 0 stands both for the first page and for a closed opening, so in that case the page's
    // own active state decides.
    return m_iCurrentOpeningPage != 0 || m_OpeningPanel[0]->activeSelf();
}

// ---- back key ----

bool CutSceneController::CheckWindow() const {
    return IsCutSceneShown() || m_eCurrentTutorial != TUTORIAL::NONE || IsOpeningShown();
}

// Closes one display per call, in the order cut scene, tutorial, opening. Closing the opening can
// bring up the tutorial, so CheckWindow may still be true afterwards.
void CutSceneController::CloseAllWindow() {
    if (IsCutSceneShown())
        CloseCutScene();
    else if (m_eCurrentTutorial != TUTORIAL::NONE)
        CloseTutorial();
    else if (IsOpeningShown())
        CloseOpening();
}

void CutSceneController::registerConsole() {
    auto c = scene().console().scope(names::kCutScene);
    // Reports a bad index to the console as an error, where showCutScene would only log a warning.
    // The count is cast to int before 1 is subtracted, so an empty list prints 0..-1 and not a
    // huge unsigned number.
    const auto index = [](int i, std::size_t count, const char* kind) {
        if (i < 0 || static_cast<std::size_t>(i) >= count)
            throw engine::ConsoleError(std::string("there is no ") + kind + " picture " + std::to_string(i) +
                                       " (0.." + std::to_string(static_cast<int>(count) - 1) + ")");
    };
    c.operation("ShowCutSceneTransport", [this, index](int i, bool bSound) {
        index(i, m_CutSceneTransport.size(), "transport");
        ShowCutSceneTransport(i, bSound);
    });
    c.operation("ShowCutSceneProperty", [this, index](int i, bool bSound) {
        index(i, m_CutSceneProperty.size(), "treasure");
        ShowCutSceneProperty(i, bSound);
    });
    c.operation("ShowCutSceneTower", [this, index](int i, bool bSound) {
        index(i, m_CutSceneTower.size(), "tower");
        ShowCutSceneTower(i, bSound);
    });
    c.operation("CloseCutScene", [this] { CloseCutScene(); });
    // The number is checked before the cast, so the tutorial methods receive only real pages from
    // the console.
    const auto tutorial = [](int t) {
        if (t < 0 || t >= MAX_TUTORIALS)
            throw engine::ConsoleError("there is no tutorial page " + std::to_string(t) + " (0.." +
                                       std::to_string(MAX_TUTORIALS - 1) + ")");
        return static_cast<TUTORIAL>(t);
    };
    c.operation("CheckTutorial", [this, tutorial](int t) { return CheckTutorial(tutorial(t)); });
    c.operation("ShowTutorial", [this, tutorial](int t) { ShowTutorial(tutorial(t)); });
    c.operation("ShowAllTutorial", [this] { ShowAllTutorial(); });
    c.operation("ShowNextTutorial", [this] { ShowNextTutorial(); });
    c.operation("CloseTutorial", [this] { CloseTutorial(); });
    c.operation("ShowOpening", [this] { ShowOpening(); });
    c.operation("ShowOpeningPrev", [this] { ShowOpeningPrev(); });
    c.operation("ShowOpeningNext", [this] { ShowOpeningNext(); });
    c.operation("CloseOpening", [this] { CloseOpening(); });
    c.operation("CheckWindow", [this] { return CheckWindow(); });
    c.operation("CloseAllWindow", [this] { CloseAllWindow(); });
    c.getter("m_eCurrentTutorial", [this] { return m_eCurrentTutorial; });
    c.getter("m_bShowAllTutorials", [this] { return m_bShowAllTutorials; });
    c.getter("m_iCurrentOpeningPage", [this] { return m_iCurrentOpeningPage; });
    c.getter("IsOpeningShown", [this] { return IsOpeningShown(); });
    c.getter("IsCutSceneShown", [this] { return IsCutSceneShown(); });
    c.getter("CutSceneDescription", [this] { return m_Description->text; });
    // Gives the picture in the BACKDROP+SUBJECT form that the layout uses. The enabled test leaves
    // out the plus when the scene has no subject.
    c.getter("CutScenePicture", [this] {
        return m_Texture->spriteName + (m_Subject && m_Subject->enabled() ? "+" + m_Subject->spriteName : "");
    });
}

// ---- handlers ----

void ListCutScene::OnCreate() {
    // The handler uses pointers that OnStart fills in, so the button must not be clicked before
    // then.
    engine::buttonOn(*this, "cut-scene button").onClick.push_back([this] { OnClick(); });
}

void ListCutScene::OnStart() {
    m_CutSceneController = &scene().require<CutSceneController>(names::kCutScene);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListCutScene::OnClick() {
    m_SoundController->PlaySound(CLICK);
    m_CutSceneController->CloseCutScene();
}

void ListTutorial::OnCreate() {
    engine::buttonOn(*this, "tutorial button").onClick.push_back([this] { OnClick(); });
}

void ListTutorial::OnStart() {
    m_CutSceneController = &scene().require<CutSceneController>(names::kCutScene);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListTutorial::OnClick() {
    m_SoundController->PlaySound(CLICK);
    // One button serves every page: this moves to the next page or, after the last one, hides the
    // page and the buttons.
    m_CutSceneController->ShowNextTutorial();
}

void ListOpening::OnCreate() {
    engine::buttonOn(*this, "opening button").onClick.push_back([this] {
        // Any action other than Previous counts as Next.
        if (m_eAction == Action::Previous)
            OnClickPrevious();
        else
            OnClickNext();
    });
}

void ListOpening::OnStart() {
    m_CutSceneController = &scene().require<CutSceneController>(names::kCutScene);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

void ListOpening::OnClickPrevious() {
    m_SoundController->PlaySound(CLICK);
    m_CutSceneController->ShowOpeningPrev();
}

void ListOpening::OnClickNext() {
    m_SoundController->PlaySound(CLICK);
    // On the last page this call closes the opening, so no separate close button is needed to
    // finish it.
    m_CutSceneController->ShowOpeningNext();
}

} // namespace hs
