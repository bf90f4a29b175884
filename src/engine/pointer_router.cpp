#include "engine/pointer_router.hpp"

#include "engine/recycling_list.hpp"

#include <algorithm>
#include <cmath>

namespace hs::engine {

namespace {

// Walks the UI tree in draw order (tree order, siblings by depth) and remembers the last
// widget that catches the point, honouring clipping panels and lists on the way.
void walk(SceneObject& o, platform::Vec2 p, UiHit& hit, bool clippedOut) {
    if (!o.activeSelf())
        return;
    bool clipHere = clippedOut;
    for (Component* c : o.components()) {
        auto* w = dynamic_cast<Widget*>(c);
        if (!w || !w->isShown())
            continue;
        const bool inside = w->rect().contains(p);
        if (auto* panel = dynamic_cast<Panel*>(w)) {
            if (panel->clipChildren && !inside)
                clipHere = true;
            if (panel->blocksInput && inside && !clippedOut)
                hit = {nullptr, nullptr, w, nullptr};
        } else if (auto* list = dynamic_cast<RecyclingList*>(w)) {
            if (!inside)
                clipHere = true;
            else if (!clippedOut)
                hit.list = list;
        } else if (auto* b = dynamic_cast<Button*>(w)) {
            if (inside && !clippedOut)
                hit = {b->interactable ? b : nullptr, nullptr, w, hit.list};
        } else if (auto* t = dynamic_cast<TapArea*>(w)) {
            if (inside && !clippedOut)
                hit = {nullptr, t, w, hit.list};
        } else if (dynamic_cast<TextInput*>(w)) {
            // A text field catches its tap, so that the host can give it the keyboard.
            if (inside && !clippedOut)
                hit = {nullptr, nullptr, w, hit.list};
        }
    }
    std::vector<SceneObject*> kids = o.children();
    std::stable_sort(kids.begin(), kids.end(), [](SceneObject* a, SceneObject* b) {
        auto depthOf = [](SceneObject* s) {
            auto* w = s->getComponent<Widget>();
            return w ? w->depth : 0;
        };
        return depthOf(a) < depthOf(b);
    });
    for (SceneObject* k : kids)
        walk(*k, p, hit, clipHere);
}

void collectTapAreas(SceneObject& o, std::vector<TapArea*>& out) {
    if (!o.activeSelf())
        return;
    if (auto* t = o.getComponent<TapArea>())
        if (t->isShown())
            out.push_back(t);
    for (SceneObject* k : o.children())
        collectTapAreas(*k, out);
}

} // namespace

UiHit hitTest(Scene& scene, platform::Vec2 uiPoint) {
    UiHit hit;
    walk(scene.uiRoot(), uiPoint, hit, false);
    return hit;
}

std::vector<TapArea*> shownTapAreas(Scene& scene) {
    std::vector<TapArea*> out;
    collectTapAreas(scene.uiRoot(), out);
    std::reverse(out.begin(), out.end());
    return out;
}

namespace {
// The component is still one of the scene's (it may have been destroyed since it was hit).
bool alive(Scene& scene, const Component* c) {
    for (Component* live : scene.componentsOf(UpdatePass::None))
        if (live == c)
            return true;
    return false;
}
} // namespace

void PointerRouter::pointerDown(Scene& scene, platform::Vec2 uiPoint) {
    cancel();
    scene.input().pointerDown = true;
    UiHit hit = hitTest(scene, uiPoint);
    if (hit.list) {
        m_list = hit.list;
        m_listScene = &scene;
        m_downY = m_lastY = uiPoint.y;
    }
    if (hit.button) {
        m_pressed = hit.button;
        m_scene = &scene;
        hit.button->press();
    } else if (hit.tapArea) {
        hit.tapArea->tap(uiPoint);
    }
}

void PointerRouter::pointerMove(Scene& scene, platform::Vec2 uiPoint) {
    if (!m_list || m_listScene != &scene)
        return;
    if (!m_dragging && std::abs(uiPoint.y - m_downY) < kDragStart)
        return;
    if (!alive(scene, m_list)) {
        cancel();
        return;
    }
    if (!m_dragging) {
        m_dragging = true;
        // A drag is not a tap on the row it started on.
        if (m_pressed && m_scene == &scene && alive(scene, m_pressed))
            m_pressed->release();
        m_pressed = nullptr;
        m_scene = nullptr;
    }
    // The rows follow the finger: up (y grows) scrolls towards the later rows.
    m_list->scrollBy(uiPoint.y - m_lastY);
    m_lastY = uiPoint.y;
}

void PointerRouter::pointerUp(Scene& scene, platform::Vec2 uiPoint) {
    m_list = nullptr;
    m_listScene = nullptr;
    m_dragging = false;
    if (!m_pressed || m_scene != &scene) {
        cancel();
        return;
    }
    Button* b = m_pressed;
    m_pressed = nullptr;
    m_scene = nullptr;
    // The pressed button may have been destroyed meanwhile; only a live one is released.
    if (!alive(scene, b))
        return;
    b->release();
    if (b->usable() && hitTest(scene, uiPoint).button == b)
        b->click();
}

void PointerRouter::cancel() {
    // The scene may be gone; a pending press is simply forgotten.
    m_pressed = nullptr;
    m_scene = nullptr;
    m_list = nullptr;
    m_listScene = nullptr;
    m_dragging = false;
}

} // namespace hs::engine
