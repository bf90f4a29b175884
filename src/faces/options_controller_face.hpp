#pragma once
// OptionsControllerFace ("OptionsController"): the readability window (text size, the
// colour-blind-safe palette, reduced motion).

namespace hs {

class OptionsControllerFace {
public:
    virtual ~OptionsControllerFace() = default;
    virtual void ShowOptions() = 0;
    virtual void CloseOptions() = 0;
    virtual bool IsOptionsOpen() const = 0;
};

} // namespace hs
