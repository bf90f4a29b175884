#pragma once
// One loaded scene: the object tree, its templates, the frame passes, and the console fields
// its controllers register.

#include "engine/component.hpp"
#include "engine/console_registry.hpp"
#include "engine/input.hpp"
#include "engine/scene_object.hpp"
#include "engine/services.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hs::engine {

class Animator;
class AnimatorGraph;

// Builds a template's subtree under the given root (already named after the template and
// placed). Runs inside Instantiate; components added here get OnCreate right after.
using TemplateFactory = std::function<void(SceneObject& root)>;

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The screen the host shows the scene on, in pixels. Headless: the UI's own size.
struct ScreenInfo {
    int width = 1080;
    int height = 1920;
};

class Scene {
public:
    // The UI root is portrait 1080 x 1920 virtual pixels, origin at the centre, y up.
    static constexpr float kUiWidth = 1080.0f;
    static constexpr float kUiHeight = 1920.0f;

    Scene(Services services, int index = -1, std::string name = {});
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    int index() const { return m_index; }
    const std::string& name() const { return m_name; }
    const Services& services() const { return m_services; }

    // --- objects ---
    // A new object, a root of the scene when parent is nullptr.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // The object "UIRoot" that every widget lives under (made with the scene).
    SceneObject& uiRoot() const { return *m_uiRoot; }
    std::vector<SceneObject*> roots() const;
    // The first object of that name anywhere in the scene (roots in order, depth first), or
    // nullptr. Inactive objects are found too.
    SceneObject* findObject(std::string_view name) const;
    // The component T of the object of that name; nullptr when there is no such object or
    // it has no T. Controllers call it once in set-up and keep the pointer.
    template <class T> T* Find(std::string_view name) const {
        SceneObject* o = findObject(name);
        return o ? o->getComponent<T>() : nullptr;
    }
    // As Find, but a missing object or component is a set-up error naming both.
    template <class T> T& require(std::string_view name) const {
        T* t = Find<T>(name);
        if (!t)
            throw SceneError("scene '" + m_name + "': no object \"" + std::string(name) +
                             "\" with the required component");
        return *t;
    }
    // Deactivates the object now and removes it (and its subtree) at the end of the frame.
    void Destroy(SceneObject* object);
    // How many times destroyed objects have been removed: a holder of a pointer into the tree
    // checks it again only when this moved.
    std::uint64_t removals() const { return m_removals; }

    // --- templates ---
    void registerTemplate(std::string name, TemplateFactory factory);
    bool hasTemplate(std::string_view name) const;
    // Builds a copy of the template at a world position and Euler rotation, under parent
    // (nullptr: a root). The copy is named after the template. Throws SceneError for an
    // unknown template name.
    SceneObject& Instantiate(std::string_view templateName, Vec3 position = {}, Vec3 eulerAngles = {},
                             SceneObject* parent = nullptr);

    // --- animator graphs, declared as data per model kind ---
    void registerAnimatorGraph(std::shared_ptr<const AnimatorGraph> graph);
    std::shared_ptr<const AnimatorGraph> animatorGraph(std::string_view kind) const;

    // --- phases and frames ---
    // Runs OnCreate of every component not yet created, then OnStart of every component not
    // yet started, each in registration order. Scene builders call it once after building;
    // the scene manager does it for a loaded scene.
    void runSetUp();
    // One frame of dt seconds (the update order is written down in scene.cpp).
    void Frame(float dt, float unscaledDt);
    void Frame(float dt) { Frame(dt, dt); }

    // Time of the current frame and since the scene was loaded.
    float deltaTime() const { return m_deltaTime; }
    float unscaledDeltaTime() const { return m_unscaledDeltaTime; }
    double time() const { return m_time; }
    std::uint64_t frameCount() const { return m_frameCount; }

    // Input of the current frame (the scene manager shares its own; a bare scene has one).
    Input& input() { return *m_input; }
    void useInput(Input* input) { m_input = input ? input : &m_ownInput; }
    ScreenInfo& screen() { return m_screen; }
    const ScreenInfo& screen() const { return m_screen; }

    // A request to load the scene of that index; the scene manager carries it out after the
    // current frame. The last request of a frame wins.
    void LoadScene(int index) { m_pendingLoad = index; }
    std::optional<int> pendingLoad() const { return m_pendingLoad; }
    void clearPendingLoad() { m_pendingLoad.reset(); }

    // Fields and operations the scene's controllers expose to the developer console; they
    // go away with the scene.
    ConsoleRegistry& console() { return m_console; }
    const ConsoleRegistry& console() const { return m_console; }

    // Every live component that the given pass updates, in registration order.
    std::vector<Component*> componentsOf(UpdatePass pass) const;

private:
    friend class SceneObject;
    friend class Component;
    void registerComponent(Component* c);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    // Most frames destroy nothing: that check stays inline and the work out of line.
    void flushDestroyed() {
        if (!m_destroyQueue.empty())
            removeDestroyed();
    }
    void removeDestroyed();
    void catchUpPhases();
    static bool awaitsPhase(const Component& c);
    void markDestroyed(SceneObject& object);
    void destroyComponents(SceneObject& object);
    static constexpr std::size_t kPassCount = 4;
    // The updating passes in order, each up to its limit (its length when the frame began).
    // Apart from Frame, so that its loop has the registers to itself.
    [[gnu::noinline]] void runPasses(float dt, const std::size_t (&limits)[kPassCount]);
    // Brings the component's entry in its pass's runnable list up to date.
    void refreshRunnable(Component& c);
    void refreshRunnable(SceneObject& object);
    void listenForInput(Component& c, bool listens);
    [[gnu::noinline]] void wakeForInput();
    // The name lookups' memory: an entry goes when an object of that name is made or named,
    // when its object is destroyed, and all of them when an object changes parent.
    void forgetName(std::string_view name);
    void forgetAllNames() { m_found.clear(); }

    Services m_services;
    int m_index;
    std::string m_name;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
    SceneObject* m_uiRoot = nullptr;
    std::map<std::string, TemplateFactory, std::less<>> m_templates;
    std::map<std::string, std::shared_ptr<const AnimatorGraph>, std::less<>> m_graphs;
    // All components in registration order; entries of destroyed ones are removed at the end
    // of the frame.
    std::vector<Component*> m_components;
    // Components still waiting for OnStart, in registration order, so that a frame's set-up
    // step looks at new arrivals only rather than at every component of the scene.
    std::vector<Component*> m_pending;
    // The components each updating pass calls, in registration order (index: UpdatePass
    // minus one; UpdatePass::None has no list).
    std::vector<Component*> m_passes[kPassCount];
    // Beside each pass list, a bit per entry: set where that component would be updated now
    // (started, enabled, with work to do, not destroyed, its object active in the tree). It changes only when
    // one of those does, so a frame jumps from one live entry to the next, past the many
    // pooled, inactive ones, without looking at their components.
    std::vector<std::uint64_t> m_runnable[kPassCount];
    void setRunnable(std::size_t pass, std::size_t slot, bool on);
    // Set when one of those bits changes or a list grows, so that a pass knows when to read
    // them again.
    bool m_passListsChanged = false;
    // The components that sleep between inputs (Component::setWakesOnInput), in the order
    // they asked.
    std::vector<Component*> m_inputListeners;
    std::vector<SceneObject*> m_destroyQueue;
    std::uint64_t m_removals = 0;
    // findObject's answers so far: controllers made in play (a monster each round, every
    // chest) look up their collaborators by name, and the tree holds thousands of objects.
    mutable std::map<std::string, SceneObject*, std::less<>> m_found;
    float m_deltaTime = 0;
    float m_unscaledDeltaTime = 0;
    double m_time = 0;
    std::uint64_t m_frameCount = 0;
    Input m_ownInput;
    Input* m_input = &m_ownInput;
    ScreenInfo m_screen;
    std::optional<int> m_pendingLoad;
    ConsoleRegistry m_console;
    // Last stamp given to a world matrix made by one of the scene's objects.
    std::uint64_t m_transformStamp = 0;
    // Moves whenever a world matrix already made may have gone out of date through a parent
    // (SceneObject::worldMatrix); starts above the 0 that new objects hold.
    std::uint64_t m_transformEpoch = 1;
    bool m_inFrame = false;
    int m_instantiateDepth = 0;
    bool m_setUpDone = false;
};

} // namespace hs::engine
