/*
 * Keeps the object tree and tells the scene when a component's state or an object's place changes.
 * A parent owns its children and the scene owns the roots, while parent links are plain pointers.
 * Activity is pushed down the subtree as soon as it changes. Transforms work the other way: a move
 * only marks matrices as out of date, and the next read pulls them up to date from the root
 * downwards, using an epoch and stamps counted by the scene.
 */
#include "engine/scene_object.hpp"

#include "engine/scene.hpp"
#include "engine/transform_math.hpp"

#include <algorithm>

namespace hs::engine {

Scene& Component::scene() const {
    return m_object->scene();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (m_object)
        m_object->scene().refreshRunnable(*this);
}

void Component::changeNeedsUpdate(bool needs) {
    m_needsUpdate = needs;
    if (m_object)
        m_object->scene().refreshRunnable(*this);
}

void Component::setWakesOnInput(bool wakes) {
    if (wakes == m_wakesOnInput)
        return;
    m_wakesOnInput = wakes;
    if (m_object)
        m_object->scene().listenForInput(*this, wakes);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroyed && m_object && m_object->activeInHierarchy();
}

SceneObject::SceneObject(Scene& scene, std::string name) : m_scene(&scene), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
    if (name == m_name)
        return;
    // Both names go: the old one's remembered answer may be this object, and the new one's may be
    // an object that this one now precedes in tree order.
    m_scene->forgetName(m_name);
    m_scene->forgetName(name);
    m_name = std::move(name);
}

void SceneObject::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
    const bool now = m_active && !m_destroyed && (!m_parent || m_parent->m_activeInHierarchy);
    // Children depend on their ancestors only through this cached flag, so an unchanged result
    // ends the walk. Switching off a child of an inactive parent, for example, stops here.
    // Otherwise the flag must be stored before the recursion, which reads it through m_parent.
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    for (auto& c : m_components)
        m_scene->refreshRunnable(*c);
    for (auto& c : m_children)
        c->refreshActiveInHierarchy();
}

void SceneObject::setLayerRecursively(int layer) {
    m_layer = layer;
    for (auto& c : m_children)
        c->setLayerRecursively(layer);
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> out;
    out.reserve(m_children.size());
    for (const auto& c : m_children)
        if (!c->m_destroyed)
            out.push_back(c.get());
    return out;
}

SceneObject& SceneObject::createChild(std::string name) {
    m_scene->forgetName(name);
    m_children.push_back(std::unique_ptr<SceneObject>(new SceneObject(*m_scene, std::move(name))));
    SceneObject& child = *m_children.back();
    child.m_parent = this;
    child.m_layer = m_layer;
    child.m_activeInHierarchy = m_activeInHierarchy;
    return child;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == &other)
            return true;
    return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPosition) {
    if (newParent == m_parent)
        return;
    if (newParent == this || (newParent && newParent->isDescendantOf(*this)))
        throw SceneError("cannot parent \"" + m_name + "\" under itself or its own child");
    // Read while the old parent is still linked; after the move it would be worked out under the
    // new one.
    const Vec3 world = position();
    // The move changes which of two objects of one name comes first.
    m_scene->forgetAllNames();
    std::unique_ptr<SceneObject> self = m_scene->detach(*this);
    m_parent = newParent;
    m_worldStale = true;
    descendantsMoved();
    if (newParent)
        newParent->m_children.push_back(std::move(self));
    else
        m_scene->m_roots.push_back(std::move(self));
    refreshActiveInHierarchy();
    // Only the position is kept. Local rotation and scale stay as they were, so their world values
    // can change with the parent.
    if (keepWorldPosition)
        setPosition(world);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : m_children)
        if (!c->m_destroyed && c->m_name == name)
            return c.get();
    return nullptr;
}

SceneObject* SceneObject::findInTree(std::string_view name) {
    if (m_destroyed)
        return nullptr;
    if (m_name == name)
        return this;
    for (auto& c : m_children)
        if (SceneObject* f = c->findInTree(name))
            return f;
    return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* cur = this;
    // Takes one name per turn: "a/b" finds child "a", then its child "b". An empty path gives this
    // object, and "a/" gives the same as "a". Only the first live child of a name is followed,
    // with no return to try a later namesake.
    while (cur && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        cur = cur->findChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const {
    std::string out = m_name;
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        out = o->m_name + "/" + out;
    return out;
}

const Affine& SceneObject::localMatrix() const {
    if (m_localMatrixStale) {
        m_localMatrix = Affine::fromTrs(m_localPosition, m_localEuler, m_localScale);
        m_localMatrixStale = false;
    }
    return m_localMatrix;
}

void SceneObject::descendantsMoved() const {
    // One increment stands in for a walk over the subtree. It outdates the epoch of every object
    // in the scene, so each one's next read goes through refreshWorld, which multiplies again only
    // where needed.
    ++m_scene->m_transformEpoch;
}

const Affine& SceneObject::worldMatrix() const {
    if (!m_worldStale && m_worldEpoch == m_scene->m_transformEpoch)
        return m_world;
    return refreshWorld();
}

const Affine& SceneObject::refreshWorld() const {
    std::uint64_t parentStamp = 0;
    if (m_parent) {
        m_parent->worldMatrix(); // brings the parent's matrix and stamp up to date
        parentStamp = m_parent->m_worldStamp;
    }
    // A parent whose matrix was remade carries a new stamp: a child that saw 7 and now finds 12
    // recomputes, while one that still finds 7 keeps its matrix and just takes the new epoch.
    // Stamps come from one scene-wide counter, so two parents' matrices don't share one. Roots
    // compare 0 with 0 and rely on m_worldStale.
    if (m_worldStale || parentStamp != m_parentStampSeen) {
        const Affine& local = localMatrix();
        m_world = m_parent ? m_parent->m_world * local : local;
        m_parentStampSeen = parentStamp;
        m_worldStamp = ++m_scene->m_transformStamp;
        m_worldStale = false;
        m_inverseStale = true;
    }
    m_worldEpoch = m_scene->m_transformEpoch;
    return m_world;
}

const Affine& SceneObject::worldInverse() const {
    // Must run first, since remaking the world matrix is what marks the inverse stale.
    worldMatrix();
    if (m_inverseStale)
        refreshInverse();
    return m_worldInverse;
}

void SceneObject::refreshInverse() const {
    m_worldInverse = m_world.inverse();
    m_inverseStale = false;
}

Affine SceneObject::worldTransform() const {
    return worldMatrix();
}

Vec3 SceneObject::positionUnderParent() const {
    return m_parent->worldMatrix().apply(m_localPosition);
}

void SceneObject::setPositionUnderParent(Vec3 world) {
    m_localPosition = m_parent->worldInverse().apply(world);
    localChanged();
}

// Multiplies scales axis by axis and ignores rotation: (2, 1, 1) under a parent of (3, 3, 1) gives
// (6, 3, 1), even if the parent's child is turned.
Vec3 SceneObject::lossyScale() const {
    Vec3 s = m_localScale;
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        s = {s.x * o->m_localScale.x, s.y * o->m_localScale.y, s.z * o->m_localScale.z};
    return s;
}

Vec3 SceneObject::transformPoint(Vec3 local) const {
    return worldMatrix().apply(local);
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    return worldInverse().apply(world);
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> out;
    for (const auto& c : m_components)
        if (!c->m_destroyed)
            out.push_back(c.get());
    return out;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->m_object = this;
    ++m_componentSerial;
    // Taken before the move empties c. The pointer stays good when the vector grows, because the
    // component itself doesn't move.
    Component* raw = c.get();
    m_components.push_back(std::move(c));
    m_scene->registerComponent(raw);
}

} // namespace hs::engine
