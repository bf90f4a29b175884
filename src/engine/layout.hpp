#pragma once
// Layout files: the object tree of a screen as data. A layout lives under assets/layouts/
// and is loaded through the scene's TextAssets by its plain relative name
// ("layouts/battle_hud.xml") while the scene is being built, never during a frame.
//
// FORMAT, version 1 (XML, UTF-8):
//
//   <layout version="1">
//     <object name="BGController">                    a new root object of the scene
//       <Background>                                 a component, by its registered type name
//         <wire field="m_Fade" object="sprFade"/>    a pointer field of it, aimed at an object
//       </Background>
//     </object>
//     <under object="MainUI">                        objects placed under an existing object
//       <object name="sprFade" position="0 430 0">
//         <Sprite size="1080 860" spriteName="GUI_fade_black" colour="#000000" depth="-10"/>
//       </object>
//     </under>
//   </layout>
//
// <layout> has one attribute, version (required; this engine reads 1). Its children, in
// order, are <object> (a root of the scene) and <under object="NAME">, whose <object>
// children go under NAME: an object this layout built earlier, or else the scene's first
// object of that name (the UI root is "UIRoot").
//
// <object> attributes: name (required, unique within the file, without '/'), visual (what a
// renderer draws, default none), active (default true), position, rotation (Euler degrees)
// and scale (local, "x y z"; defaults 0 0 0, 0 0 0, 1 1 1), bounds (default 1 1 1), layer
// (0..31, default the parent's) and reuse (default false). A reuse object stands in for one
// the scene may have already: when the scene has an object of that name, that object is
// used (wires aim at it) and the element builds nothing; a reuse object has no child
// objects. The children of an <object> are child objects and components, made in the order
// they are written, which is the order their components are set up and updated in.
//
// A component element is named by its registered type (engine/layout_registry.hpp); its
// attributes are the type's properties, "enabled" on every type. It may hold wires:
//   <wire field="m_SkillIcons[2]" object="sprSkillIcon2" component="Sprite"/>
// field is a wire slot of the type (NAME[i] for an array slot); object is the object aimed
// at; the pointer is the object itself, or its component of the slot's type (or of the
// type named by component, which a slot of a base type needs). Wires are resolved once the
// whole layout is built, so they may point forward: to this layout's objects first, then
// to the scene's.
//
// Values: numbers are decimal and finite ("12", "-0.5", "1e3"); vectors are numbers
// separated by spaces ("0 430 0"); colours "#RRGGBB", "#RRGGBBAA" or "r g b [a]" in 0..1;
// flags true or false; choices by name ("Left", "EaseOut"); camera layers "all", "none" or
// numbers ("0 1"); button handlers name console operations with their arguments, several
// separated by ';' (onClick="Battle.OnClickOfflineReward"), so that everything a button does
// is a console command too. A handler whose operation the scene lacks is logged, naming the
// file and line, when it is clicked; missingHandlers() checks a built layout at once, and the
// game scene does so for all of its layouts at set-up. A label gives its text or a textId,
// whose text comes from the load's text source.
//
// A layout is refused with a LayoutError naming the file and line for: malformed XML, an
// element or attribute it does not know, an unknown component type or property, a bad
// number (junk, not finite, out of the property's range), a duplicate object name, a
// missing required attribute, and, when it is built, a wire or <under> naming an object
// that does not exist or lacks the component wanted. A refused layout leaves nothing
// behind: the objects it had made are destroyed.
//
// LISTING (listLayout): the tree as indented text, for checking a screen without a window.
// One line per object ("name attr=value ..."), under it one line per component
// ("+ Type property=value ...", values that differ from a new component's) and one per wire
// ("m_Fade -> sprFade (Sprite)"), then the child objects; the objects an <under> places
// are listed under its "under NAME" line. The listing of a file and the listing of the tree
// loaded from it are the same text (objects the scene had for reuse elements aside).

#include "engine/layout_registry.hpp"

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hs::engine {

class Scene;
class SceneObject;

inline constexpr int kLayoutVersion = 1;

// A refused layout: "FILE:LINE: what was wrong".
struct LayoutError : std::runtime_error {
    LayoutError(std::string file, int line, const std::string& what);
    std::string file;
    int line;
    std::string reason;
};

// A parsed and checked layout file.
struct LayoutDocument {
    struct Wire {
        std::string field;
        std::optional<std::size_t> index;
        std::string object;
        std::string component;
        int line = 0;
    };
    struct Property {
        std::string name;
        // As written; it passed its property's check.
        std::string value;
        int line = 0;
    };
    struct Component {
        const LayoutType* type = nullptr;
        // In the file's order.
        std::vector<Property> properties;
        std::vector<Wire> wires;
        int line = 0;
    };
    struct Object {
        std::string name;
        std::string visual;
        bool active = true;
        Vec3 position{};
        Vec3 rotation{};
        Vec3 scale{1, 1, 1};
        Vec3 bounds{1, 1, 1};
        std::optional<int> layer;
        bool reuse = false;
        std::vector<Object> children;
        std::vector<Component> components;
        // The file's order of children and components: (true, i) child i, (false, i) component i.
        std::vector<std::pair<bool, std::size_t>> order;
        int line = 0;
    };
    struct Group {
        // Empty: the objects are roots of the scene.
        std::string under;
        std::vector<Object> objects;
        int line = 0;
    };

    std::string file;
    int version = kLayoutVersion;
    std::vector<Group> groups;
};

// What a load built, for finding its objects and listing them.
struct LayoutInstance {
    struct Group {
        SceneObject* under = nullptr;
        std::vector<SceneObject*> objects;
    };

    std::string file;
    std::vector<Group> groups;
    // Every object of the layout by name: the ones built, and the scene's own ones that
    // reuse objects stood in for.
    std::map<std::string, SceneObject*, std::less<>> objects;
    // Objects built from reuse elements (the scene had none of their name).
    std::vector<const SceneObject*> builtReusable;

    SceneObject* find(std::string_view name) const;
    // As find; a name the layout does not have is an error naming the file.
    SceneObject& get(std::string_view name) const;
    // The T on the layout's object of that name; a missing one is an error naming the file.
    template <class T> T& component(std::string_view name) const {
        if (T* t = get(name).getComponent<T>())
            return *t;
        throw LayoutError(file, 0,
                          "object \"" + std::string(name) + "\" lacks the component the game needs of it");
    }
    // "FILE:LINE: OBJECT: ..." for every button handler of the layout whose console operation
    // the scene does not have (now: call it after the scene's set-up).
    std::vector<std::string> missingHandlers(const LayoutRegistry& registry) const;
};

// Reads a layout's text; file names it in messages. Throws LayoutError.
LayoutDocument parseLayout(std::string_view text, std::string file, const LayoutRegistry& registry);

// Builds a parsed layout into the scene. Throws LayoutError, leaving nothing behind.
LayoutInstance buildLayout(Scene& scene, const LayoutDocument& layout, const LayoutRegistry& registry,
                           const LayoutOptions& options = {});

// Loads the named layout (a plain relative name) from the scene's TextAssets and builds it.
LayoutInstance loadLayout(Scene& scene, std::string_view name, const LayoutRegistry& registry,
                          const LayoutOptions& options = {});

// The listing of a file, of what a load built, and of any object's live subtree.
std::string listLayout(const LayoutDocument& layout);
std::string listLayout(const LayoutInstance& built, const LayoutRegistry& registry);
std::string listObjectTree(const SceneObject& root, const LayoutRegistry& registry);

} // namespace hs::engine
