#pragma once
// KeysHelpFace ("KeysHelp"): the window that lists the keyboard's keys, opened from the menu
// and closed by its button or the back key.

namespace hs {

class KeysHelpFace {
public:
    virtual ~KeysHelpFace() = default;
    virtual void ShowKeysHelp() = 0;
    virtual void CloseKeysHelp() = 0;
    virtual bool IsKeysHelpOpen() const = 0;
};

} // namespace hs
