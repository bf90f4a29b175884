#pragma once
// RankingControllerFace ("RankingController"): the rank table window over the tower view.

namespace hs {

class RankingControllerFace {
public:
    virtual ~RankingControllerFace() = default;
    virtual void ShowRanking() = 0;
    virtual void CloseRanking() = 0;
    virtual bool IsEnabled() const = 0;
};

} // namespace hs
