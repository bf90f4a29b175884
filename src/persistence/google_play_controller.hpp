#pragma once

#include "economy/used_coupon_list.hpp"
#include "engine/component.hpp"
#include "faces/google_play_controller_face.hpp"
#include "persistence/game_record.hpp"
#include "persistence/record_files.hpp"
#include "platform/game_services.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hs {

class BalanceController;
class BattleFace;
class ConnectionFace;
class GoogleIGAWorksFace;
class PopupControllerFace;
class TabMainUIFace;

namespace platform {
class Settings;
}

// GooglePlayController: the one gateway to the game service: sign-in, the menu's user line,
// achievements and leaderboards, the cloud copies of the game and of the used coupons, and
// the record files a player exports and imports.
class GooglePlayController : public engine::Component, public GooglePlayControllerFace {
public:
    static constexpr int MAX_COUPONS = 29;
    static constexpr int COUPON_STONES = 10;
    static constexpr int SPECIAL_COUPON_STONES = 30;
    static constexpr const char* kGameSlot = "HoardspireGameSave";
    static constexpr const char* kCouponSlot = "HoardspireCouponSave";

    bool m_bIsLogin = false;
    BalanceController* m_BalanceController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    BattleFace* m_BattleController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;
    ConnectionFace* m_Connection = nullptr;
    TabMainUIFace* m_UIMainTabController = nullptr;
    std::vector<std::string> m_coupons; // MAX_COUPONS codes, or none without settings
    std::string m_specialCoupon;
    GameData slot0;
    bool isSaving = false;
    GameData slot1;
    bool isSavingCoupon = false;
    std::string test_coupon;
    UsedCouponList backup;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    // Reads coupon.code.1 .. coupon.code.29 and coupon.special. Settings without any coupon
    // key leave the list empty; a partial list or a malformed code throws SettingsError.
    void SetCoupons(const platform::Settings& settings);

    bool IsAuthenticated() const override;
    std::string GetUserID() const override;
    std::string GetProfileName() const override;
    std::string GetProfileImage() const;
    void Login() override;
    void Logout() override;
    void RefreshUserID();

    void UnlockAchievement(const std::string& achievement_id) override;
    void IncreaseAchievement(const std::string& achievement_id, int steps) override;
    void ReportRanking(const std::string& board, std::int64_t score) override;
    void ShowRanking(const std::string& board) override;
    void ShowAchievement() override;

    void SaveGame() override;
    void LoadGame() override;
    void EnterCoupon(const std::string& entry) override;
    void UseCoupon(const std::string& coupon);
    void LoadCouponInfo();
    void SaveCoupon();

    bool HasLoadWaiting() const override { return m_waitingLoad.has_value(); }
    void ConfirmLoad() override;
    void CancelLoad() override { m_waitingLoad.reset(); }
    // The load question's text: the live game and the loaded one side by side.
    std::string LoadQuestion(const GameSaveData& loaded, double loadedMilliseconds) const;

    // The live game as a record file at path (a new file or one replaced whole); false with
    // a notice and a log line naming the file when it cannot be written.
    bool ExportGame(const std::string& path);
    // A record file read with the checks of a cloud load and put in place of the live game;
    // false with a notice and a log line naming the file, the live game unchanged.
    bool ImportGame(const std::string& path);
    // The same away from the frame, for the file chooser.
    void ListRecordFolder(std::vector<std::string> folders,
                          std::function<void(RecordFolderListing)> done) override;
    void ExportGameFile(const std::string& path, std::function<void(bool)> done) override;
    void ImportGameFile(const std::string& path, std::function<void(bool)> done) override;

private:
    platform::GameServices* services() const;
    std::int64_t nowTicks() const;
    // The checks before every cloud step: true when connected and signed in; otherwise the
    // current popup is closed and the no-network notice or the sign-in question shown.
    bool readyForCloud();
    void notice(const std::string& text);
    void failCoupon(int text);
    // Closes the current popup and asks whether the loaded game replaces the live one.
    void askToLoad(GameData record, GameSaveData loaded, std::string fileName = {});
    // The record of the live game, as an export writes it.
    std::string exportBytes() const;
    // An imported file's bytes checked and asked about; false with the notice when they are
    // no game record.
    bool importBytes(const std::string& path, const std::string& bytes);
    void exportFailed(const std::string& path, const RecordFileError& e);
    void importFailed(const std::string& path, const RecordError& e, bool read);
    RecordFileWorker& files();
    std::unique_ptr<RecordFileWorker> m_files;

    struct WaitingLoad {
        GameData record;
        GameSaveData data;
        std::string fileName; // the imported file's name; empty for the cloud
    };
    std::optional<WaitingLoad> m_waitingLoad;

    void LoginCallBack(bool bResult);
    void OnSavedGameOpened(platform::GameServiceStatus status, platform::SlotHandle handle);
    void SavedGameLoaded(platform::GameServiceStatus status, const std::vector<std::uint8_t>& bytes);
    void SavedGameWritten(platform::GameServiceStatus status);
    void OnSaveCouponOpened(platform::GameServiceStatus status, platform::SlotHandle handle);
    void SaveCouponLoaded(platform::GameServiceStatus status, const std::vector<std::uint8_t>& bytes);
    void SaveCouponWritten(platform::GameServiceStatus status);
    platform::SlotUpdate slotUpdate(const GameData& record) const;
};

} // namespace hs

namespace hs {

namespace engine {
class Scene;
}

// Places the gateway under "GooglePlayController" in the game scene.
GooglePlayController& AddGameServicesGateway(engine::Scene& scene);

} // namespace hs
