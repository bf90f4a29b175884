#pragma once
// PopupControllerFace ("PopupController"): opens a dialog of a kind; one is open at a time and
// the rest wait their turn.

#include "faces/game_enums.hpp"

#include <string>

namespace hs {

class PopupControllerFace {
public:
    virtual ~PopupControllerFace() = default;
    virtual void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) = 0;
    // Closes the open popup and opens the next waiting one; with bWithoutWait a waiting
    // ("please wait") popup stays open.
    virtual void ClosePopup(bool bWithoutWait) = 0;
    // A popup is open (m_eCurrentPopup is not NONE).
    virtual bool IsEnabled() const = 0;
    virtual POPUP GetCurrentPopup() const = 0;
};

} // namespace hs
