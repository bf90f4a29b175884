// HoardspireController: the fields and operations the developer console offers under
// "HoardspireController." and the rank table's under "RankingController.".

#include "engine/console_registry.hpp"
#include "tower/hoardspire_controller.hpp"
#include "tower/player_diving.hpp"

namespace hs {

// Fields are registered by address, so the controller must stay alive and in place while the
// entries can be used. Getters and operations capture the controller and work on its state at the
// time of the call. The names are strings, so renaming a member does not rename its console entry.
void HoardspireController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("HoardspireController");
    c.field("m_bDiveReady", &m_bDiveReady);
    c.field("m_fDiveReadyTimer", &m_fDiveReadyTimer);
    c.field("m_eLastReward", &m_eLastReward);
    c.field("m_ulLastRewardChests", &m_ulLastRewardChests);
    c.field("m_fRewardTimer", &m_fRewardTimer);
    c.field("m_bTowerButtonClicked", &m_bTowerButtonClicked);
    c.field("m_fTowerButtonAutoDelay", &m_fTowerButtonAutoDelay);
    c.field("m_fTowerWallMoveDir", &m_fTowerWallMoveDir);
    c.field("m_fTowerWallMoveRate", &m_fTowerWallMoveRate);
    c.field("m_iTowerUpDropGolds", &m_iTowerUpDropGolds);
    c.field("m_fDropGoldTimer", &m_fDropGoldTimer);
    c.field("m_lLastPropertyTotal", &m_lLastPropertyTotal);
    // The cast gives the console a fixed 64-bit type instead of size_t, whose width depends on the
    // platform.
    c.getter("m_DropGolds.Count", [this] { return static_cast<std::uint64_t>(m_DropGolds.size()); });
    c.getter("m_WaitDropGolds.Count", [this] { return static_cast<std::uint64_t>(m_WaitDropGolds.size()); });
    // The diver is a wired pointer, so without one this reports false instead of dereferencing
    // null.
    c.getter("IsDiving", [this] { return m_Player_dive && m_Player_dive->IsDiving(); });
    c.getter("IsDiveLock", [this] { return IsDiveLock(); });
    c.operation("OnClickTowerScreen", [this] { OnClickTowerScreen(); });
    c.operation("Refresh", [this](bool bCheckCostOnly) { Refresh(bCheckCostOnly); });
    c.operation("UpdateTowerWindow", [this] { UpdateTowerWindow(); });
    c.operation("ShowReward", [this] { ShowReward(); });
    c.operation("GiveReward", [this] { GiveReward(); });
    c.operation("ResetGame", [this] { ResetGame(); });
    c.operation("TowerUp", [this] { TowerUp(); });
    c.operation("TowerDown", [this] { TowerDown(); });
}

} // namespace hs
