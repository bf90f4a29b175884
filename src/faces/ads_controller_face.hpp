#pragma once
// AdsControllerFace ("AdsController"): the rewarded video networks.

namespace hs {

class AdsControllerFace {
public:
    virtual ~AdsControllerFace() = default;
    // The first network is initialized and has a video ready.
    virtual bool IsCorvaneAdsReady() = 0;
    // Starting the three networks once the device is online; a build without them does
    // nothing.
    virtual void InitCorvaneAds() {}
    virtual void InitBrimlet() {}
    virtual void InitTovano() {}
    // Plays a rewarded video of a stone channel (0..2) for its stones. Offline the player is
    // told so; a network with no video ready does nothing. Other channels are ignored.
    virtual void ShowRewardVideo(int) {}
    // The golden chest's video on the first network, worth iRewardStones; a build without
    // the networks does nothing.
    virtual void ShowCorvaneAds(int iRewardStones) { (void)iRewardStones; }
    // The third network can be used (a version error turns it off for good); its stone
    // channel stays off without it.
    virtual bool IsTovanoEnabled() const { return true; }
};

} // namespace hs
