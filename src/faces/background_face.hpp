#pragma once
// BackgroundFace ("BGController"): the battle's maps and the blackouts.

namespace hs {
namespace engine {
class SceneObject;
}

class BackgroundFace {
public:
    virtual ~BackgroundFace() = default;
    virtual void ChangeMap(int iType) = 0;
    // m_iCurrentMapIndex: the shown map, -1 before the first.
    virtual int GetCurrentMapIndex() const = 0;
    virtual engine::SceneObject* GetBackground() = 0;
    // The shown map's far layer, nullptr for maps without one.
    virtual engine::SceneObject* GetBackground2nd() = 0;
    virtual void FadeOut(bool bFadeFull) = 0;
    // m_bFade = false: the blackout fades away.
    virtual void FadeIn() = 0;
};

} // namespace hs
