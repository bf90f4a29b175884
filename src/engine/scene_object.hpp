#pragma once
// One node of the scene tree: name, active flag, transform, what a renderer draws, components.

#include "engine/component.hpp"
#include "engine/transform_math.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace hs::engine {

using platform::Colour;
using platform::Vec2;
using platform::Vec3;

// What a renderer needs beside the visual id: per-material values the game animates
// ("_Alpha" for fading, "_HitColor" for the hit flash) and shadow casting.
struct Material {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Colour, std::less<>> colours;
    bool castShadows = true;
    bool receiveShadows = true;

    // Fades and hit flashes set the same key every frame: an existing entry is written in
    // place, without making a key string.
    void setFloat(std::string_view key, float v) {
        if (auto it = floats.find(key); it != floats.end())
            it->second = v;
        else
            floats.emplace(std::string(key), v);
    }
    // The value of that key, made (at 0) if missing. A map entry stays where it is until its
    // key is erased, so a part that sets it every frame may keep the reference.
    float& floatEntry(std::string_view key) {
        auto it = floats.find(key);
        if (it == floats.end())
            it = floats.emplace(std::string(key), 0.0f).first;
        return it->second;
    }
    float getFloat(std::string_view key, float fallback = 0.0f) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    bool hasFloat(std::string_view key) const { return floats.find(key) != floats.end(); }
    void setColour(std::string_view key, Colour c) {
        if (auto it = colours.find(key); it != colours.end())
            it->second = c;
        else
            colours.emplace(std::string(key), c);
    }
    Colour& colourEntry(std::string_view key) {
        auto it = colours.find(key);
        if (it == colours.end())
            it = colours.emplace(std::string(key), Colour{}).first;
        return it->second;
    }
    Colour getColour(std::string_view key, Colour fallback = {}) const {
        auto it = colours.find(key);
        return it == colours.end() ? fallback : it->second;
    }
};

// Scene objects are made by Scene::createObject / SceneObject::createChild or by
// Scene::Instantiate, owned by their parent (or the scene for roots) and destroyed through
// Scene::Destroy. Pointers to them stay valid until then.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    Scene& scene() const { return *m_scene; }

    const std::string& name() const { return m_name; }
    void setName(std::string name);

    // Active flag of this object alone, and together with every parent. The second is kept
    // up to date when this object or a parent changes, since the frame asks it of every
    // component.
    bool activeSelf() const { return m_active; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    // Renderers draw objects of the layers their camera sees (Camera::cullingMask).
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }
    void setLayerRecursively(int layer);

    // --- tree ---
    SceneObject* parent() const { return m_parent; }
    std::size_t childCount() const { return m_children.size(); }
    SceneObject& child(std::size_t i) const { return *m_children.at(i); }
    std::vector<SceneObject*> children() const;
    SceneObject& createChild(std::string name);
    // Moves this object under newParent (nullptr: a root of the scene), as its last child.
    // With keepWorldPosition the world position is kept, otherwise the local one.
    void setParent(SceneObject* newParent, bool keepWorldPosition = true);
    bool isDescendantOf(const SceneObject& other) const;
    // Direct child of that name, or nullptr.
    SceneObject* findChild(std::string_view name) const;
    // This object or the first of its descendants (depth first, in child order) with that name.
    SceneObject* findInTree(std::string_view name);
    // Child by a '/'-separated path of names ("Panel/btnOK").
    SceneObject* findPath(std::string_view path) const;
    // Full name from the root, for messages ("UIRoot/MainUI/lblDay").
    std::string path() const;

    // --- transform (Euler angles in degrees, applied Z, then X, then Y) ---
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) {
        m_localPosition = p;
        localChanged();
    }
    Vec3 localEulerAngles() const { return m_localEuler; }
    void setLocalEulerAngles(Vec3 e) {
        m_localEuler = e;
        localChanged();
    }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) {
        m_localScale = s;
        localChanged();
    }
    // World space: the parents' transforms applied to the local ones.
    // Inline for roots (most moving things in play), which need no matrix.
    Vec3 position() const { return m_parent ? positionUnderParent() : m_localPosition; }
    void setPosition(Vec3 world) {
        if (m_parent)
            return setPositionUnderParent(world);
        m_localPosition = world;
        localChanged();
    }
    Vec3 lossyScale() const;
    // Maps a point from this object's local space to world space and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    // Local to world transform (engine/transform_math.hpp).
    Affine worldTransform() const;

    // --- what a renderer draws ---
    // "hero", "monster/03", "chest_gold", "ui:GUI_icon_stone"; empty draws nothing (widgets
    // draw themselves from their components).
    std::string visual;
    Material material;
    // Size of the drawn thing in local units (a renderer's bounds), for placing gauges and hits.
    Vec3 bounds{1, 1, 1};

    // --- components ---
    template <class T, class... A> T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // The first component of this object that is a T (T may be an interface the component
    // also implements), or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return t;
        return nullptr;
    }
    // First T on this object or a descendant (depth first); inactive ones only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeSelf())
            return nullptr;
        if (auto* t = getComponent<T>())
            return t;
        for (auto& ch : m_children)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    std::vector<Component*> components() const;
    // Goes up whenever a component is added, so that a part caching its object's components
    // knows when to look again.
    std::uint32_t componentSerial() const { return m_componentSerial; }

private:
    friend class Scene;
    SceneObject(Scene& scene, std::string name);
    void attach(std::unique_ptr<Component> c);
    // Works out activeInHierarchy again from the parent's, and for the subtree when it changed.
    void refreshActiveInHierarchy();
    template <class T> void collect(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeSelf())
            return;
        for (const auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get()))
                    out.push_back(t);
        for (auto& ch : m_children)
            ch->collect<T>(out, includeInactive);
    }

    Scene* m_scene;
    std::string m_name;
    bool m_active = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    std::uint32_t m_componentSerial = 0;
    int m_layer = 0;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition{};
    Vec3 m_localEuler{};
    Vec3 m_localScale{1, 1, 1};
    // The local position, rotation and scale as a matrix, made again only after one of them
    // changes: world positions are asked for many times a frame, mostly of objects at rest.
    const Affine& localMatrix() const;
    mutable Affine m_localMatrix;
    mutable bool m_localMatrixStale = true;
    void localChanged() {
        m_localMatrixStale = true;
        if (!m_worldStale && !m_children.empty())
            descendantsMoved();
        m_worldStale = true;
    }
    // Tells every cached world matrix of the scene to look up its parents again.
    void descendantsMoved() const;
    // The world matrix and its inverse, kept until this object's local transform or a
    // parent's world matrix changes. Each making of a world matrix gets a new stamp from the
    // scene; a child compares its parent's stamp with the one it was made from, so a moving
    // chest under a resting parent no longer inverts the parent's matrix every frame.
    // Most parents never move: a matrix checked at the scene's current transform epoch is
    // still good without that walk. The epoch moves when an object with children moves (once
    // until its world matrix is asked for again: until then no child can hold one made from
    // it) or changes parent.
    const Affine& worldMatrix() const;
    const Affine& worldInverse() const;
    // The walk and the making of the matrices, apart from the checks above so that the
    // common case (nothing to do) stays a few instructions.
    [[gnu::noinline]] const Affine& refreshWorld() const;
    [[gnu::noinline]] void refreshInverse() const;
    Vec3 positionUnderParent() const;
    void setPositionUnderParent(Vec3 world);
    mutable Affine m_world;
    mutable Affine m_worldInverse;
    mutable std::uint64_t m_worldStamp = 0;
    mutable std::uint64_t m_parentStampSeen = 0;
    mutable std::uint64_t m_worldEpoch = 0;
    mutable bool m_worldStale = true;
    mutable bool m_inverseStale = true;
};

} // namespace hs::engine
