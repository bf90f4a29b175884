#pragma once
// Base of everything that lives on a scene object: game controllers, widgets, tweens, animators.

#include <cstdint>
#include <string_view>

namespace hs::engine {

class SceneObject;
class Scene;

// Which pass of the frame updates a component (the order of the passes is written down in
// Scene::Frame, scene.cpp). Widgets and other passive parts need no per-frame call.
enum class UpdatePass { None, Behaviour, Tween, Animator, Audio };

// A component is created through SceneObject::addComponent and owned by its object.
//
// Phases:
//   OnCreate  "at creation": once, right after the scene (or the instantiated subtree) is
//             built, in registration order. Safe to find other objects by name, not to rely
//             on their set-up having run.
//   OnStart   "once after creation": once, after every OnCreate of the scene has run (for a
//             scene being loaded), or before the first frame pass after an instantiation.
//   OnUpdate  every frame while the component is enabled and its object active in the tree.
//   OnDestroy when its object is destroyed (at the end of the frame) or the scene unloads.
//             An object destroyed before its set-up ran (a template whose factory failed)
//             gets no OnCreate or OnStart, only this.
// Phases run for inactive objects too: a hidden window still gets its set-up.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void OnCreate() {}
    virtual void OnStart() {}
    // A component that does not override it has nothing to do each frame: the first call
    // takes it off the frame's list for good.
    virtual void OnUpdate(float dt) {
        (void)dt;
        setNeedsUpdate(false);
    }
    virtual void OnDestroy() {}

    virtual UpdatePass updatePass() const { return UpdatePass::Behaviour; }

    SceneObject& object() const { return *m_object; }
    Scene& scene() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active together with all its parents.
    bool isActiveAndEnabled() const;

    bool created() const { return m_created; }
    bool started() const { return m_started; }

protected:
    // A component whose OnUpdate would do nothing until one of its own calls gives it work
    // again (a stopped tween, a silent audio source) says so, and the frame passes it by.
    // It changes nothing else: enabled(), the phases and the order of updates stay as they are.
    void setNeedsUpdate(bool needs) {
        if (needs != m_needsUpdate)
            changeNeedsUpdate(needs);
    }
    // A component that only reacts to input may sleep between inputs: before each frame whose
    // Input holds anything, the scene makes every component that asked here need its update
    // again. Whatever else gives it work still wakes it itself.
    void setWakesOnInput(bool wakes);

private:
    void changeNeedsUpdate(bool needs);
    friend class SceneObject;
    friend class Scene;
    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_destroyed = false;
    bool m_needsUpdate = true;
    bool m_wakesOnInput = false;
    // The pass list it is in and its place there (Scene keeps both).
    UpdatePass m_pass = UpdatePass::None;
    std::uint32_t m_slot = 0;
};

} // namespace hs::engine
