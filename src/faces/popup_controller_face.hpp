#pragma once
// PopupControllerFace ("PopupController"): opens a dialog of a kind.

#include "faces/game_enums.hpp"

#include <string>

namespace hs {

class PopupControllerFace {
public:
    virtual ~PopupControllerFace() = default;
    virtual void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) = 0;
};

} // namespace hs
