#include "engine/key_navigation.hpp"

#include "engine/recycling_list.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace hs::engine {

namespace {

// A blocking panel this big covers the screen: a window's backdrop, not a strip or a row.
constexpr float kCoverArea = 0.5f * Scene::kUiWidth * Scene::kUiHeight;

// The part of the UI a level of the tree can show, after the lists and clipping panels above it.
struct Clip {
    float left, bottom, right, top;
    bool contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    Clip cut(const Widget::Rect& r) const {
        return {std::max(left, r.left), std::max(bottom, r.bottom), std::min(right, r.right),
                std::min(top, r.top)};
    }
};

int depthOf(const SceneObject& o) {
    const auto* w = o.getComponent<Widget>();
    return w ? w->depth : 0;
}

// The UI tree in draw order (tree order, siblings by depth), as the renderer and the hit
// test walk it; `order` is scratch storage shared by every level.
// A child waiting its turn in the walk, with its depth among its siblings.
struct Ordered {
    SceneObject* object;
    int depth;
};

void walk(SceneObject& o, Clip clip, OpenScreen& out, std::vector<Ordered>& order) {
    if (!o.activeSelf())
        return;
    Clip inner = clip;
    // By type rather than through components(), which would copy the list at every object:
    // the walk runs every frame the focus shows.
    if (auto* panel = o.getComponent<Panel>(); panel != nullptr && panel->isShown()) {
        const Widget::Rect r = panel->rect();
        if (panel->blocksInput && (r.right - r.left) * (r.top - r.bottom) >= kCoverArea) {
            out.cover = panel;
            out.buttons.clear();
        }
        if (panel->clipChildren)
            inner = inner.cut(r);
    }
    if (auto* list = o.getComponent<RecyclingList>(); list != nullptr && list->isShown())
        inner = inner.cut(list->rect());
    if (auto* b = o.getComponent<Button>();
        b != nullptr && b->isShown() && b->interactable && clip.contains(centreOf(*b)))
        out.buttons.push_back(b);
    if (o.childCount() == 0)
        return;
    const std::size_t first = order.size();
    bool sorted = true;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        SceneObject& child = o.child(i);
        if (!child.activeSelf())
            continue; // nothing under it is shown
        const int d = depthOf(child);
        sorted = sorted && (order.size() == first || order.back().depth <= d);
        order.push_back({&child, d});
    }
    const std::size_t last = order.size();
    // Siblings by depth, ties in tree order: an insertion sort, stable and without the
    // buffer std::stable_sort may ask for; most levels come in order already.
    if (!sorted)
        for (std::size_t i = first + 1; i < last; ++i) {
            const Ordered moving = order[i];
            std::size_t j = i;
            for (; j > first && order[j - 1].depth > moving.depth; --j)
                order[j] = order[j - 1];
            order[j] = moving;
        }
    for (std::size_t i = first; i < last; ++i)
        walk(*order[i].object, inner, out, order);
    order.resize(first);
}

// How far a step from `from` to `to` in direction d goes; infinite when `to` does not lie
// that way. A step off the straight line counts double, so a grid walks along its rows.
float stepLength(Vec2 from, Vec2 to, NavDirection d) {
    constexpr float kAhead = 1.0f;
    float along = 0.0f;
    float across = 0.0f;
    switch (d) {
    case NavDirection::Up:
        along = to.y - from.y;
        across = to.x - from.x;
        break;
    case NavDirection::Down:
        along = from.y - to.y;
        across = to.x - from.x;
        break;
    case NavDirection::Left:
        along = from.x - to.x;
        across = to.y - from.y;
        break;
    case NavDirection::Right:
        along = to.x - from.x;
        across = to.y - from.y;
        break;
    }
    // Only what lies roughly that way: a button far off to the side is not "right of" one,
    // even with nothing else to the right (the edge of a window stays the edge).
    if (along < kAhead || std::fabs(across) > 2.0f * along)
        return std::numeric_limits<float>::infinity();
    return along + 2.0f * std::fabs(across);
}

Button* nearestFrom(const std::vector<Button*>& buttons, Vec2 from, const Button* self, NavDirection d) {
    Button* best = nullptr;
    float bestLength = std::numeric_limits<float>::infinity();
    for (Button* b : buttons) {
        if (b == self)
            continue;
        const float length = stepLength(from, centreOf(*b), d);
        if (length < bestLength) {
            best = b;
            bestLength = length;
        }
    }
    return best;
}

std::vector<Ordered>& scratchOrder() {
    // One walk at a time on the game's thread; the storage stays for the next.
    thread_local std::vector<Ordered> order;
    return order;
}

bool stillExists(Scene& scene, const Button* b) {
    for (Component* c : scene.componentsOf(UpdatePass::None))
        if (c == b)
            return true;
    return false;
}

std::optional<NavDirection> directionOf(GameKey key) {
    switch (key) {
    case GameKey::Up:
        return NavDirection::Up;
    case GameKey::Down:
        return NavDirection::Down;
    case GameKey::Left:
        return NavDirection::Left;
    case GameKey::Right:
        return NavDirection::Right;
    default:
        return std::nullopt;
    }
}

TextInput* findFocusedInput(SceneObject& o) {
    if (!o.activeSelf())
        return nullptr;
    if (auto* t = o.getComponent<TextInput>(); t != nullptr && t->focused && t->isShown())
        return t;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (auto* t = findFocusedInput(o.child(i)))
            return t;
    return nullptr;
}

} // namespace

std::optional<GameKey> gameKeyNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        GameKey key;
    };
    static constexpr Named kNames[] = {
        {"1", GameKey::Digit1},    {"2", GameKey::Digit2},  {"3", GameKey::Digit3},
        {"4", GameKey::Digit4},    {"5", GameKey::Digit5},  {"6", GameKey::Digit6},
        {"space", GameKey::Space}, {"m", GameKey::M},       {"up", GameKey::Up},
        {"down", GameKey::Down},   {"left", GameKey::Left}, {"right", GameKey::Right},
        {"enter", GameKey::Enter},
    };
    for (const Named& n : kNames)
        if (n.name == name)
            return n.key;
    return std::nullopt;
}

bool isTypingKey(GameKey key) {
    switch (key) {
    case GameKey::Digit1:
    case GameKey::Digit2:
    case GameKey::Digit3:
    case GameKey::Digit4:
    case GameKey::Digit5:
    case GameKey::Digit6:
    case GameKey::Space:
    case GameKey::M:
        return true;
    default:
        return false;
    }
}

TextInput* focusedTextInput(Scene& scene) {
    return findFocusedInput(scene.uiRoot());
}

Vec2 centreOf(const Widget& widget) {
    const Widget::Rect r = widget.rect();
    return {(r.left + r.right) * 0.5f, (r.bottom + r.top) * 0.5f};
}

void findOpenScreen(Scene& scene, OpenScreen& out) {
    out.cover = nullptr;
    out.buttons.clear();
    constexpr float w = Scene::kUiWidth * 0.5f;
    constexpr float h = Scene::kUiHeight * 0.5f;
    std::vector<Ordered>& order = scratchOrder();
    order.clear();
    walk(scene.uiRoot(), {-w, -h, w, h}, out, order);
}

Button* nearestButton(const std::vector<Button*>& buttons, const Button& from, NavDirection d) {
    return nearestFrom(buttons, centreOf(from), &from, d);
}

bool pressButton(Button& button) {
    if (!button.usable())
        return false;
    button.press();
    button.release();
    // A press handler may have hidden or disabled it, as under a finger.
    if (button.usable())
        button.click();
    return true;
}

void KeyNavigation::clear() {
    if (m_focus)
        m_focus->keyFocus = false;
    m_focus = nullptr;
    m_cover = nullptr;
}

bool KeyNavigation::focusOnScreen() const {
    return std::find(m_screen.buttons.begin(), m_screen.buttons.end(), m_focus) != m_screen.buttons.end();
}

Button* KeyNavigation::focused(Scene& scene) {
    // Objects went since the focus was last seen: the button may be one of them.
    if (m_focus && scene.removals() != m_removalsSeen && !stillExists(scene, m_focus)) {
        m_focus = nullptr;
        m_cover = nullptr;
    }
    m_removalsSeen = scene.removals();
    return m_focus;
}

void KeyNavigation::update(Scene& scene) {
    const Input& input = scene.input();
    m_moved = false;
    focused(scene);
    if (m_focus) {
        if (input.pointerDown && input.keys.empty()) {
            clear(); // the player went back to the pointer
        } else if (!input.keys.empty() || ++m_framesSinceLook >= kLookEvery) {
            // The open screen is looked for again before a key acts on it, and a few times a
            // second while the focus only shows, so a window that opens or closes moves the
            // ring soon without a walk of the whole UI every frame.
            m_framesSinceLook = 0;
            look(scene);
        }
    }
    for (GameKey key : input.keys) {
        if (key == GameKey::Enter) {
            if (!m_focus)
                continue;
            if (m_moved)
                continue; // the ring moved under the player's eyes: nothing is pressed unseen
            Button* pressed = m_focus;
            pressButton(*pressed);
            // The click may have opened or closed a screen.
            look(scene);
            m_moved = false;
            continue;
        }
        const std::optional<NavDirection> d = directionOf(key);
        if (!d)
            continue;
        if (!m_focus)
            findOpenScreen(scene, m_screen);
        move(*d);
    }
}

void KeyNavigation::look(Scene& scene) {
    findOpenScreen(scene, m_screen);
    if (m_screen.cover == m_cover && focusOnScreen()) {
        m_where = centreOf(*m_focus);
        return;
    }
    // Another screen, or the button went away: the focus goes to the button nearest where
    // it was (the next page's Next under the last one's), or away when there is none.
    if (!stillExists(scene, m_focus))
        m_focus = nullptr;
    clear();
    Button* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (Button* b : m_screen.buttons) {
        const Vec2 c = centreOf(*b);
        const float d = (c.x - m_where.x) * (c.x - m_where.x) + (c.y - m_where.y) * (c.y - m_where.y);
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    if (!nearest)
        return;
    m_focus = nearest;
    m_focus->keyFocus = true;
    m_cover = m_screen.cover;
    m_where = centreOf(*m_focus);
    m_moved = true;
}

void KeyNavigation::move(NavDirection d) {
    Button* next = nullptr;
    if (m_focus) {
        next = nearestButton(m_screen.buttons, *m_focus, d);
        if (!next)
            return; // the edge of the screen: the focus stays
    } else {
        // The first arrow comes in from the edge behind it: up starts at the bottom.
        constexpr float w = Scene::kUiWidth * 0.5f;
        constexpr float h = Scene::kUiHeight * 0.5f;
        Vec2 edge{0.0f, 0.0f};
        switch (d) {
        case NavDirection::Up:
            edge = {0.0f, -h - 1.0f};
            break;
        case NavDirection::Down:
            edge = {0.0f, h + 1.0f};
            break;
        case NavDirection::Left:
            edge = {w + 1.0f, 0.0f};
            break;
        case NavDirection::Right:
            edge = {-w - 1.0f, 0.0f};
            break;
        }
        next = nearestFrom(m_screen.buttons, edge, nullptr, d);
        if (!next)
            return;
        m_cover = m_screen.cover;
    }
    if (m_focus)
        m_focus->keyFocus = false;
    m_focus = next;
    m_focus->keyFocus = true;
    m_where = centreOf(*m_focus);
    m_moved = false; // placed by the player's own arrow
}

} // namespace hs::engine
