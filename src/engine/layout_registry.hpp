#pragma once
// The component types a layout file may attach, by their type name: how each is made, its
// named properties (a field of the component written as text), its wire slots (pointer fields
// aimed at scene objects or their components) and its button handlers. The engine registers
// its widgets, tweens, camera and animator (registerEngineLayoutTypes); each game layer adds
// its controllers with their wire slots.
//
//     LayoutRegistry types;
//     registerEngineLayoutTypes(types);
//     types.add<Background>("Background")
//         .wire("m_Fade", &Background::m_Fade)              // a Sprite* field
//         .wire("m_FadeFullPanel", &Background::m_FadeFullPanel); // a SceneObject* field
//
// The format of the files themselves is described in engine/layout.hpp.

#include "engine/component.hpp"
#include "engine/scene_object.hpp"
#include "platform/math.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace hs::engine {

class Scene;

// A value a layout gives that cannot be taken; the text says why ("'1O' is not a number").
struct LayoutValueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Choices of a load that properties may need while they are applied.
struct LayoutOptions {
    // The text of a text id (Label textId); nothing for an id it does not know. Without it
    // labels keep their id and an empty text for their owner to fill.
    std::function<std::optional<std::string>(int id)> text;
};

// Where a value of a layout came from, for messages raised after the load (a button handler
// that names no operation of the scene when it is clicked).
struct LayoutSite {
    std::string file;
    int line = 0;
    std::string object;
    const LayoutOptions* options = nullptr;

    std::string where() const { return file + ":" + std::to_string(line); }
};

// Both ends included; a vector's every component is checked.
struct LayoutLimits {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
};

// Text <-> value of the property types a layout knows. parse throws LayoutValueError; format
// gives the one canonical text of a value (parse(format(v)) == v).
template <class V> struct LayoutValue;

namespace layout_detail {
std::string_view trim(std::string_view s);
std::vector<std::string_view> words(std::string_view s);
[[noreturn]] void outOfRange(std::string_view text, const LayoutLimits& limits);
float parseFloat(std::string_view text);
std::string formatFloat(float v);
template <class I> I parseInteger(std::string_view text) {
    const std::string_view t = trim(text);
    I v{};
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) || p != t.data() + t.size())
        throw LayoutValueError("'" + std::string(text) + "' is not a whole number");
    if (ec == std::errc::result_out_of_range)
        throw LayoutValueError("'" + std::string(text) + "' is out of range");
    return v;
}
template <class V> void checkLimits(const V& v, std::string_view text, const LayoutLimits& l) {
    auto in = [&](double x) { return x >= l.lo && x <= l.hi; };
    if constexpr (std::is_same_v<V, platform::Vec2>) {
        if (!in(v.x) || !in(v.y))
            outOfRange(text, l);
    } else if constexpr (std::is_same_v<V, platform::Vec3>) {
        if (!in(v.x) || !in(v.y) || !in(v.z))
            outOfRange(text, l);
    } else if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) {
        if (!in(static_cast<double>(v)))
            outOfRange(text, l);
    }
}
} // namespace layout_detail

template <> struct LayoutValue<float> {
    static float parse(std::string_view s) { return layout_detail::parseFloat(s); }
    static std::string format(float v) { return layout_detail::formatFloat(v); }
};
template <> struct LayoutValue<int> {
    static int parse(std::string_view s) { return layout_detail::parseInteger<int>(s); }
    static std::string format(int v) { return std::to_string(v); }
};
template <> struct LayoutValue<bool> {
    static bool parse(std::string_view s);
    static std::string format(bool v) { return v ? "true" : "false"; }
};
template <> struct LayoutValue<std::string> {
    static std::string parse(std::string_view s) { return std::string(s); }
    static std::string format(const std::string& v) { return v; }
};
// "x y" and "x y z": numbers separated by spaces.
template <> struct LayoutValue<platform::Vec2> {
    static platform::Vec2 parse(std::string_view s);
    static std::string format(platform::Vec2 v);
};
template <> struct LayoutValue<platform::Vec3> {
    static platform::Vec3 parse(std::string_view s);
    static std::string format(platform::Vec3 v);
};
// "#RRGGBB", "#RRGGBBAA", or three or four numbers 0..1 ("1 0.5 0 1"). A colour whose
// channels are all whole 255ths is written in hex (alpha left out when it is 1).
template <> struct LayoutValue<platform::Colour> {
    static platform::Colour parse(std::string_view s);
    static std::string format(platform::Colour c);
};

// Camera culling masks as layers: "all", "none" or layer numbers 0..31 ("0 2").
struct LayoutLayerMask {
    static std::uint32_t parse(std::string_view s);
    static std::string format(std::uint32_t mask);
};

// A button handler as the console runs it: "Object.Method" and its arguments, several
// separated by ';' ("Battle.OnClickOfflineReward").
struct LayoutHandlerRef {
    std::string operation;
    std::vector<std::string> args;
    LayoutSite site;
};
// The handlers of a text; throws LayoutValueError for a malformed one.
std::vector<LayoutHandlerRef> parseLayoutHandlers(std::string_view text);
std::string formatLayoutHandlers(const std::vector<LayoutHandlerRef>& handlers);
// Appends callables that run each handler's console operation of the scene when called; an
// operation the scene does not have then is logged as an error naming the layout's line.
void addLayoutHandlers(std::vector<std::function<void()>>& list, Scene& scene,
                       const std::vector<LayoutHandlerRef>& handlers);
// The handlers in a list that came from a layout (those added in code have no text).
std::vector<LayoutHandlerRef> layoutHandlersIn(const std::vector<std::function<void()>>& list);

// One named property of a component type.
struct LayoutProperty {
    std::string name;
    // Read by the type's factory when the component is made; a layout must give it.
    bool required = false;
    // The canonical text of a value as written; throws LayoutValueError.
    std::function<std::string(std::string_view)> canonical;
    // Sets the value on a component of the type (the text has passed canonical).
    std::function<void(Component&, std::string_view, const LayoutSite&)> apply;
    // The canonical text of the value a component has now.
    std::function<std::string(const Component&)> read;
    // The handlers the property holds (handler properties only).
    std::function<std::vector<LayoutHandlerRef>(const Component&)> handlers;
    // The value of a freshly made component, which listings leave out.
    std::string defaultText;
};

// One pointer field (or fixed array of them) of a component type that a layout aims at a
// scene object or at one of its components.
struct LayoutWireSlot {
    std::string name;
    // 0: one pointer; otherwise the array's length (wired as NAME[i]).
    std::size_t count = 0;
    // Registered name of the component type pointed at; empty for a SceneObject pointer.
    // For a base class or interface that no layout type is, its name for messages, and the
    // layout must name the component it means (component="TYPE").
    std::string targetType;
    bool namesComponent = false;
    // Aims slot i of owner at the object, or at `chosen` (a component on it the layout
    // named) or else at the object's first component of the slot's type. False when that
    // is not a component of the slot's type.
    std::function<bool(Component& owner, std::size_t i, SceneObject& object, Component* chosen)> set;
    // What slot i points at now: the object, and the component (nullptr for objects).
    std::function<std::pair<const SceneObject*, const Component*>(const Component& owner, std::size_t i)>
        read;
};

// The properties' values of one component element, for factories that need them to make the
// component (an animator needs its graph).
using LayoutArgs = std::vector<std::pair<std::string, std::string>>;
std::optional<std::string_view> layoutArg(const LayoutArgs& args, std::string_view name);

// One registered component type.
struct LayoutType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<Component&(SceneObject&, const LayoutArgs&)> create;
    std::vector<LayoutProperty> properties;
    std::vector<LayoutWireSlot> wires;
    // Pairs of properties a layout may not give together (a label's text and text id).
    std::vector<std::pair<std::string, std::string>> exclusive;

    const LayoutProperty* property(std::string_view n) const;
    const LayoutWireSlot* wire(std::string_view n) const;
};

class LayoutRegistry;

// Declares the properties and wires of one type, one line each (see LayoutRegistry::add).
template <class T> class LayoutTypeBuilder {
public:
    LayoutTypeBuilder(LayoutRegistry& registry, LayoutType& type) : m_registry(&registry), m_type(&type) {}

    // A field written as its type's text (float, int, bool, string, Vec2, Vec3, Colour).
    template <class V, class B>
    LayoutTypeBuilder& property(std::string name, V B::*member, LayoutLimits limits = {}) {
        static_assert(std::is_base_of_v<B, T>);
        return define<V>(
            std::move(name), [limits](std::string_view s) { return parseChecked<V>(s, limits); },
            [](const V& v) { return LayoutValue<V>::format(v); }, [member](const T& t) { return t.*member; },
            [member](T& t, const V& v) { t.*member = v; });
    }
    // An enumeration field written by the names of its values.
    template <class E, class B>
    requires std::is_enum_v<E> LayoutTypeBuilder&
    property(std::string name, E B::*member, std::initializer_list<std::pair<const char*, E>> names) {
        static_assert(std::is_base_of_v<B, T>);
        std::vector<std::pair<std::string, E>> table(names.begin(), names.end());
        return define<E>(
            std::move(name),
            [table](std::string_view s) {
                const std::string_view t = layout_detail::trim(s);
                std::string known;
                for (const auto& [n, e] : table) {
                    if (n == t)
                        return e;
                    known += (known.empty() ? "" : ", ") + n;
                }
                throw LayoutValueError("'" + std::string(s) + "' is not one of " + known);
            },
            [table](const E& e) {
                for (const auto& [n, v] : table)
                    if (v == e)
                        return n;
                return std::to_string(static_cast<long long>(e));
            },
            [member](const T& t) { return t.*member; }, [member](T& t, const E& v) { t.*member = v; });
    }
    // A value read and written through functions, with a text form of its own (Codec has
    // static parse and format, as LayoutValue).
    template <class Codec, class V>
    LayoutTypeBuilder& property(std::string name, std::function<V(const T&)> get,
                                std::function<void(T&, const V&)> set) {
        return define<V>(
            std::move(name), [](std::string_view s) { return Codec::parse(s); },
            [](const V& v) { return Codec::format(v); }, std::move(get), std::move(set));
    }
    // A property the type's factory reads to make the component; read tells the value back.
    LayoutTypeBuilder& argument(std::string name, std::function<std::string(const T&)> read) {
        LayoutProperty p;
        p.name = std::move(name);
        p.required = true;
        p.canonical = [](std::string_view s) { return std::string(s); };
        p.apply = [](Component&, std::string_view, const LayoutSite&) {};
        p.read = [read = std::move(read)](const Component& c) { return read(static_cast<const T&>(c)); };
        m_type->properties.push_back(std::move(p));
        return *this;
    }
    // Button handlers: a list of callables the layout fills with console operations.
    template <class B>
    LayoutTypeBuilder& handler(std::string name, std::vector<std::function<void()>> B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        LayoutProperty p;
        p.name = std::move(name);
        p.canonical = [](std::string_view s) { return formatLayoutHandlers(parseLayoutHandlers(s)); };
        p.apply = [member](Component& c, std::string_view s, const LayoutSite& site) {
            auto handlers = parseLayoutHandlers(s);
            for (auto& h : handlers)
                h.site = site;
            addLayoutHandlers(static_cast<T&>(c).*member, c.scene(), handlers);
        };
        p.read = [member](const Component& c) {
            return formatLayoutHandlers(layoutHandlersIn(static_cast<const T&>(c).*member));
        };
        p.handlers = [member](const Component& c) {
            return layoutHandlersIn(static_cast<const T&>(c).*member);
        };
        m_type->properties.push_back(std::move(p));
        return *this;
    }
    // A property spelled out in full, for values that need more than a field's text.
    LayoutTypeBuilder& custom(LayoutProperty p) {
        m_type->properties.push_back(std::move(p));
        return *this;
    }
    // Properties a layout may give one of, not both.
    LayoutTypeBuilder& exclusive(std::string a, std::string b) {
        m_type->exclusive.emplace_back(std::move(a), std::move(b));
        return *this;
    }

    // A pointer field aimed at a scene object or at a component: of a registered type, or of
    // a base class named by baseName (then the layout says which component it means).
    template <class P, class B>
    LayoutTypeBuilder& wire(std::string name, P* B::*member, std::string baseName = {}) {
        static_assert(std::is_base_of_v<B, T>);
        LayoutWireSlot w = slot<P>(std::move(name), 0, std::move(baseName));
        w.set = [member](Component& owner, std::size_t, SceneObject& o, Component* chosen) {
            P* p = pick<P>(o, chosen);
            static_cast<T&>(owner).*member = p;
            return p != nullptr;
        };
        w.read = [member](const Component& owner, std::size_t) {
            return readBack(static_cast<const T&>(owner).*member);
        };
        m_type->wires.push_back(std::move(w));
        return *this;
    }
    // A fixed array of them, wired element by element (NAME[i]).
    template <class P, std::size_t N, class B>
    LayoutTypeBuilder& wire(std::string name, std::array<P*, N> B::*member, std::string baseName = {}) {
        static_assert(std::is_base_of_v<B, T> && N > 0);
        LayoutWireSlot w = slot<P>(std::move(name), N, std::move(baseName));
        w.set = [member](Component& owner, std::size_t i, SceneObject& o, Component* chosen) {
            P* p = pick<P>(o, chosen);
            (static_cast<T&>(owner).*member).at(i) = p;
            return p != nullptr;
        };
        w.read = [member](const Component& owner, std::size_t i) {
            return readBack((static_cast<const T&>(owner).*member).at(i));
        };
        m_type->wires.push_back(std::move(w));
        return *this;
    }

private:
    template <class V> static V parseChecked(std::string_view s, const LayoutLimits& limits) {
        V v = LayoutValue<V>::parse(s);
        layout_detail::checkLimits(v, s, limits);
        return v;
    }
    template <class V>
    LayoutTypeBuilder& define(std::string name, std::function<V(std::string_view)> parse,
                              std::function<std::string(const V&)> format, std::function<V(const T&)> get,
                              std::function<void(T&, const V&)> set) {
        LayoutProperty p;
        p.name = std::move(name);
        p.canonical = [parse, format](std::string_view s) { return format(parse(s)); };
        p.apply = [parse, set](Component& c, std::string_view s, const LayoutSite&) {
            set(static_cast<T&>(c), parse(s));
        };
        p.read = [format, get](const Component& c) { return format(get(static_cast<const T&>(c))); };
        if constexpr (std::is_default_constructible_v<T>)
            p.defaultText = format(get(probe()));
        m_type->properties.push_back(std::move(p));
        return *this;
    }
    // A component made outside any scene, whose values are the type's defaults.
    const T& probe() {
        if (!m_probe)
            m_probe = std::make_shared<T>();
        return *m_probe;
    }
    template <class P> LayoutWireSlot slot(std::string name, std::size_t count, std::string baseName) const;
    template <class P> static P* pick(SceneObject& o, Component* chosen) {
        if constexpr (std::is_same_v<P, SceneObject>) {
            (void)chosen;
            return &o;
        } else {
            return chosen ? dynamic_cast<P*>(chosen) : o.getComponent<P>();
        }
    }
    template <class P> static std::pair<const SceneObject*, const Component*> readBack(const P* p) {
        if constexpr (std::is_same_v<P, SceneObject>) {
            return {p, nullptr};
        } else {
            if (!p)
                return {nullptr, nullptr};
            const Component* c = p;
            return {&c->object(), c};
        }
    }

    LayoutRegistry* m_registry;
    LayoutType* m_type;
    std::shared_ptr<T> m_probe;
};

class LayoutRegistry {
public:
    LayoutRegistry() = default;
    LayoutRegistry(const LayoutRegistry&) = delete;
    LayoutRegistry& operator=(const LayoutRegistry&) = delete;

    // A type made by addComponent<T>() with no arguments.
    template <class T> LayoutTypeBuilder<T> add(std::string name) {
        return add<T>(std::move(name),
                      [](SceneObject& o, const LayoutArgs&) -> Component& { return o.addComponent<T>(); });
    }
    // A type made by a factory of its own (which reads the type's arguments).
    template <class T>
    LayoutTypeBuilder<T> add(std::string name,
                             std::function<Component&(SceneObject&, const LayoutArgs&)> factory) {
        static_assert(std::is_base_of_v<Component, T>, "layout types are components");
        LayoutType& t = insert(std::move(name), typeid(T), std::move(factory));
        // Every component has its enabled flag (a camera starts off, for one).
        LayoutProperty enabled;
        enabled.name = "enabled";
        enabled.canonical = [](std::string_view s) {
            return LayoutValue<bool>::format(LayoutValue<bool>::parse(s));
        };
        enabled.apply = [](Component& c, std::string_view s, const LayoutSite&) {
            c.setEnabled(LayoutValue<bool>::parse(s));
        };
        enabled.read = [](const Component& c) { return LayoutValue<bool>::format(c.enabled()); };
        enabled.defaultText = "true";
        t.properties.push_back(std::move(enabled));
        return LayoutTypeBuilder<T>(*this, t);
    }

    const LayoutType* find(std::string_view name) const;
    const LayoutType* find(std::type_index type) const;
    // The registered type of a component, by its exact class; nullptr for one no layout knows.
    const LayoutType* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

private:
    LayoutType& insert(std::string name, std::type_index type,
                       std::function<Component&(SceneObject&, const LayoutArgs&)> factory);

    std::vector<std::unique_ptr<LayoutType>> m_types;
    std::map<std::string, LayoutType*, std::less<>> m_byName;
    std::map<std::type_index, LayoutType*> m_byType;
};

template <class T>
template <class P>
LayoutWireSlot LayoutTypeBuilder<T>::slot(std::string name, std::size_t count, std::string baseName) const {
    LayoutWireSlot w;
    w.name = std::move(name);
    w.count = count;
    if constexpr (!std::is_same_v<P, SceneObject>) {
        static_assert(std::is_base_of_v<Component, P>, "wires point at scene objects or components");
        if (const LayoutType* target = m_registry->find(std::type_index(typeid(P)))) {
            w.targetType = target->name;
        } else if (!baseName.empty()) {
            w.targetType = std::move(baseName);
            w.namesComponent = true;
        } else {
            throw std::logic_error("layout type " + m_type->name + ": wire " + w.name +
                                   " points at a component type that is not registered (yet)");
        }
    } else {
        (void)baseName;
    }
    return w;
}

// The engine's own types: Sprite, Label, Panel, Button, TextInput, TapArea, TweenPosition,
// TweenScale, TweenAlpha, Camera and Animator (its graph by kind, from the scene).
void registerEngineLayoutTypes(LayoutRegistry& registry);

} // namespace hs::engine
