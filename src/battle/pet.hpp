#pragma once
// Pet: one of the three companions — its model instance, its animator flags and the
// action animation that ends itself.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <string>
#include <vector>

namespace hs::engine {
class Animator;
class SceneObject;
} // namespace hs::engine

namespace hs {

using platform::Vec3;

class Pet : public engine::Component {
public:
    // Where the models are made, by pet index, and how they are turned.
    static constexpr Vec3 SPAWN_POSITIONS[3]{
        {-5.27f, -0.77f, 1.1f}, {-6.38f, 0.0f, 1.1f}, {-7.39f, 0.35f, 1.1f}};
    static constexpr Vec3 SPAWN_ROTATION{0.0f, 110.0f, 0.0f};
    // The action animation counts as finished past this share of its clip.
    static constexpr float ATTACK_END_TIME = 0.9f;

    // Woken by SetAttack: only an attack under way is looked at each frame.
    Pet() { setNeedsUpdate(false); }

    engine::SceneObject* m_PetObject = nullptr;
    engine::Animator* m_Animator = nullptr;
    // The animator parameters and states the pet uses, looked up when the model is made.
    struct AnimatorIds {
        int isAttack = -1;
        int isMoving = -1;
        int isWaiting = -1;
        int moveRun = -1;
        int attack = -1;
    } m_Ids;
    // Every drawn part of the model (objects with a visual), in hierarchy order.
    std::vector<engine::SceneObject*> m_Renderer;
    // An action animation is playing.
    bool m_bAttack = false;
    int m_iIndex = -1;

    // Ends the action animation once "attack_00" is past 0.9 of its clip.
    void OnUpdate(float dt) override;

    // Makes the model of pet iIndex from the template at its spawn place, inactive.
    void SetPet(int iIndex, const std::string& model);
    // The animator flags; each only while the model is active.
    void SetAttack(bool bFlag);
    void SetMoving(bool bFlag);
    void SetWaiting(bool bFlag);
    // Walking again from the start of "move_run" (while active).
    void ResetAnimator();
    void Show(bool bFlag);
    bool IsShown() const;
    // Destroys the model.
    void Reset();
};

} // namespace hs
