// The listing of a layout: from a file's document, or read back from the objects a load
// built. Both are turned into the same plain description first, then printed by one printer,
// so that the two can only differ where the scene differs from the file.

#include "engine/layout.hpp"
#include "engine/scene.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace hs::engine {

namespace {

// The plain form both sources are reduced to. The texts are already canonical and the vectors
// already in print order, so the printer only adds quotes and indentation.
struct ListedComponent {
    std::string type;
    std::vector<std::pair<std::string, std::string>> properties;
    std::vector<std::string> wires;
};

// The attributes hold only what differs from a new object's, and the children are owned by value,
// so a finished tree needs nothing from its source.
struct ListedObject {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<ListedComponent> components;
    std::vector<ListedObject> children;
};

// An empty under means the group's objects stand at the top level and get no "under" line of their
// own.
struct ListedGroup {
    std::string under;
    std::vector<ListedObject> objects;
};

// Names are printed as they are when that is unambiguous, quoted otherwise.
std::string nameText(std::string_view name) {
    // An empty name is not plain, so it prints as "" and not as a gap. Big_Button-2 stays bare,
    // while Big Button is quoted because of its space.
    const bool plain =
        !name.empty() && name.front() != '+' && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
        });
    if (plain)
        return std::string(name);
    std::string out = "\"";
    for (char c : name) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// Values are quoted even when plain, and line breaks and control bytes are escaped, so that an
// object or component stays on one line whatever its values hold. A byte 0x1F comes out as \x1F.
std::string valueText(std::string_view v) {
    std::string out = "\"";
    for (char c : v) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // The cast matters where char is signed: bytes from 0x80 up would be negative there,
            // compare below 0x20 and turn UTF-8 text into escapes. As it is they pass through
            // unchanged.
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// Element 2 of a field m_Slots aimed at the Sprite on Icon gives m_Slots[2] -> Icon (Sprite). An
// empty component stands for a wire to the object itself and leaves the brackets out.
std::string wireText(const std::string& field, std::optional<std::size_t> index, std::string_view object,
                     std::string_view component) {
    std::string out = field;
    if (index)
        out += "[" + std::to_string(*index) + "]";
    out += " -> " + nameText(object);
    if (!component.empty())
        out += " (" + std::string(component) + ")";
    return out;
}

// The object's own attributes that differ from a new object's, in the format's order.
struct ObjectState {
    // Both fromDocument and fromScene fill this by position in a brace list. The four vectors
    // share a type, so a field moved here without changing both lists would swap values without a
    // compile error.
    std::string visual;
    bool active;
    Vec3 position, rotation, scale, bounds;
    int layer;
    bool reuse;
};

std::vector<std::pair<std::string, std::string>> objectAttributes(const ObjectState& s) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!s.visual.empty())
        out.emplace_back("visual", s.visual);
    if (!s.active)
        out.emplace_back("active", "false");
    if (s.position != Vec3{})
        out.emplace_back("position", LayoutValue<Vec3>::format(s.position));
    if (s.rotation != Vec3{})
        out.emplace_back("rotation", LayoutValue<Vec3>::format(s.rotation));
    // Scale and bounds start at one, unlike position and rotation, so a scale of 0 0 0 is a
    // difference and gets printed.
    if (s.scale != Vec3{1, 1, 1})
        out.emplace_back("scale", LayoutValue<Vec3>::format(s.scale));
    if (s.bounds != Vec3{1, 1, 1})
        out.emplace_back("bounds", LayoutValue<Vec3>::format(s.bounds));
    if (s.layer != 0)
        out.emplace_back("layer", std::to_string(s.layer));
    if (s.reuse)
        out.emplace_back("reuse", "true");
    return out;
}

// ---- from a document ----

ListedComponent fromDocument(const LayoutDocument::Component& c) {
    ListedComponent out;
    out.type = c.type->name;
    // Walks the type's properties and not the file's, so the order in which a file gives them has
    // no effect and matches the order fromScene produces.
    for (const LayoutProperty& p : c.type->properties) {
        auto it = std::find_if(c.properties.begin(), c.properties.end(),
                               [&](const LayoutDocument::Property& given) { return given.name == p.name; });
        if (it == c.properties.end())
            continue;
        // Compared after conversion to canonical text: a float written as 1.0 becomes 1 and is
        // left out if the default is 1, just as it is when read from the scene. A malformed value
        // makes canonical throw.
        std::string text = p.canonical(it->value);
        if (text != p.defaultText)
            out.properties.emplace_back(p.name, std::move(text));
    }
    // Slots in the type's order, array elements by index, as the tree is read back.
    std::vector<const LayoutDocument::Wire*> wires;
    for (const auto& w : c.wires)
        wires.push_back(&w);
    // Sorts by slot position first, then by index, with a missing index counting as 0. For slots A
    // and B, the wires B, A[1], A[0] come out as A[0], A[1], B. Equal ranks keep the file's order
    // through the stable sort.
    auto rank = [&](const LayoutDocument::Wire* w) {
        const auto slot = std::find_if(c.type->wires.begin(), c.type->wires.end(),
                                       [&](const LayoutWireSlot& s) { return s.name == w->field; });
        return std::make_pair(slot - c.type->wires.begin(), w->index.value_or(0));
    };
    std::stable_sort(wires.begin(), wires.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
    for (const auto* w : wires) {
        // The lookup is dereferenced without a check, so each wire's field must name a slot of the
        // type before a document is listed.
        const LayoutWireSlot& slot = *c.type->wire(w->field);
        out.wires.push_back(
            wireText(w->field, w->index, w->object, w->component.empty() ? slot.targetType : w->component));
    }
    return out;
}

// Layers of the file's objects by name, for the objects an <under> puts below one of them.
using Layers = std::map<std::string, int, std::less<>>;

// Works from parent to child, since an object without a layer of its own takes its parent's. Below
// a parent on layer 5 such a child lists layer="5", because the scene side prints the layer an
// object really has. Each layer is recorded by name for later groups, and a repeated name keeps
// the last one.
ListedObject fromDocument(const LayoutDocument::Object& o, int parentLayer, Layers& layers) {
    ListedObject out;
    out.name = o.name;
    const int layer = o.layer.value_or(parentLayer);
    layers.insert_or_assign(o.name, layer);
    out.attributes =
        objectAttributes({o.visual, o.active, o.position, o.rotation, o.scale, o.bounds, layer, o.reuse});
    for (const auto& c : o.components)
        out.components.push_back(fromDocument(c));
    for (const auto& ch : o.children)
        out.children.push_back(fromDocument(ch, layer, layers));
    return out;
}

// ---- from the scene ----

ListedComponent fromScene(const Component& c, const LayoutRegistry& registry) {
    ListedComponent out;
    // The lookup goes by exact class, so a component of an unregistered subclass gets the
    // placeholder line even if its base class is registered.
    const LayoutType* type = registry.typeOf(c);
    if (!type) {
        out.type = "(a component no layout type describes)";
        return out;
    }
    out.type = type->name;
    for (const LayoutProperty& p : type->properties) {
        std::string text = p.read(c);
        if (text != p.defaultText)
            out.properties.emplace_back(p.name, std::move(text));
    }
    for (const LayoutWireSlot& slot : type->wires) {
        // A count of 0 marks a single pointer, which still has to be read once.
        const std::size_t n = slot.count == 0 ? 1 : slot.count;
        for (std::size_t i = 0; i < n; ++i) {
            const auto [object, component] = slot.read(c, i);
            // A slot that points at nothing is left out, as a wire the file never gave would be.
            if (!object)
                continue;
            // The registered name of the component actually pointed at wins over the slot's type,
            // which may only be the name of a base class.
            std::string target = slot.targetType;
            if (component)
                if (const LayoutType* t = registry.typeOf(*component))
                    target = t->name;
            // The index is printed for arrays only, but then even for an array of one, which gives
            // [0].
            out.wires.push_back(wireText(slot.name,
                                         slot.count == 0 ? std::nullopt : std::optional<std::size_t>(i),
                                         object->name(), target));
        }
    }
    return out;
}

// What the tree's listing knows of the load: the objects built from reuse elements, and the
// objects each group placed, which are listed in their group rather than under their parent
// (a later group may add children to an object an earlier one built).
struct LoadFacts {
    // Both lists borrow their pointers, so the objects must stay alive until the listing is done.
    std::vector<const SceneObject*> reusable;
    std::vector<const SceneObject*> placed;
};

// Compares addresses and not names, so two objects with the same name are kept apart.
bool among(const std::vector<const SceneObject*>& list, const SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

ListedObject fromScene(const SceneObject& o, const LayoutRegistry& registry, const LoadFacts& facts) {
    ListedObject out;
    out.name = o.name();
    const bool reuse = among(facts.reusable, &o);
    out.attributes = objectAttributes({o.visual, o.activeSelf(), o.localPosition(), o.localEulerAngles(),
                                       o.localScale(), o.bounds, o.layer(), reuse});
    for (const Component* c : o.components())
        out.components.push_back(fromScene(*c, registry));
    // Only children are tested against the placed list, not the object passed in. That is why a
    // group can list its own objects through this function although they are all in that list.
    for (const SceneObject* ch : o.children())
        if (!among(facts.placed, ch))
            out.children.push_back(fromScene(*ch, registry, facts));
    return out;
}

// ---- printing ----

void print(std::string& out, const ListedObject& o, int depth) {
    // Two spaces per level, with components two further in and wires six. At depth 1 an object
    // starts after 2 spaces, its components after 4 and their wires after 8.
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + nameText(o.name);
    for (const auto& [k, v] : o.attributes)
        out += " " + k + "=" + valueText(v);
    out += "\n";
    for (const auto& c : o.components) {
        out += indent + "  + " + c.type;
        for (const auto& [k, v] : c.properties)
            out += " " + k + "=" + valueText(v);
        out += "\n";
        for (const auto& w : c.wires)
            out += indent + "      " + w + "\n";
    }
    for (const auto& ch : o.children)
        print(out, ch, depth + 1);
}

std::string print(const std::vector<ListedGroup>& groups) {
    std::string out = "layout version " + std::to_string(kLayoutVersion) + "\n";
    for (const auto& g : groups) {
        // Objects placed under a named parent start one level in, below the "under" line.
        int depth = 0;
        if (!g.under.empty()) {
            out += "under " + nameText(g.under) + "\n";
            depth = 1;
        }
        for (const auto& o : g.objects)
            print(out, o, depth);
    }
    return out;
}

} // namespace

std::string listLayout(const LayoutDocument& layout) {
    std::vector<ListedGroup> groups;
    // Shared by all groups, so that a later group can find the layer of an object an earlier one
    // declared. Groups must therefore be visited in file order.
    Layers layers;
    for (const auto& g : layout.groups) {
        ListedGroup& lg = groups.emplace_back();
        lg.under = g.under;
        // Under an object of the scene's own, its layer is not known here; most are on 0.
        const auto parent = layers.find(g.under);
        const int parentLayer = parent == layers.end() ? 0 : parent->second;
        for (const auto& o : g.objects)
            lg.objects.push_back(fromDocument(o, parentLayer, layers));
    }
    return print(groups);
}

std::string listLayout(const LayoutInstance& built, const LayoutRegistry& registry) {
    LoadFacts facts;
    facts.reusable = built.builtReusable;
    // Gathered from all groups before any is listed: the tree of an early group may already
    // contain objects that a later group placed, and they must be skipped there.
    for (const auto& g : built.groups)
        facts.placed.insert(facts.placed.end(), g.objects.begin(), g.objects.end());
    std::vector<ListedGroup> groups;
    for (const auto& g : built.groups) {
        ListedGroup& lg = groups.emplace_back();
        if (g.under)
            lg.under = g.under->name();
        for (const SceneObject* o : g.objects)
            lg.objects.push_back(fromScene(*o, registry, facts));
    }
    return print(groups);
}

std::string listObjectTree(const SceneObject& root, const LayoutRegistry& registry) {
    std::string out;
    // With empty facts no child is skipped and no object is marked reuse, so this gives the whole
    // subtree as it stands, without the version line.
    print(out, fromScene(root, registry, LoadFacts{}), 0);
    return out;
}

} // namespace hs::engine
