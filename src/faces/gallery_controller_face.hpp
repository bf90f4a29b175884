#pragma once
// GalleryControllerFace ("GalleryController"): the gallery, status, coupon and tower info
// windows.

namespace hs {

class GalleryControllerFace {
public:
    virtual ~GalleryControllerFace() = default;
    virtual void ShowGallery() = 0;
    virtual void CloseGallery() = 0;
    virtual void ShowStatus() = 0;
    virtual void CloseStatus() = 0;
    virtual void ShowCouponInput() = 0;
    virtual void CloseCouponInput() = 0;
    virtual void ShowHoardspire() = 0;
    virtual void CloseHoardspire() = 0;
    // Any of the four windows is shown.
    virtual bool CheckWindow() const = 0;
    virtual void CloseAllWindow() = 0;
};

} // namespace hs
