#pragma once
// AdsControllerFace ("AdsController"): whether a rewarded video can be shown.

namespace hs {

class AdsControllerFace {
public:
    virtual ~AdsControllerFace() = default;
    // The first network is initialized and has a video ready.
    virtual bool IsCorvaneAdsReady() = 0;
};

} // namespace hs
