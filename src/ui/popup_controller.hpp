#pragma once
// PopupController ("PopupController"): every modal message of the game. It fills one of nine
// panels with the texts of a popup kind and shows it; a popup asked for while another is open
// waits its turn in a first-in, first-out queue.

#include "engine/component.hpp"
#include "faces/popup_controller_face.hpp"

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace hs {

namespace engine {
class Button;
class ConsoleRegistry;
class Label;
class SceneObject;
class Sprite;
} // namespace engine

class AchievementController;
class BalanceController;
class GoogleIGAWorksFace;
class RankScript;
class SoundControllerFace;

// One waiting request.
struct PopupData {
    POPUP eType = NONE;
    int iParam1 = 0;
    std::string strMessage;
};

class PopupController : public engine::Component, public PopupControllerFace {
public:
    // The rank-up panel's tier pictures, best tier last: tier j covers the ranks from
    // m_iTowerUnlockLevels[j] down to the next entry's rank + 1.
    static constexpr int RANK_TIERS = 6;
    static constexpr std::array<int, RANK_TIERS> m_iTowerUnlockLevels{14, 11, 8, 4, 2, 1};
    static constexpr int MAX_RANK = 14;

    // Text ids of the panels.
    enum POPUP_TEXT : int {
        TEXT_GAME_RESET_TITLE = 51,
        TEXT_GAME_RESET = 52,
        TEXT_CLOUD_TITLE = 53,
        TEXT_SAVE_GAME = 54,
        TEXT_LOAD_GAME = 55,
        TEXT_QUIT_TITLE = 56,
        TEXT_QUIT = 57,
        TEXT_AD_REWARD_TITLE = 58,
        TEXT_AD_REWARD = 59,
        TEXT_COUPON_TITLE = 62,
        TEXT_COUPON = 63,
        TEXT_COUPON_FAILED_TITLE = 64,
        TEXT_LOGIN_FAILED_TITLE = 65,
        TEXT_LOGIN_REQUIRED_TITLE = 66,
        TEXT_LOGIN_REQUIRED = 67,
        TEXT_ICLOUD_TITLE = 69,
        TEXT_ICLOUD = 70,
        TEXT_ERROR_TITLE = 71,
        TEXT_NOTICE_TITLE = 72,
        TEXT_WAIT_SAVING_TITLE = 75,
        TEXT_WAIT = 76,
        TEXT_WAIT_LOADING_TITLE = 77,
        TEXT_WAIT_COUPON_TITLE = 78,
        TEXT_LAIR_TITLE = 105,
        TEXT_LAIR_FLOOR = 108,
    };

    // ---- the panels (wired by the layout) ----
    engine::SceneObject* m_PopupYN = nullptr;
    engine::Label* m_PopupYNTitle = nullptr;
    engine::Label* m_PopupYNText = nullptr;
    engine::SceneObject* m_PopupYNBig = nullptr;
    engine::Label* m_PopupYNBigTitle = nullptr;
    engine::Label* m_PopupYNBigText = nullptr;
    engine::SceneObject* m_PopupOk = nullptr;
    engine::Label* m_PopupOkTitle = nullptr;
    engine::Label* m_PopupOkText = nullptr;
    engine::SceneObject* m_PopupWait = nullptr;
    engine::Label* m_PopupWaitTitle = nullptr;
    engine::Label* m_PopupWaitText = nullptr;
    engine::SceneObject* m_PopupRank = nullptr;
    engine::Label* m_PopupRankText = nullptr;
    engine::Sprite* m_PopupRankImage = nullptr;
    // Pictures only: the shown image takes the chosen tier's sprite name.
    std::array<engine::Sprite*, RANK_TIERS> m_PopupRankImages{};
    engine::SceneObject* m_PopupGoldChest = nullptr;
    engine::SceneObject* m_PopupLanguage = nullptr;
    engine::SceneObject* m_PopupBlackDragonEnter = nullptr;
    engine::Button* m_PopupBlackDragonEnterContinue = nullptr;
    // The lair entry's title and the floor each of its two buttons starts at.
    engine::Label* m_PopupBlackDragonEnterTitle = nullptr;
    engine::Label* m_PopupBlackDragonEnterContinueFloor = nullptr;
    engine::Label* m_PopupBlackDragonEnterRestartFloor = nullptr;
    engine::SceneObject* m_PopupBlackDragonReward = nullptr;
    engine::Sprite* m_PopupBlackDragonRewardIcon = nullptr;
    engine::Label* m_PopupBlackDragonRewardText = nullptr;
    // The dim backdrop under every panel; it catches the taps meant for the screen below.
    engine::SceneObject* m_PopupBackdrop = nullptr;

    std::deque<PopupData> m_NextPopup;
    POPUP m_eCurrentPopup = NONE;

    BalanceController* m_BalanceController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    const RankScript* m_RankScript = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;
    AchievementController* m_AchievementController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) override;
    void ClosePopup(bool bWithoutWait) override;
    bool IsEnabled() const override { return m_eCurrentPopup != NONE; }
    POPUP GetCurrentPopup() const override { return m_eCurrentPopup; }

    // The waiting panel is shown: the back key leaves it open.
    bool IsWaiting() const;
    // The tier picture index of a rank 1..14 (rank 1 is the best, tier 5); nothing outside.
    static std::optional<std::size_t> RankTier(int iRank);
    // A value the game has a popup of (1..22 without 11 and 14).
    static bool IsPopupKind(int eType);
    // The kinds whose text is the caller's message.
    static bool IsMessageKind(POPUP eType);

    // "PopupController.*" of the developer console.
    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // Refuses (logged) a request the controller could not show or close again.
    bool accepts(POPUP eType, int iParam1, const std::string& strMessage) const;
    void open(const PopupData& popup);
    void showText(engine::SceneObject* panel, engine::Label* title, std::string_view titleText,
                  engine::Label* text, std::string_view textText);
    void showRank(int iRank);
    void showBlackDragonEnter();
    void showBlackDragonReward(int iCount, const std::string& strIcon);
    void adRewardEvents(int iStones, const std::string& strNetwork);
    std::string format(int id, int iParam1) const;
    void hidePanels();
    // The shown panel's entrance.
    void popIn();

    bool m_bSetUp = false;
};

} // namespace hs
