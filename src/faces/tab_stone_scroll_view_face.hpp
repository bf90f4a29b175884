#pragma once
// TabStoneScrollViewFace ("TabStoneScrollView"): the stone tab's video channels, as the
// rewarded-video controller reaches them after a video.

namespace hs {

class TabStoneScrollViewFace {
public:
    virtual ~TabStoneScrollViewFace() = default;
    // Turns the button of channel iIndex (0..2) off at once; other values are ignored.
    virtual void SetAdsShown(int iIndex) = 0;
};

} // namespace hs
