#pragma once
// GalleryControllerFace ("GalleryController"): the gallery, status, coupon and tower info
// windows, as the tower screen and the back key reach them.

namespace hs {

class GalleryControllerFace {
public:
    virtual ~GalleryControllerFace() = default;
    virtual void ShowHoardspire() = 0;
    virtual void CloseHoardspire() = 0;
    // Any of the windows is shown.
    virtual bool CheckWindow() const = 0;
    virtual void CloseAllWindow() = 0;
};

} // namespace hs
