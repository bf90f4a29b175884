#include "engine/pointer_router.hpp"

#include "engine/recycling_list.hpp"

#include <algorithm>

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
                hit = {nullptr, nullptr, w};
        } else if (dynamic_cast<RecyclingList*>(w)) {
            if (!inside)
                clipHere = true;
        } else if (auto* b = dynamic_cast<Button*>(w)) {
            if (inside && !clippedOut)
                hit = {b->interactable ? b : nullptr, nullptr, w};
        } else if (auto* t = dynamic_cast<TapArea*>(w)) {
            if (inside && !clippedOut)
                hit = {nullptr, t, w};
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

void PointerRouter::pointerDown(Scene& scene, platform::Vec2 uiPoint) {
    cancel();
    scene.input().pointerDown = true;
    UiHit hit = hitTest(scene, uiPoint);
    if (hit.button) {
        m_pressed = hit.button;
        m_scene = &scene;
        hit.button->press();
    } else if (hit.tapArea) {
        hit.tapArea->tap(uiPoint);
    }
}

void PointerRouter::pointerUp(Scene& scene, platform::Vec2 uiPoint) {
    if (!m_pressed || m_scene != &scene) {
        cancel();
        return;
    }
    Button* b = m_pressed;
    m_pressed = nullptr;
    m_scene = nullptr;
    // The pressed button may have been destroyed meanwhile; only a live one is released.
    bool alive = false;
    for (Component* c : scene.componentsOf(UpdatePass::None))
        if (c == b)
            alive = true;
    if (!alive)
        return;
    b->release();
    if (b->usable() && hitTest(scene, uiPoint).button == b)
        b->click();
}

void PointerRouter::cancel() {
    // The scene may be gone; a pending press is simply forgotten.
    m_pressed = nullptr;
    m_scene = nullptr;
}

} // namespace hs::engine
