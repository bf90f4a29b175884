/*
 * Shows one popup at a time and keeps further requests in order until their turn. ShowPopup turns
 * down requests that could not be shown, then either opens the popup or puts it in m_NextPopup;
 * open() fills the panel for its kind, raises the backdrop and starts the pop-in. ClosePopup hides
 * everything and passes the next queued request back to ShowPopup. m_eCurrentPopup decides between
 * opening and queueing, and until OnStart has set m_bSetUp all accepted requests are queued.
 * BalanceController's m_bPopupEnabled is raised and lowered along with the popup.
 */
#include "ui/popup_controller.hpp"

#include "data/screen_text.hpp"
#include "data/script_tables.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"

#include <utility>

namespace hs {

namespace {

constexpr std::string_view kScreen = "PopupController";

// The panels' fields by name, for the message that names one a layout left unwired.
template <class T> void needWire(const engine::Scene& scene, T* wire, const char* field) {
    if (wire == nullptr)
        throw engine::SceneError("scene '" + scene.name() + "': PopupController." + field +
                                 " is not wired to an object of the popups' layout");
}

void show(engine::SceneObject* o, bool bShown) {
    if (o != nullptr)
        o->setActive(bShown);
}

} // namespace

void PopupController::OnCreate() {
    RegisterConsole(scene().console());
}

void PopupController::OnStart() {
    engine::Scene& s = scene();
    // All the wires are checked before anything else happens, because open() and its helpers use
    // these fields without a null check. A new panel field needs its line here.
    needWire(s, m_PopupYN, "m_PopupYN");
    needWire(s, m_PopupYNTitle, "m_PopupYNTitle");
    needWire(s, m_PopupYNText, "m_PopupYNText");
    needWire(s, m_PopupYNBig, "m_PopupYNBig");
    needWire(s, m_PopupYNBigTitle, "m_PopupYNBigTitle");
    needWire(s, m_PopupYNBigText, "m_PopupYNBigText");
    needWire(s, m_PopupOk, "m_PopupOk");
    needWire(s, m_PopupOkTitle, "m_PopupOkTitle");
    needWire(s, m_PopupOkText, "m_PopupOkText");
    needWire(s, m_PopupWait, "m_PopupWait");
    needWire(s, m_PopupWaitTitle, "m_PopupWaitTitle");
    needWire(s, m_PopupWaitText, "m_PopupWaitText");
    needWire(s, m_PopupRank, "m_PopupRank");
    needWire(s, m_PopupRankText, "m_PopupRankText");
    needWire(s, m_PopupRankImage, "m_PopupRankImage");
    // These sprites serve as a store of names: showRank copies the spriteName of the rank's tier
    // into m_PopupRankImage.
    for (engine::Sprite* tier : m_PopupRankImages)
        needWire(s, tier, "m_PopupRankImages");
    needWire(s, m_PopupGoldChest, "m_PopupGoldChest");
    needWire(s, m_PopupLanguage, "m_PopupLanguage");
    needWire(s, m_PopupBlackDragonEnter, "m_PopupBlackDragonEnter");
    needWire(s, m_PopupBlackDragonEnterContinue, "m_PopupBlackDragonEnterContinue");
    needWire(s, m_PopupBlackDragonEnterTitle, "m_PopupBlackDragonEnterTitle");
    needWire(s, m_PopupBlackDragonEnterContinueFloor, "m_PopupBlackDragonEnterContinueFloor");
    needWire(s, m_PopupBlackDragonEnterRestartFloor, "m_PopupBlackDragonEnterRestartFloor");
    needWire(s, m_PopupBlackDragonReward, "m_PopupBlackDragonReward");
    needWire(s, m_PopupBlackDragonRewardIcon, "m_PopupBlackDragonRewardIcon");
    needWire(s, m_PopupBlackDragonRewardText, "m_PopupBlackDragonRewardText");
    needWire(s, m_PopupBackdrop, "m_PopupBackdrop");

    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);
    m_AchievementController = &s.require<AchievementController>(names::kAchievements);
    // Taken once, so BalanceController has to hold its rank script by now. If it is null, showRank
    // shows the popup with an empty message.
    m_RankScript = m_BalanceController->m_RankScript;

    m_eCurrentPopup = NONE;
    // The language panel keeps the state the scene gave it.
    for (engine::SceneObject* panel : {m_PopupYN, m_PopupYNBig, m_PopupOk, m_PopupWait, m_PopupRank,
                                       m_PopupGoldChest, m_PopupBlackDragonEnter, m_PopupBlackDragonReward})
        panel->setActive(false);
    // A scene that starts with the language panel showing gets the backdrop behind it as well.
    m_PopupBackdrop->setActive(m_PopupLanguage->activeSelf());
    m_bSetUp = true;
    // Controllers set up before this one may already have asked for popups; they wait in
    // the queue rather than being lost.
    if (!m_NextPopup.empty()) {
        // Only the first request opens now; each later one follows when ClosePopup runs. The entry
        // is moved out before pop_front destroys it. It goes straight to open() because accepts()
        // already passed it when it was queued.
        PopupData first = std::move(m_NextPopup.front());
        m_NextPopup.pop_front();
        open(first);
    }
}

// The kinds form one range of numbers in which 11 and 14 are no popups. A kind added after
// BLACK_DRAGON_REWARD needs this upper bound moved and a case in open(), or its requests are
// dropped.
bool PopupController::IsPopupKind(int eType) {
    return eType >= GAME_RESET && eType <= BLACK_DRAGON_REWARD && eType != 11 && eType != 14;
}

// Kinds whose whole body text is the caller's message. AD_REWARD and BLACK_DRAGON_REWARD also
// carry a string, but as a network name and an icon's sprite name, so they do not belong here.
bool PopupController::IsMessageKind(POPUP eType) {
    return eType == LOGIN_FAILED || eType == GENERIC_NOTICE || eType == GENERIC_ERROR ||
           eType == USE_COUPON_FAILED;
}

// Finds the highest tier whose unlock level is not below the rank; a smaller rank number is the
// better one. If the levels were 100, 50 and 10, rank 30 would fail at 10 and pass at 50, giving
// tier 1. A rank outside 1 to MAX_RANK, or beyond all the levels, has no tier.
std::optional<std::size_t> PopupController::RankTier(int iRank) {
    if (iRank < 1 || iRank > MAX_RANK)
        return std::nullopt;
    // The test comes before the decrement, so the body sees RANK_TIERS - 1 down to 0 and the
    // unsigned index is never used after wrapping.
    for (std::size_t j = RANK_TIERS; j-- > 0;)
        if (m_iTowerUnlockLevels[j] >= iRank)
            return j;
    return std::nullopt;
}

// Asks the panel rather than the kind, since the save, load and coupon waits all share it. The
// null check covers a console query made before OnStart has checked the wiring.
bool PopupController::IsWaiting() const {
    return m_PopupWait != nullptr && m_PopupWait->activeSelf();
}

bool PopupController::accepts(POPUP eType, int iParam1, const std::string& strMessage) const {
    // Such a request would become the open popup with no panel to close it by, and every
    // later popup would wait behind it for good.
    if (!IsPopupKind(eType)) {
        platform::log::warning("PopupController: there is no popup of kind " +
                               std::to_string(static_cast<int>(eType)) + "; the request is dropped");
        return false;
    }
    // showRank relies on this check: it turns the rank into a table row by subtracting one and
    // needs a tier for the picture.
    if (eType == TOWER_REWARD && !RankTier(iParam1)) {
        platform::log::warning("PopupController: the rank-up popup needs a rank from 1 to " +
                               std::to_string(MAX_RANK) + ", not " + std::to_string(iParam1) +
                               "; the request is dropped");
        return false;
    }
    // Only a warning, because a popup with a bare title can still be closed and so does not hold
    // up the queue.
    if (IsMessageKind(eType) && strMessage.empty())
        platform::log::warning("PopupController: popup " + std::to_string(static_cast<int>(eType)) +
                               " came without its message; it shows its title alone");
    return true;
}

void PopupController::ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) {
    if (!accepts(eType, iParam1, strMessage))
        return;
    // Queued both while another popup is open and before set-up, when the panels have not been
    // checked yet. The order of requests is kept, with no kind going ahead of another.
    if (m_eCurrentPopup != NONE || !m_bSetUp) {
        m_NextPopup.push_back({eType, iParam1, strMessage});
        return;
    }
    open({eType, iParam1, strMessage});
}

// Puts the number in place of {0} in the text with this id.
std::string PopupController::format(int id, int iParam1) const {
    return ScreenFormat(ScreenText(id, kScreen), {iParam1}, kScreen);
}

void PopupController::showText(engine::SceneObject* panel, engine::Label* title, std::string_view titleText,
                               engine::Label* text, std::string_view textText) {
    // The texts go in before the panel is activated, so it does not come up with those of its
    // previous use.
    title->text = titleText;
    text->text = textText;
    panel->setActive(true);
}

void PopupController::open(const PopupData& popup) {
    // The message is the caller's text, so it passes through printable() before it reaches the
    // log.
    platform::log::info(
        "popup " + std::to_string(static_cast<int>(popup.eType)) + " " + std::to_string(popup.iParam1) +
        (popup.strMessage.empty() ? std::string() : " " + platform::printable(popup.strMessage)));
    // Set before the panel is filled, so a ShowPopup made while this one is opening, for instance
    // from the achievement calls, is queued instead of opening on top.
    m_eCurrentPopup = popup.eType;
    const auto text = [](int id) -> const std::string& { return ScreenText(id, kScreen); };
    switch (popup.eType) {
    case GAME_RESET:
        showText(m_PopupYN, m_PopupYNTitle, text(TEXT_GAME_RESET_TITLE), m_PopupYNText,
                 text(TEXT_GAME_RESET));
        break;
    case SAVE_GAME:
        showText(m_PopupYN, m_PopupYNTitle, text(TEXT_CLOUD_TITLE), m_PopupYNText, text(TEXT_SAVE_GAME));
        break;
    // iParam1 picks the question: the two kLoadQuestion values show the caller's message in the
    // tall window, and any other value asks the plain first question.
    case LOAD_GAME:
        // The second question: the loaded game beside the live one,
        // which needs the tall window.
        if (popup.iParam1 == kLoadQuestionBothSides || popup.iParam1 == kLoadQuestionFromFile)
            showText(m_PopupYNBig, m_PopupYNBigTitle,
                     text(popup.iParam1 == kLoadQuestionFromFile ? kImportTitleText : TEXT_CLOUD_TITLE),
                     m_PopupYNBigText, popup.strMessage);
        else
            showText(m_PopupYN, m_PopupYNTitle, text(TEXT_CLOUD_TITLE), m_PopupYNText, text(TEXT_LOAD_GAME));
        break;
    case QUIT_GAME:
        showText(m_PopupYNBig, m_PopupYNBigTitle, text(TEXT_QUIT_TITLE), m_PopupYNBigText, text(TEXT_QUIT));
        break;
    case AD_REWARD:
        showText(m_PopupOk, m_PopupOkTitle, format(TEXT_AD_REWARD_TITLE, popup.iParam1), m_PopupOkText,
                 text(TEXT_AD_REWARD));
        // Counted when the popup opens, so a reward still waiting in the queue has not been
        // counted yet.
        adRewardEvents(popup.iParam1, popup.strMessage);
        break;
    case LOGIN_FAILED:
        showText(m_PopupOk, m_PopupOkTitle, text(TEXT_LOGIN_FAILED_TITLE), m_PopupOkText, popup.strMessage);
        break;
    case LOGIN_REQUIRED:
        showText(m_PopupOk, m_PopupOkTitle, text(TEXT_LOGIN_REQUIRED_TITLE), m_PopupOkText,
                 text(TEXT_LOGIN_REQUIRED));
        break;
    case ICLOUD_REQUIRED:
        showText(m_PopupOk, m_PopupOkTitle, text(TEXT_ICLOUD_TITLE), m_PopupOkText, text(TEXT_ICLOUD));
        break;
    case GENERIC_NOTICE:
        showText(m_PopupOk, m_PopupOkTitle, text(TEXT_NOTICE_TITLE), m_PopupOkText, popup.strMessage);
        break;
    case GENERIC_ERROR:
        showText(m_PopupOk, m_PopupOkTitle, text(TEXT_ERROR_TITLE), m_PopupOkText, popup.strMessage);
        break;
    case USE_COUPON:
        showText(m_PopupOk, m_PopupOkTitle, format(TEXT_COUPON_TITLE, popup.iParam1), m_PopupOkText,
                 text(TEXT_COUPON));
        break;
    case USE_COUPON_FAILED:
        showText(m_PopupOk, m_PopupOkTitle, text(TEXT_COUPON_FAILED_TITLE), m_PopupOkText, popup.strMessage);
        break;
    // The three wait kinds differ only in their title. ClosePopup(true) leaves them standing;
    // ClosePopup(false) takes them down.
    case WAIT_FOR_SAVING_GAME:
        showText(m_PopupWait, m_PopupWaitTitle, format(TEXT_WAIT_SAVING_TITLE, popup.iParam1),
                 m_PopupWaitText, text(TEXT_WAIT));
        break;
    case WAIT_FOR_LOADING_GAME:
        showText(m_PopupWait, m_PopupWaitTitle, format(TEXT_WAIT_LOADING_TITLE, popup.iParam1),
                 m_PopupWaitText, text(TEXT_WAIT));
        break;
    case WAIT_FOR_USE_COUPON:
        showText(m_PopupWait, m_PopupWaitTitle, format(TEXT_WAIT_COUPON_TITLE, popup.iParam1),
                 m_PopupWaitText, text(TEXT_WAIT));
        break;
    case TOWER_REWARD:
        // accepts() has made sure the rank has a tier. Opening pays nothing; the stones come with
        // Ok in ListPopupWindow.
        showRank(popup.iParam1);
        m_SoundController->PlaySound(GOOD);
        break;
    case GOLD_CHEST_OPEN:
        m_PopupGoldChest->setActive(true);
        m_SoundController->PlaySound(GOLDCHEST);
        break;
    case SELECT_LANGUAGE:
        m_PopupLanguage->setActive(true);
        break;
    case BLACK_DRAGON_ENTER:
        showBlackDragonEnter();
        break;
    case BLACK_DRAGON_REWARD:
        showBlackDragonReward(popup.iParam1, popup.strMessage);
        break;
    default:
        // accepts() let through only the kinds above.
        break;
    }
    // Common to all kinds. ClosePopup undoes the backdrop and the flag, so a new kind needs only
    // its panel handled in the switch.
    m_PopupBackdrop->setActive(true);
    m_BalanceController->m_bPopupEnabled = true;
    // Has to come last, as popIn finds the panel to animate by its being active.
    popIn();
}

void PopupController::popIn() {
    for (engine::SceneObject* panel :
         {m_PopupYN, m_PopupYNBig, m_PopupOk, m_PopupWait, m_PopupRank, m_PopupGoldChest, m_PopupLanguage,
          m_PopupBlackDragonEnter, m_PopupBlackDragonReward})
        if (auto* tween = panel->getComponent<engine::TweenScale>(); tween && panel->activeSelf()) {
            // The panels are reused, so the tween may still stand at the end of its last run and
            // is rewound first. A panel without a TweenScale simply appears at full size.
            tween->resetToBeginning();
            tween->playForward();
        }
}

void PopupController::showRank(int iRank) {
    const std::size_t tier = RankTier(iRank).value_or(0);
    // Ranks count from 1 and rows from 0, so rank 1 reads row 0.
    const std::size_t row = static_cast<std::size_t>(iRank - 1);
    // Without a script the span is empty, so no row passes the size check and the warning branch
    // below runs.
    const auto ranks = m_RankScript ? m_RankScript->m_RankInfo() : std::span<const RankInfo>{};
    if (row < ranks.size()) {
        m_PopupRankText->text = ranks[row].m_strMessage;
    } else {
        // Cleared so that the message of an earlier rank does not stay on the panel.
        m_PopupRankText->text.clear();
        platform::log::warning("PopupController: no rank table to take the message of rank " +
                               std::to_string(iRank) + " from");
    }
    m_PopupRankImage->spriteName = m_PopupRankImages[tier]->spriteName;
    m_PopupRank->setActive(true);
}

void PopupController::showBlackDragonEnter() {
    // Round 0 means there is no run to continue: the button is disabled and its floor text left
    // blank. Otherwise the floor is round / 5 + 1 in whole numbers, so round 4 gives floor 1,
    // round 5 floor 2 and round 12 floor 3.
    const int round = m_BalanceController->data.m_iBDRound;
    m_PopupBlackDragonEnterContinue->interactable = round != 0;
    m_PopupBlackDragonEnterTitle->text = ScreenText(TEXT_LAIR_TITLE, kScreen);
    // Five rounds make a floor, as the lair counts them when it is entered.
    m_PopupBlackDragonEnterContinueFloor->text = round != 0 ? format(TEXT_LAIR_FLOOR, round / 5 + 1) : "";
    m_PopupBlackDragonEnterRestartFloor->text = format(TEXT_LAIR_FLOOR, 1);
    m_PopupBlackDragonEnter->setActive(true);
}

void PopupController::showBlackDragonReward(int iCount, const std::string& strIcon) {
    // The pattern is written out here instead of taken from the text table; a count of 3 reads
    // "x3".
    m_PopupBlackDragonRewardText->text = ScreenFormat("x{0}", {iCount}, kScreen);
    m_PopupBlackDragonRewardIcon->spriteName = strIcon;
    m_PopupBlackDragonReward->setActive(true);
}

void PopupController::adRewardEvents(int iStones, const std::string& strNetwork) {
    // The number of stones is all that tells the kinds of video apart: 15 is the golden chest, 5 a
    // video named by its network, and other amounts count nothing. Changing a reward elsewhere
    // without changing it here stops the counting.
    if (iStones == 15) {
        m_AchievementController->Unlock(AchievementController::GoldenChest);
        m_AchievementController->IncreaseStep(AchievementController::GoldenChestWatcher);
        m_AchievementController->IncreaseStep(AchievementController::GoldenChestMania);
        m_AchievementController->IncreaseStep(AchievementController::GoldenChestHunter);
        m_GoogleIGAWorks->AddFirstTimeActivityLog("watch_golden_chest_ads");
        m_GoogleIGAWorks->AddActivityLog("watch_golden_chest_ads");
    } else if (iStones == 5) {
        // The network name becomes part of the event name, so each network gets an event of its
        // own.
        const std::string event = "watch_" + strNetwork;
        m_GoogleIGAWorks->AddFirstTimeActivityLog(event);
        m_GoogleIGAWorks->AddActivityLog(event);
    }
}

void PopupController::hidePanels() {
    // Hides all the panels rather than just the one for the current kind, so a language panel the
    // scene started with goes away too.
    for (engine::SceneObject* panel :
         {m_PopupYN, m_PopupYNBig, m_PopupOk, m_PopupWait, m_PopupRank, m_PopupGoldChest, m_PopupLanguage,
          m_PopupBlackDragonEnter, m_PopupBlackDragonReward, m_PopupBackdrop})
        show(panel, false);
}

void PopupController::ClosePopup(bool bWithoutWait) {
    // Before set-up there is nothing to close, and going on would take a request out of the queue
    // too early.
    if (!m_bSetUp)
        return;
    // With bWithoutWait a running wait keeps its panel, and the queue does not move.
    if (bWithoutWait && IsWaiting())
        return;
    // Has to be reset before the next request goes to ShowPopup, which would otherwise put it back
    // at the end of the queue.
    m_eCurrentPopup = NONE;
    hidePanels();
    // Lowered even when another popup follows; open() raises it again within the same call.
    m_BalanceController->m_bPopupEnabled = false;
    if (!m_NextPopup.empty()) {
        PopupData next = std::move(m_NextPopup.front());
        m_NextPopup.pop_front();
        ShowPopup(next.eType, next.iParam1, next.strMessage);
    }
}

void PopupController::RegisterConsole(engine::ConsoleRegistry& console) {
    // Registered in OnCreate, before OnStart has checked the wiring, so the getters for texts and
    // widgets test their pointers and give an empty string or false instead.
    auto c = console.scope(names::kPopup);
    c.readOnly("m_eCurrentPopup", &m_eCurrentPopup);
    c.getter("m_NextPopup.Count", [this] { return static_cast<std::uint64_t>(m_NextPopup.size()); });
    c.getter("IsEnabled", [this] { return IsEnabled(); });
    c.getter("IsWaiting", [this] { return IsWaiting(); });
    // The texts the open panel shows, for scripts that check what the player reads.
    c.getter("m_PopupYNTitle.text", [this] { return m_PopupYNTitle ? m_PopupYNTitle->text : std::string(); });
    c.getter("m_PopupYNText.text", [this] { return m_PopupYNText ? m_PopupYNText->text : std::string(); });
    c.getter("m_PopupYNBigTitle.text",
             [this] { return m_PopupYNBigTitle ? m_PopupYNBigTitle->text : std::string(); });
    c.getter("m_PopupYNBigText.text",
             [this] { return m_PopupYNBigText ? m_PopupYNBigText->text : std::string(); });
    c.getter("m_PopupOkTitle.text", [this] { return m_PopupOkTitle ? m_PopupOkTitle->text : std::string(); });
    c.getter("m_PopupOkText.text", [this] { return m_PopupOkText ? m_PopupOkText->text : std::string(); });
    c.getter("m_PopupWaitTitle.text",
             [this] { return m_PopupWaitTitle ? m_PopupWaitTitle->text : std::string(); });
    c.getter("m_PopupRankText.text",
             [this] { return m_PopupRankText ? m_PopupRankText->text : std::string(); });
    c.getter("m_PopupRankImage.spriteName",
             [this] { return m_PopupRankImage ? m_PopupRankImage->spriteName : std::string(); });
    c.getter("m_PopupBlackDragonRewardText.text", [this] {
        return m_PopupBlackDragonRewardText ? m_PopupBlackDragonRewardText->text : std::string();
    });
    c.getter("m_PopupBlackDragonEnterContinue.interactable", [this] {
        return m_PopupBlackDragonEnterContinue != nullptr && m_PopupBlackDragonEnterContinue->interactable;
    });
    c.operation("ShowPopup", [this](int eType, int iParam1, std::string strMessage) {
        // The cast takes any number; accepts() then drops those without a popup, such as 11, with
        // a line in the log.
        ShowPopup(static_cast<POPUP>(eType), iParam1, strMessage);
    });
    c.operation("ClosePopup", [this](bool bWithoutWait) { ClosePopup(bWithoutWait); });
}

} // namespace hs
