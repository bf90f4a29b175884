#pragma once
// The click handler on each button of the tower screen: raise, lower, cool-time reset, the
// reward buttons, the rank table and the info window; also tells the controller while a
// button is held so that raise and lower repeat.

#include "engine/component.hpp"

namespace hs {

namespace engine {
class Button;
}

class BalanceController;
class GalleryControllerFace;
class HoardspireController;
class PopupControllerFace;
class RankingControllerFace;
class SoundControllerFace;

class ListTower : public engine::Component {
public:
    // Which handler the button's click runs (a layout names it).
    enum class Action {
        TowerUp,
        TowerDown,
        TowerReset,
        Reward,
        Ranking,
        TowerOpen,
        TowerClose,
    };

    Action m_eAction = Action::TowerUp;
    engine::Button* m_btnBuy = nullptr;
    bool m_bPressed = false;

    BalanceController* m_BalanceController = nullptr;
    HoardspireController* m_HoardspireController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    RankingControllerFace* m_RankingController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    GalleryControllerFace* m_GalleryController = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void OnClickTowerUp();
    void OnClickTowerDown();
    void OnClickTowerReset();
    void OnClickReward();
    void OnClickRanking();
    void OnClickTowerOpen();
    void OnClickTowerClose();
    // The toolkit's press handler: true when the button goes down, false when it comes up.
    void OnPress(bool bPressed);

private:
    void click();
    void endClick();
};

} // namespace hs
