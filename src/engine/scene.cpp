#include "engine/scene.hpp"

#include "engine/animator.hpp"

#include <algorithm>
#include <bit>

namespace hs::engine {

Scene::Scene(Services services, int index, std::string name)
    : m_services(std::move(services)), m_index(index), m_name(std::move(name)) {
    m_uiRoot = &createObject("UIRoot");
}

Scene::~Scene() {
    // Every component hears OnDestroy while all objects still exist, then the tree goes.
    for (Component* c : m_components)
        if (!c->m_destroyed)
            c->OnDestroy();
    m_components.clear();
    m_pending.clear();
    m_inputListeners.clear();
    m_found.clear();
    for (auto& list : m_passes)
        list.clear();
    for (auto& list : m_runnable)
        list.clear();
    m_roots.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    if (parent)
        return parent->createChild(std::move(name));
    forgetName(name);
    m_roots.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name))));
    return *m_roots.back();
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    for (const auto& r : m_roots)
        if (!r->m_destroyed)
            out.push_back(r.get());
    return out;
}

SceneObject* Scene::findObject(std::string_view name) const {
    if (auto it = m_found.find(name); it != m_found.end()) {
        if (!it->second->m_destroyed)
            return it->second;
        m_found.erase(it);
    }
    for (const auto& r : m_roots)
        if (SceneObject* f = r->findInTree(name)) {
            m_found.emplace(std::string(name), f);
            return f;
        }
    return nullptr;
}

void Scene::forgetName(std::string_view name) {
    if (auto it = m_found.find(name); it != m_found.end())
        m_found.erase(it);
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& object) {
    auto& list = object.m_parent ? object.m_parent->m_children : m_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end())
        throw SceneError("scene object \"" + object.name() + "\" is not in its parent's list");
    std::unique_ptr<SceneObject> owned = std::move(*it);
    list.erase(it);
    object.m_parent = nullptr;
    return owned;
}

void Scene::markDestroyed(SceneObject& object) {
    object.m_destroyed = true;
    object.m_activeInHierarchy = false;
    refreshRunnable(object);
    for (auto& c : object.m_children)
        markDestroyed(*c);
}

void Scene::Destroy(SceneObject* object) {
    if (!object || object->m_destroyed)
        return;
    if (object == m_uiRoot)
        throw SceneError("the UI root cannot be destroyed");
    markDestroyed(*object);
    m_destroyQueue.push_back(object);
}

void Scene::destroyComponents(SceneObject& object) {
    for (auto& c : object.m_components) {
        if (!c->m_destroyed) {
            c->m_destroyed = true;
            refreshRunnable(*c);
            c->OnDestroy();
        }
    }
    for (auto& ch : object.m_children)
        destroyComponents(*ch);
}

void Scene::removeDestroyed() {
    ++m_removals;
    // OnDestroy may destroy more objects; keep going until the queue stays empty.
    while (!m_destroyQueue.empty()) {
        std::vector<SceneObject*> queue;
        queue.swap(m_destroyQueue);
        for (SceneObject* o : queue)
            destroyComponents(*o);
        const auto gone = [](Component* c) { return c->m_destroyed; };
        std::erase_if(m_components, gone);
        std::erase_if(m_pending, gone);
        std::erase_if(m_inputListeners, gone);
        for (std::size_t p = 0; p < kPassCount; ++p) {
            auto& list = m_passes[p];
            const auto firstGone = std::find_if(list.begin(), list.end(), gone);
            if (firstGone == list.end())
                continue;
            const auto from = static_cast<std::size_t>(firstGone - list.begin());
            list.erase(std::remove_if(firstGone, list.end(), gone), list.end());
            // The entries before the first that went keep their places and bits; those after
            // it moved up: number them again and lay their bits out anew.
            std::vector<std::uint64_t>& bits = m_runnable[p];
            bits.resize((list.size() + 63) / 64);
            if (from / 64 < bits.size()) {
                bits[from / 64] &= (std::uint64_t{1} << (from % 64)) - 1;
                std::fill(bits.begin() + static_cast<std::ptrdiff_t>(from / 64 + 1), bits.end(), 0);
            }
            for (std::size_t i = from; i < list.size(); ++i) {
                list[i]->m_slot = static_cast<std::uint32_t>(i);
                refreshRunnable(*list[i]);
            }
        }
        // The objects go now: no remembered lookup may point at one.
        std::erase_if(m_found, [](const auto& entry) { return entry.second->m_destroyed; });
        for (SceneObject* o : queue) {
            // An object whose parent was destroyed in the same batch goes with the parent.
            bool underQueued = false;
            for (SceneObject* p = o->m_parent; p; p = p->m_parent)
                if (std::find(queue.begin(), queue.end(), p) != queue.end())
                    underQueued = true;
            if (!underQueued)
                detach(*o).reset();
        }
    }
}

void Scene::registerTemplate(std::string name, TemplateFactory factory) {
    m_templates.insert_or_assign(std::move(name), std::move(factory));
}

bool Scene::hasTemplate(std::string_view name) const {
    return m_templates.find(name) != m_templates.end();
}

SceneObject& Scene::Instantiate(std::string_view templateName, Vec3 position, Vec3 eulerAngles,
                                SceneObject* parent) {
    auto it = m_templates.find(templateName);
    if (it == m_templates.end())
        throw SceneError("scene '" + m_name + "': no template \"" + std::string(templateName) + "\"");
    const std::size_t firstNew = m_components.size();
    SceneObject& root = createObject(std::string(templateName), parent);
    root.setPosition(position);
    root.setLocalEulerAngles(eulerAngles);
    ++m_instantiateDepth;
    try {
        it->second(root);
    } catch (...) {
        --m_instantiateDepth;
        Destroy(&root);
        throw;
    }
    --m_instantiateDepth;
    // The copy's set-up happens now, as a copy made in play would; OnStart waits for the
    // next frame. Nested instantiations inside the factory are covered by the outer one.
    // While the scene is still being built, runSetUp does it in registration order instead.
    if (m_instantiateDepth == 0 && m_setUpDone) {
        for (std::size_t i = firstNew; i < m_components.size(); ++i) {
            Component* c = m_components[i];
            if (!c->m_created && awaitsPhase(*c)) {
                c->m_created = true;
                c->OnCreate();
            }
        }
    }
    return root;
}

void Scene::registerAnimatorGraph(std::shared_ptr<const AnimatorGraph> graph) {
    graph->validate();
    std::string kind = graph->kind;
    m_graphs.insert_or_assign(std::move(kind), std::move(graph));
}

std::shared_ptr<const AnimatorGraph> Scene::animatorGraph(std::string_view kind) const {
    auto it = m_graphs.find(kind);
    if (it == m_graphs.end())
        throw SceneError("scene '" + m_name + "': no animator graph \"" + std::string(kind) + "\"");
    return it->second;
}

void Scene::registerComponent(Component* c) {
    m_components.push_back(c);
    m_pending.push_back(c);
    // A component's pass is fixed by its kind, so it can be sorted into its list once here.
    if (const UpdatePass pass = c->updatePass(); pass != UpdatePass::None) {
        const std::size_t p = static_cast<std::size_t>(pass) - 1;
        c->m_pass = pass;
        c->m_slot = static_cast<std::uint32_t>(m_passes[p].size());
        m_passes[p].push_back(c);
        if (m_runnable[p].size() * 64 < m_passes[p].size())
            m_runnable[p].push_back(0); // not started yet
        m_passListsChanged = true;      // the list may have moved
    }
}

void Scene::setRunnable(std::size_t pass, std::size_t slot, bool on) {
    std::uint64_t& word = m_runnable[pass][slot / 64];
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    const std::uint64_t next = on ? (word | bit) : (word & ~bit);
    if (next != word) {
        word = next;
        m_passListsChanged = true;
    }
}

void Scene::refreshRunnable(Component& c) {
    if (c.m_pass == UpdatePass::None)
        return;
    const std::size_t p = static_cast<std::size_t>(c.m_pass) - 1;
    if (c.m_slot >= m_passes[p].size())
        return; // the scene is being taken down
    setRunnable(p, c.m_slot,
                c.m_started && c.m_enabled && c.m_needsUpdate && !c.m_destroyed &&
                    c.m_object->m_activeInHierarchy);
}

void Scene::listenForInput(Component& c, bool listens) {
    if (listens)
        m_inputListeners.push_back(&c);
    else
        std::erase(m_inputListeners, &c);
}

void Scene::wakeForInput() {
    for (Component* c : m_inputListeners)
        c->setNeedsUpdate(true);
}

void Scene::refreshRunnable(SceneObject& object) {
    for (auto& c : object.m_components)
        refreshRunnable(*c);
}

// Components of an object destroyed before their set-up (the rest of a template whose factory
// failed, an object removed while the scene was still being built) never get it: they only
// wait for the end of the frame to go.
bool Scene::awaitsPhase(const Component& c) {
    return !c.m_destroyed && !(c.m_object && c.m_object->m_destroyed);
}

void Scene::catchUpPhases() {
    if (m_pending.empty())
        return;
    // Index loops: a phase may add components, which then get their phases in this pass.
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        Component* c = m_pending[i];
        if (!c->m_created && awaitsPhase(*c)) {
            c->m_created = true;
            c->OnCreate();
        }
    }
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        Component* c = m_pending[i];
        if (!c->m_created && awaitsPhase(*c)) {
            c->m_created = true;
            c->OnCreate();
        }
        if (c->m_created && !c->m_started && awaitsPhase(*c)) {
            c->m_started = true;
            refreshRunnable(*c);
            c->OnStart();
        }
    }
    // Started ones are done; one that missed its set-up because its object went never gets
    // it (destruction is final), so it need not wait either.
    std::erase_if(m_pending, [](Component* c) { return c->m_started || !awaitsPhase(*c); });
}

void Scene::runSetUp() {
    m_setUpDone = true;
    catchUpPhases();
    flushDestroyed();
}

std::vector<Component*> Scene::componentsOf(UpdatePass pass) const {
    std::vector<Component*> out;
    for (Component* c : m_components)
        if (!c->m_destroyed && c->updatePass() == pass)
            out.push_back(c);
    return out;
}

void Scene::runPasses(float dt, const std::size_t (&limits)[kPassCount]) {
    // An update may switch other components on or off, or add new ones (which can move the
    // lists). The word of bits and the list in hand are read again only after an update that
    // did either, so a run of quiet updates keeps them in registers. The passes share one
    // call: a frame has a few dozen updates, and a call of its own per pass cost a good part
    // of what the loop itself does.
    for (std::size_t pass = 0; pass < kPassCount; ++pass) {
        // The entries of one word that are in the limit (inLimit).
        const auto runWord = [&](std::size_t w, std::uint64_t inLimit) {
            std::uint64_t bits = m_runnable[pass][w] & inLimit;
            if (bits == 0)
                return; // most words are of pooled, inactive objects
            Component* const* entries = m_passes[pass].data() + w * 64;
            do {
                m_passListsChanged = false;
                entries[static_cast<unsigned>(std::countr_zero(bits))]->OnUpdate(dt);
                if (!m_passListsChanged) {
                    bits &= bits - 1;
                } else {
                    // The entries after the one just updated, as they are now.
                    bits = m_runnable[pass][w] & inLimit & ~(bits ^ (bits - 1));
                    entries = m_passes[pass].data() + w * 64;
                }
            } while (bits != 0);
        };
        // Entries from the limit on came during this frame: they wait for the next one.
        const std::size_t limit = limits[pass];
        const std::size_t fullWords = limit / 64;
        for (std::size_t w = 0; w < fullWords; ++w)
            runWord(w, ~std::uint64_t{0});
        if (const std::size_t rest = limit % 64; rest != 0)
            runWord(fullWords, (std::uint64_t{1} << rest) - 1);
    }
}

// The order of one frame. Everything the game does per frame happens here, in this order:
//   1. set-up phases of components added since the last frame (OnCreate, then OnStart);
//   2. behaviours (game controllers) in registration order, those that sleep between inputs
//      woken first when the frame has input;
//   3. tweens (and particle / trail timers);
//   4. animators, which fire their clip events while advancing;
//   5. audio sources' playing clocks;
//   6. objects destroyed during the frame are removed;
//   7. the clock and frame counter move on.
// Components created during steps 2-5 get their first update in the next frame.
void Scene::Frame(float dt, float unscaledDt) {
    m_inFrame = true;
    m_setUpDone = true;
    m_deltaTime = dt;
    m_unscaledDeltaTime = unscaledDt;
    catchUpPhases();
    // Only components already there when the passes begin are updated this frame.
    std::size_t limits[kPassCount];
    for (std::size_t p = 0; p < kPassCount; ++p)
        limits[p] = m_passes[p].size();
    if (!m_inputListeners.empty() && m_input->holdsAnything())
        wakeForInput();
    runPasses(dt, limits);
    flushDestroyed();
    m_time += dt;
    ++m_frameCount;
    m_inFrame = false;
}

} // namespace hs::engine
