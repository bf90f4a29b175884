/*
 * Connects the popup component types with the type names used in layout files, and binds each wire
 * name of PopupController to the pointer field it fills. RegisterPopupLayoutTypes has to run on a
 * registry before that registry is handed to AddPopups, which loads the popup layout with it.
 */
#include "ui/popup_layout_types.hpp"

#include "engine/layout_registry.hpp"
#include "engine/widgets.hpp"
#include "ui/list_popup_window.hpp"
#include "ui/popup_controller.hpp"

namespace hs {

void RegisterPopupLayoutTypes(engine::LayoutRegistry& r) {
    using PC = PopupController;
    // The wire names are plain strings, so the compiler checks only the field pointers. Renaming a
    // wire means changing the layout as well. The controllers and the popup queue are not wired
    // here; only panel parts are.
    r.add<PC>("PopupController")
        .wire("m_PopupYN", &PC::m_PopupYN)
        .wire("m_PopupYNTitle", &PC::m_PopupYNTitle)
        .wire("m_PopupYNText", &PC::m_PopupYNText)
        .wire("m_PopupYNBig", &PC::m_PopupYNBig)
        .wire("m_PopupYNBigTitle", &PC::m_PopupYNBigTitle)
        .wire("m_PopupYNBigText", &PC::m_PopupYNBigText)
        .wire("m_PopupOk", &PC::m_PopupOk)
        .wire("m_PopupOkTitle", &PC::m_PopupOkTitle)
        .wire("m_PopupOkText", &PC::m_PopupOkText)
        .wire("m_PopupWait", &PC::m_PopupWait)
        .wire("m_PopupWaitTitle", &PC::m_PopupWaitTitle)
        .wire("m_PopupWaitText", &PC::m_PopupWaitText)
        .wire("m_PopupRank", &PC::m_PopupRank)
        .wire("m_PopupRankText", &PC::m_PopupRankText)
        .wire("m_PopupRankImage", &PC::m_PopupRankImage)
        .wire("m_PopupRankImages", &PC::m_PopupRankImages)
        .wire("m_PopupGoldChest", &PC::m_PopupGoldChest)
        .wire("m_PopupLanguage", &PC::m_PopupLanguage)
        .wire("m_PopupBlackDragonEnter", &PC::m_PopupBlackDragonEnter)
        .wire("m_PopupBlackDragonEnterContinue", &PC::m_PopupBlackDragonEnterContinue)
        .wire("m_PopupBlackDragonEnterTitle", &PC::m_PopupBlackDragonEnterTitle)
        .wire("m_PopupBlackDragonEnterContinueFloor", &PC::m_PopupBlackDragonEnterContinueFloor)
        .wire("m_PopupBlackDragonEnterRestartFloor", &PC::m_PopupBlackDragonEnterRestartFloor)
        .wire("m_PopupBlackDragonReward", &PC::m_PopupBlackDragonReward)
        .wire("m_PopupBlackDragonRewardIcon", &PC::m_PopupBlackDragonRewardIcon)
        .wire("m_PopupBlackDragonRewardText", &PC::m_PopupBlackDragonRewardText)
        .wire("m_PopupBackdrop", &PC::m_PopupBackdrop);
    // Registered by name alone: this call offers no field for a layout to fill.
    r.add<ListPopupWindow>("ListPopupWindow");
}

} // namespace hs
