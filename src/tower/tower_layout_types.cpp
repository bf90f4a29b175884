/*
 * Tells the layout registry which tower components a layout can create and which of their members
 * it can set. Each add call binds a type name to a class; wire binds a name to a pointer member,
 * and property binds a name to a plain value or to an enum with its accepted spellings.
 * Registration only describes the types, so it has to happen before a layout using these names is
 * loaded with the registry.
 */
#include "tower/tower_layout_types.hpp"

#include "engine/layout_registry.hpp"
#include "engine/widgets.hpp"
#include "tower/hoardspire_controller.hpp"
#include "tower/list_tower.hpp"
#include "tower/player_diving.hpp"
#include "tower/ranking.hpp"

namespace hs {

void RegisterTowerLayoutTypes(engine::LayoutRegistry& r) {
    // Both figures are of this type. The links let the diver start the item figure and let the
    // item figure reset the diver, so each must point at the figure that plays that part.
    r.add<Player_diving>("Player_diving")
        .wire("m_Player_dive", &Player_diving::m_Player_dive)
        .wire("m_Player_getitem", &Player_diving::m_Player_getitem);
    using A = ListTower::Action;
    // The layout writes a handler name and the table turns it into the enum value that ListTower
    // stores. A new action needs an entry here as well as in the enum, or no layout can select it.
    r.add<ListTower>("ListTower")
        .property("onClick", &ListTower::m_eAction,
                  {{"OnClickTowerUp", A::TowerUp},
                   {"OnClickTowerDown", A::TowerDown},
                   {"OnClickTowerReset", A::TowerReset},
                   {"OnClickReward", A::Reward},
                   {"OnClickRanking", A::Ranking},
                   {"OnClickTowerOpen", A::TowerOpen},
                   {"OnClickTowerClose", A::TowerClose}});
    using HC = HoardspireController;
    // Each string must match the name used in the layout, while the member pointer is checked by
    // the compiler. A new wired member of the controller needs its own line here, otherwise it
    // keeps its initial value.
    r.add<HC>("HoardspireController")
        .wire("m_Player_dive", &HC::m_Player_dive)
        .wire("m_Player_getitem", &HC::m_Player_getitem)
        .wire("m_TowerWallRoot", &HC::m_TowerWallRoot)
        .wire("m_Cooltime", &HC::m_Cooltime)
        .wire("m_btnReset", &HC::m_btnReset)
        .wire("m_Countdown", &HC::m_Countdown)
        .wire("m_DepthMeter", &HC::m_DepthMeter)
        .wire("m_TowerGold", &HC::m_TowerGold)
        .wire("m_TowerDepth", &HC::m_TowerDepth)
        .wire("m_PropertyTotal", &HC::m_PropertyTotal)
        .wire("m_btnMoneyUp", &HC::m_btnMoneyUp)
        .wire("m_btnMoneyDown", &HC::m_btnMoneyDown)
        .wire("m_MoneyUpCost", &HC::m_MoneyUpCost)
        .wire("m_MoneyDownCost", &HC::m_MoneyDownCost)
        .wire("m_MoneyUpHeight", &HC::m_MoneyUpHeight)
        .wire("m_MoneyDownHeight", &HC::m_MoneyDownHeight)
        .wire("m_btnRewardChest", &HC::m_btnRewardChest)
        .wire("m_btnRewardStone", &HC::m_btnRewardStone)
        .wire("m_btnRewardScroll", &HC::m_btnRewardScroll)
        .wire("m_RewardChestCount", &HC::m_RewardChestCount)
        .wire("m_sprRewardChest", &HC::m_sprRewardChest)
        .wire("m_sprRewardStone", &HC::m_sprRewardStone)
        .wire("m_sprRewardScroll", &HC::m_sprRewardScroll)
        .wire("m_TowerWndCDepth", &HC::m_TowerWndCDepth)
        .wire("m_TowerWndCRateGold", &HC::m_TowerWndCRateGold)
        .wire("m_TowerWndCRateChest", &HC::m_TowerWndCRateChest)
        .wire("m_TowerWndCRateStone", &HC::m_TowerWndCRateStone)
        .wire("m_TowerWndCRateScroll", &HC::m_TowerWndCRateScroll)
        .wire("m_TowerWndCRewardGold", &HC::m_TowerWndCRewardGold)
        .wire("m_TowerWndCRewardChest", &HC::m_TowerWndCRewardChest)
        .wire("m_TowerWndCRewardStone", &HC::m_TowerWndCRewardStone)
        .wire("m_TowerWndCRewardScroll", &HC::m_TowerWndCRewardScroll)
        .wire("m_TowerWndNDepth", &HC::m_TowerWndNDepth)
        .wire("m_TowerWndNRateGold", &HC::m_TowerWndNRateGold)
        .wire("m_TowerWndNRateChest", &HC::m_TowerWndNRateChest)
        .wire("m_TowerWndNRateStone", &HC::m_TowerWndNRateStone)
        .wire("m_TowerWndNRateScroll", &HC::m_TowerWndNRateScroll)
        .wire("m_TowerWndNRewardGold", &HC::m_TowerWndNRewardGold)
        .wire("m_TowerWndNRewardChest", &HC::m_TowerWndNRewardChest)
        .wire("m_TowerWndNRewardStone", &HC::m_TowerWndNRewardStone)
        .wire("m_TowerWndNRewardScroll", &HC::m_TowerWndNRewardScroll);
    // The bounds 0 and 15 go with the default of 15 rows. RankingScrollView::OnStart clamps the
    // count again against the size of the rank table.
    r.add<RankingScrollView>("RankingScrollView").property("count", &RankingScrollView::count, {0, 15});
    // Only the panel is wired; the controller finds the scroll view among the panel's children in
    // OnCreate and throws if either is absent.
    r.add<RankingController>("RankingController").wire("m_RankingPanel", &RankingController::m_RankingPanel);
    // A button without this property keeps the member's initial value, Close.
    r.add<ListRanking>("ListRanking")
        .property("onClick", &ListRanking::m_eAction,
                  {{"OnClick", ListRanking::Action::Close},
                   {"OnClickSocialRank", ListRanking::Action::SocialRank}});
}

} // namespace hs
