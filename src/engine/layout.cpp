/*
 * Turns an XML layout into scene objects in two stages. Parser checks the text against the
 * registry and yields a LayoutDocument without touching the scene; Builder then creates the
 * objects and components, and connects the wires once all of them exist. loadLayout fetches the
 * text from the scene's assets and runs both stages. Errors in the text or the build surface as
 * LayoutError with the file and, where known, the line; a build that fails first destroys the
 * top-level objects it made. The document keeps pointers to the registry's types, so one registry
 * has to serve both stages and outlive the document.
 */
#include "engine/layout.hpp"

#include "engine/scene.hpp"
#include "platform/text_assets.hpp"

#include <algorithm>
#include <pugixml.hpp>
#include <set>

namespace hs::engine {

namespace {

std::string describeError(const std::string& file, int line, const std::string& what) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

// Deeper trees than this are a mistake in the file, and would only cost stack.
constexpr int kMaxDepth = 64;
// A screen's layout is a few kilobytes; a file this big is not one.
constexpr std::size_t kMaxLayoutBytes = 4u << 20;

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Why a name cannot be an object's, or nothing when it can.
std::optional<std::string> badName(std::string_view name) {
    // Tested first, because front() and back() below need at least one character.
    if (name.empty())
        return "an object name cannot be empty";
    if (name.find('/') != std::string_view::npos)
        return "object name " + quoted(name) + " has a '/' (paths are made of names)";
    if (name.front() == ' ' || name.back() == ' ')
        return "object name " + quoted(name) + " starts or ends with a space";
    // The cast matters where char is signed: bytes of a UTF-8 sequence would be negative there and
    // count as below 0x20.
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "object name " + quoted(name) + " has a control character";
    return std::nullopt;
}

// Good for one run(), since parsing in place changes m_buffer. Everything the text and the
// registry can decide is refused here, before an object exists; what depends on the scene is left
// to Builder.
class Parser {
public:
    Parser(std::string_view text, std::string file, const LayoutRegistry& registry)
        : m_file(std::move(file)), m_registry(registry), m_buffer(text.begin(), text.end()) {
        // Collected before the parse, which may rewrite the buffer. The offsets come out in
        // ascending order, as the binary search in lineOf needs.
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n')
                m_newlines.push_back(i);
    }

    LayoutDocument run() {
        if (m_buffer.size() > kMaxLayoutBytes)
            fail(1, "the file is larger than " + std::to_string(kMaxLayoutBytes >> 20) + " MiB");
        // Parsed in place, so that names point into the text and tell their lines.
        m_buffer.push_back('\0');
        pugi::xml_document xml;
        // The terminator is pushed before this call and not counted in the size. Nothing may grow
        // m_buffer afterwards: a reallocation would leave the nodes' names and values dangling.
        const pugi::xml_parse_result result = xml.load_buffer_inplace(
            m_buffer.data(), m_buffer.size() - 1, pugi::parse_default, pugi::encoding_utf8);
        if (!result)
            fail(lineOf(result.offset), std::string("malformed XML: ") + result.description());

        LayoutDocument doc;
        doc.file = m_file;
        pugi::xml_node root;
        for (pugi::xml_node n : xml.children()) {
            if (n.type() != pugi::node_element) {
                noText(n, "the file");
                continue;
            }
            if (root)
                fail(lineOf(n), "a second top-level element <" + std::string(n.name()) +
                                    "> (a file holds one <layout>)");
            root = n;
        }
        // root is set by now, because pugixml reports a document without any element as a parse
        // error.
        if (std::string_view(root.name()) != "layout")
            fail(lineOf(root), "the top-level element is <" + std::string(root.name()) + ">, not <layout>");
        readVersion(root, doc);

        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) {
                noText(n, "<layout>");
                continue;
            }
            const std::string_view name = n.name();
            if (name == "object") {
                // Neighbouring top-level objects share a group without a parent, and an <under>
                // ends it. Objects A and B, an <under>, then object C give three groups, so the
                // written order is kept for the build. readUnder refuses an empty name, so an
                // empty `under` marks only the parentless kind.
                if (doc.groups.empty() || !doc.groups.back().under.empty()) {
                    doc.groups.emplace_back();
                    doc.groups.back().line = lineOf(n);
                }
                doc.groups.back().objects.push_back(readObject(n, 1));
            } else if (name == "under") {
                doc.groups.push_back(readUnder(n));
            } else {
                fail(lineOf(n), "unknown element <" + std::string(name) +
                                    "> in <layout> (it holds <object> and <under>)");
            }
        }
        return doc;
    }

private:
    [[noreturn]] void fail(int line, const std::string& what) const { throw LayoutError(m_file, line, what); }

    int lineOf(std::ptrdiff_t offset) const {
        if (offset < 0)
            return 0;
        return static_cast<int>(
                   std::lower_bound(m_newlines.begin(), m_newlines.end(), static_cast<std::size_t>(offset)) -
                   m_newlines.begin()) +
               1;
    }
    int lineOf(pugi::xml_node n) const { return lineOf(n.offset_debug()); }
    int lineOf(pugi::xml_node n, pugi::xml_attribute a) const {
        // An attribute has no offset of its own in pugixml, so its line comes from where its name
        // points in the buffer. A name stored elsewhere falls back to the element's line.
        const char* p = a.name();
        if (p >= m_buffer.data() && p < m_buffer.data() + m_buffer.size())
            return lineOf(p - m_buffer.data());
        return lineOf(n);
    }

    // Called for every node that is not an element; throws for text and CDATA and lets other kinds
    // pass. Indentation does not get here, as the default parse drops text made only of white
    // space.
    void noText(pugi::xml_node n, const std::string& where) const {
        if (n.type() != pugi::node_pcdata && n.type() != pugi::node_cdata)
            return;
        // The start of the text, cut between UTF-8 sequences.
        std::string_view text = layout_detail::trim(n.value());
        if (text.size() > 40) {
            // A byte of the form 10xxxxxx continues a character. If a two-byte character sits at
            // bytes 39 and 40, byte 40 is such a byte, the cut moves to 39 and the whole character
            // is left out.
            std::size_t cut = 40;
            while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
                --cut;
            text = text.substr(0, cut);
        }
        fail(lineOf(n), "text is not allowed in " + where + " (\"" + std::string(text) + "\")");
    }

    // Every attribute once, each one the element knows.
    template <class F>
    void attributes(pugi::xml_node n, const std::string& element,
                    std::initializer_list<std::string_view> known, F&& take) const {
        // The views point into the parsed buffer, which outlives this set. pugixml itself accepts
        // a repeated attribute, so the check has to be made here.
        std::set<std::string_view> seen;
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view name = a.name();
            const int line = lineOf(n, a);
            if (!seen.insert(name).second)
                fail(line, element + " has the attribute " + std::string(name) + " twice");
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                std::string list;
                for (std::string_view k : known)
                    list += (list.empty() ? "" : ", ") + std::string(k);
                fail(line,
                     "unknown attribute " + std::string(name) + " of " + element + " (it has " + list + ")");
            }
            // `take` may throw LayoutValueError without knowing the place, which is added here. A
            // LayoutError thrown inside it already has one and passes through. As unknown names
            // were refused above, the callers' last else can only mean the one known name left.
            try {
                take(name, std::string_view(a.value()), line);
            } catch (const LayoutValueError& e) {
                fail(line, element + " " + std::string(name) + ": " + e.what());
            }
        }
    }

    void readVersion(pugi::xml_node root, LayoutDocument& doc) const {
        // Kept apart from the number, so that a missing version and an unsupported one get
        // different messages.
        bool given = false;
        attributes(root, "<layout>", {"version"}, [&](std::string_view, std::string_view v, int line) {
            doc.version = LayoutValue<int>::parse(v);
            given = true;
            if (doc.version != kLayoutVersion)
                fail(line, "layout version " + std::to_string(doc.version) + " is not one this game reads (" +
                               std::to_string(kLayoutVersion) + ")");
        });
        if (!given)
            fail(lineOf(root),
                 "<layout> needs a version (version=\"" + std::to_string(kLayoutVersion) + "\")");
    }

    // The parent is only a name at this stage; Builder looks it up when it reaches the group. An
    // <under> without objects is accepted, and its parent still has to exist.
    LayoutDocument::Group readUnder(pugi::xml_node n) {
        LayoutDocument::Group g;
        g.line = lineOf(n);
        attributes(n, "<under>", {"object"}, [&](std::string_view, std::string_view v, int) { g.under = v; });
        if (g.under.empty())
            fail(g.line, "<under> needs the object the objects go under (object=\"NAME\")");
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) {
                noText(c, "<under>");
                continue;
            }
            if (std::string_view(c.name()) != "object")
                fail(lineOf(c),
                     "unknown element <" + std::string(c.name()) + "> in <under> (it holds <object>)");
            g.objects.push_back(readObject(c, 1));
        }
        return g;
    }

    // Reads an object with everything below it. Top-level objects and those directly in an <under>
    // start at depth 1, so level 64 is still read and level 65 fails before its attributes are
    // looked at.
    LayoutDocument::Object readObject(pugi::xml_node n, int depth) {
        LayoutDocument::Object o;
        o.line = lineOf(n);
        if (depth > kMaxDepth)
            fail(o.line, "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        bool named = false;
        attributes(n, "<object>",
                   {"name", "visual", "active", "position", "rotation", "scale", "bounds", "layer", "reuse"},
                   [&](std::string_view a, std::string_view v, int) {
                       if (a == "name") {
                           o.name = v;
                           named = true;
                       } else if (a == "visual") {
                           o.visual = v;
                       } else if (a == "active") {
                           o.active = LayoutValue<bool>::parse(v);
                       } else if (a == "position") {
                           o.position = LayoutValue<Vec3>::parse(v);
                       } else if (a == "rotation") {
                           o.rotation = LayoutValue<Vec3>::parse(v);
                       } else if (a == "scale") {
                           o.scale = LayoutValue<Vec3>::parse(v);
                       } else if (a == "bounds") {
                           o.bounds = LayoutValue<Vec3>::parse(v);
                       } else if (a == "layer") {
                           const int layer = LayoutValue<int>::parse(v);
                           // The parse accepts any int; the limits keep the layer within 0 to 31.
                           // An object without the attribute leaves o.layer unset, which Builder
                           // takes as "do not set one".
                           layout_detail::checkLimits(layer, v, LayoutLimits{0, 31});
                           o.layer = layer;
                       } else {
                           o.reuse = LayoutValue<bool>::parse(v);
                       }
                   });
        if (!named)
            fail(o.line, "<object> needs a name");
        if (auto why = badName(o.name))
            fail(o.line, *why);
        // m_names spans the whole file, not just the siblings, because wires and <under> find
        // objects by bare name. The name goes in before the children are read, so a child cannot
        // repeat its parent's.
        if (auto [it, fresh] = m_names.emplace(o.name, o.line); !fresh)
            fail(o.line, "duplicate object name " + quoted(o.name) + " (first at line " +
                             std::to_string(it->second) + ")");

        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) {
                noText(c, "<object>");
                continue;
            }
            const std::string_view name = c.name();
            if (name == "object") {
                // Children and components live in separate lists, and `order` remembers how they
                // were mixed. The index is the size before the push: component, child, component
                // gives (false, 0), (true, 0), (false, 1).
                o.order.emplace_back(true, o.children.size());
                o.children.push_back(readObject(c, depth + 1));
            } else if (const LayoutType* type = m_registry.find(name)) {
                o.order.emplace_back(false, o.components.size());
                o.components.push_back(readComponent(c, *type));
            } else if (name == "wire") {
                fail(lineOf(c), "<wire> belongs inside the component whose field it sets");
            } else {
                fail(lineOf(c), "unknown component type " + quoted(name));
            }
        }
        // buildObject stops at an object the scene already has, so children written here would be
        // built in one scene and missing in another. Components are allowed, and are skipped in
        // the same case.
        if (o.reuse && !o.children.empty())
            fail(o.line, "reuse object " + quoted(o.name) +
                             " has child objects (the scene's own would not have them)");
        return o;
    }

    // Checks the properties but keeps them as text: they are converted again and applied when the
    // component exists. A repeated, unknown, missing or conflicting one is refused here.
    LayoutDocument::Component readComponent(pugi::xml_node n, const LayoutType& type) const {
        LayoutDocument::Component c;
        c.type = &type;
        c.line = lineOf(n);
        std::set<std::string_view> seen;
        for (pugi::xml_attribute a : n.attributes()) {
            const std::string_view name = a.name();
            const int line = lineOf(n, a);
            if (!seen.insert(name).second)
                fail(line, type.name + " has the property " + std::string(name) + " twice");
            const LayoutProperty* p = type.property(name);
            if (!p)
                fail(line, type.name + " has no property " + quoted(name));
            try {
                // The result is dropped; the call is made for its exception, so a value that does
                // not parse is reported before anything is built.
                p->canonical(a.value());
            } catch (const LayoutValueError& e) {
                fail(line, type.name + " " + std::string(name) + ": " + e.what());
            }
            c.properties.push_back({std::string(name), a.value(), line});
        }
        for (const LayoutProperty& p : type.properties)
            if (p.required && !seen.count(p.name))
                fail(c.line, type.name + " needs " + p.name);
        for (const auto& [a, b] : type.exclusive)
            if (seen.count(a) && seen.count(b))
                fail(c.line, type.name + " takes " + a + " or " + b + ", not both");

        for (pugi::xml_node w : n.children()) {
            if (w.type() != pugi::node_element) {
                noText(w, "<" + type.name + ">");
                continue;
            }
            if (std::string_view(w.name()) != "wire")
                fail(lineOf(w),
                     "<" + std::string(w.name()) + "> inside " + type.name + " (a component holds <wire>s)");
            // The wires read so far go along so that readWire can refuse a second one for the same
            // slot.
            c.wires.push_back(readWire(w, type, c.wires));
        }
        return c;
    }

    // Resolves the field against the type's slots, while the target object stays a name: it may
    // come later in the file or belong to the scene. Only connect() can tell whether it exists.
    LayoutDocument::Wire readWire(pugi::xml_node n, const LayoutType& type,
                                  const std::vector<LayoutDocument::Wire>& before) const {
        LayoutDocument::Wire w;
        w.line = lineOf(n);
        std::string field;
        attributes(n, "<wire>", {"field", "object", "component"},
                   [&](std::string_view a, std::string_view v, int) {
                       if (a == "field")
                           field = v;
                       else if (a == "object")
                           w.object = v;
                       else
                           w.component = v;
                   });
        if (field.empty())
            fail(w.line, "<wire> needs the field it sets (field=\"m_Name\")");
        if (w.object.empty())
            fail(w.line, "<wire> needs the object it points at (object=\"NAME\")");
        if (auto why = badName(w.object))
            fail(w.line, *why);

        std::string_view slotName = field;
        if (const auto open = field.find('['); open != std::string::npos) {
            // Besides the form, this guarantees that a ']' follows the '[', so the length computed
            // below cannot wrap under zero.
            if (field.back() != ']')
                fail(w.line, "wire field " + quoted(field) + " is not NAME or NAME[index]");
            slotName = std::string_view(field).substr(0, open);
            // For "m_Slots[2]" the bracket is at 7 and the size is 10, so one character is taken
            // from position 8: "2".
            const std::string_view index = std::string_view(field).substr(open + 1, field.size() - open - 2);
            try {
                const int i = LayoutValue<int>::parse(index);
                // Thrown as a value error so that the handler below words it like an index that
                // does not parse. It must come before the cast, which would turn -1 into a huge
                // index.
                if (i < 0)
                    throw LayoutValueError("'" + std::string(index) + "' is below 0");
                w.index = static_cast<std::size_t>(i);
            } catch (const LayoutValueError& e) {
                fail(w.line, "wire field " + quoted(field) + ": " + e.what());
            }
        }
        const LayoutWireSlot* slot = type.wire(slotName);
        if (!slot)
            fail(w.line, type.name + " has no wire slot " + quoted(slotName));
        w.field = slotName;
        // A slot count of 0 stands for a single pointer, anything above for an array. The two
        // checks make sure an index is given exactly when the slot is an array, and the next one
        // bounds it: with a count of 3, indices 0 to 2 pass.
        if (slot->count == 0 && w.index)
            fail(w.line, type.name + "." + w.field + " is one pointer, not an array");
        if (slot->count > 0 && !w.index)
            fail(w.line, type.name + "." + w.field + " is an array of " + std::to_string(slot->count) +
                             ": wire " + w.field + "[i]");
        if (w.index && *w.index >= slot->count)
            fail(w.line, "wire field " + quoted(field) + ": " + type.name + "." + w.field + " has " +
                             std::to_string(slot->count) + " elements");
        if (slot->namesComponent && w.component.empty())
            fail(w.line, type.name + "." + w.field + " points at a " + slot->targetType +
                             ": name the component it means (component=\"TYPE\")");
        if (!w.component.empty()) {
            if (slot->targetType.empty())
                fail(w.line, type.name + "." + w.field + " points at an object, not at a component");
            // connect() uses the result of the same lookup without testing it, and relies on this
            // check.
            if (!m_registry.find(w.component))
                fail(w.line, "unknown component type " + quoted(w.component));
        }
        // Both the slot and the index have to match, so m_Slots[0] and m_Slots[1] may stand side
        // by side in one component.
        for (const auto& b : before)
            if (b.field == w.field && b.index == w.index)
                fail(w.line, "wire field " + quoted(field) + " is set twice (first at line " +
                                 std::to_string(b.line) + ")");
        return w;
    }

    std::string m_file;
    const LayoutRegistry& m_registry;
    std::vector<char> m_buffer;
    // Offsets of the newlines in the text as it was given, ascending.
    std::vector<std::size_t> m_newlines;
    // Each object name of the file with the line it was first used on.
    std::map<std::string, int, std::less<>> m_names;
};

// Builds one document into the scene, once: run() gives its result away. The document, registry
// and options are held by reference and must live until run() returns.
class Builder {
public:
    Builder(Scene& scene, const LayoutDocument& doc, const LayoutRegistry& registry,
            const LayoutOptions& options)
        : m_scene(scene), m_doc(doc), m_registry(registry), m_options(options) {
        m_out.file = doc.file;
    }

    LayoutInstance run() {
        try {
            for (const auto& g : m_doc.groups) {
                // m_line follows the entry being worked on, because an exception from engine code
                // has no line of its own and is reported at this one.
                m_line = g.line;
                SceneObject* under = nullptr;
                if (!g.under.empty()) {
                    // Groups are built in written order, so an <under> may name an object of an
                    // earlier group or of the scene, but not one that only comes later in the
                    // file.
                    under = lookup(g.under);
                    if (!under)
                        fail("there is no object " + quoted(g.under) + " to put objects under");
                }
                LayoutInstance::Group& built = m_out.groups.emplace_back();
                built.under = under;
                for (const auto& o : g.objects)
                    if (SceneObject* made = buildObject(o, under, true))
                        built.objects.push_back(made);
            }
            // Left until every group is built, so a wire may point forward in the file, or at a
            // component of its own object that is written further down.
            for (const auto& p : m_wires)
                connect(p);
        } catch (const LayoutError&) {
            // This handler has to stand before the general one: LayoutError is a std::exception
            // too, and would be wrapped a second time with its place repeated in the text.
            undo();
            throw;
        } catch (const std::exception& e) {
            undo();
            throw LayoutError(m_doc.file, m_line, e.what());
        }
        // m_out is a member, so a plain return would copy it.
        return std::move(m_out);
    }

private:
    // A wire waiting for the second pass. `wire` points into the document and `type` into the
    // registry, neither of which changes during the build.
    struct PendingWire {
        Component* owner;
        const LayoutType* type;
        const LayoutDocument::Wire* wire;
    };

    [[noreturn]] void fail(const std::string& what) const { throw LayoutError(m_doc.file, m_line, what); }

    // This layout's objects first, then the scene's.
    SceneObject* lookup(std::string_view name) const {
        if (SceneObject* o = m_out.find(name))
            return o;
        return m_scene.findObject(name);
    }

    // Returns nullptr when a reuse entry finds its object in the scene. That object then stays out
    // of the group's list and out of m_made, so undo() leaves it alone.
    SceneObject* buildObject(const LayoutDocument::Object& e, SceneObject* parent, bool topLevel) {
        m_line = e.line;
        if (e.reuse)
            if (SceneObject* existing = m_scene.findObject(e.name)) {
                // Entered under its name all the same, so that wires, <under> and get() reach it.
                // Its attributes, components and their wires in the file are passed over.
                m_out.objects.insert_or_assign(e.name, existing);
                return nullptr;
            }
        SceneObject& o = m_scene.createObject(e.name, parent);
        // Nested objects are not recorded, as they hang under one that is.
        if (topLevel)
            m_made.push_back(&o);
        m_out.objects.insert_or_assign(e.name, &o);
        // Reached by a reuse entry only when the scene had no such object; the caller can tell
        // from this list which ones are new.
        if (e.reuse)
            m_out.builtReusable.push_back(&o);
        o.visual = e.visual;
        o.setActive(e.active);
        o.setLocalPosition(e.position);
        o.setLocalEulerAngles(e.rotation);
        o.setLocalScale(e.scale);
        o.bounds = e.bounds;
        if (e.layer)
            o.setLayer(*e.layer);
        // Written order is creation order: it decides the set-up order of the components.
        for (const auto& [isChild, i] : e.order) {
            if (isChild)
                buildObject(e.children[i], &o, false);
            else
                buildComponent(e.components[i], o);
            // The child or component has moved m_line to its own lines; this brings it back to the
            // object.
            m_line = e.line;
        }
        return &o;
    }

    // Every property is used twice: create() receives them all as arguments, then each is applied
    // to the finished component in written order. The parser has checked the names, so property()
    // finds each one.
    void buildComponent(const LayoutDocument::Component& c, SceneObject& o) {
        m_line = c.line;
        LayoutArgs args;
        for (const auto& p : c.properties)
            args.emplace_back(p.name, p.value);
        Component& made = c.type->create(o, args);
        LayoutSite site{m_doc.file, c.line, o.path(), &m_options};
        for (const auto& p : c.properties) {
            m_line = p.line;
            // Both lines move along, so a failure here names the property's line and not the
            // component's, and apply() is given the same place.
            site.line = p.line;
            try {
                c.type->property(p.name)->apply(made, p.value, site);
            } catch (const LayoutValueError& e) {
                fail(c.type->name + " " + p.name + ": " + e.what());
            }
        }
        for (const auto& w : c.wires)
            m_wires.push_back({&made, c.type, &w});
    }

    void connect(const PendingWire& p) {
        const LayoutDocument::Wire& w = *p.wire;
        // The build has ended on some later entry, so the line is set back to this wire before
        // anything can fail.
        m_line = w.line;
        const std::string field =
            p.type->name + "." + w.field + (w.index ? "[" + std::to_string(*w.index) + "]" : std::string());
        SceneObject* target = lookup(w.object);
        if (!target)
            fail(field + ": there is no object " + quoted(w.object));
        Component* chosen = nullptr;
        if (!w.component.empty()) {
            const LayoutType* type = m_registry.find(w.component);
            // Compares the exact dynamic type: a component of a derived class does not answer to
            // its base's name. If the object has several of the type, the first is taken.
            for (Component* c : target->components())
                if (std::type_index(typeid(*c)) == type->type) {
                    chosen = c;
                    break;
                }
            if (!chosen)
                fail(field + ": object " + quoted(w.object) + " has no " + w.component);
        }
        const LayoutWireSlot& slot = *p.type->wire(w.field);
        // Without a named component `chosen` is null and the slot has only the object to go by; a
        // single pointer gets index 0. False means the target does not fit, and the message
        // depends on whether a component was named.
        if (!slot.set(*p.owner, w.index.value_or(0), *target, chosen)) {
            if (chosen)
                fail(field + ": the " + w.component + " of " + quoted(w.object) + " is not a " +
                     slot.targetType);
            fail(field + ": object " + quoted(w.object) + " has no " + slot.targetType);
        }
    }

    // Newest first, because a later group may have put its objects under one from an earlier
    // group; those go before their parent does.
    void undo() {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            m_scene.Destroy(*it);
    }

    Scene& m_scene;
    const LayoutDocument& m_doc;
    const LayoutRegistry& m_registry;
    const LayoutOptions& m_options;
    LayoutInstance m_out;
    std::vector<SceneObject*> m_made;
    std::vector<PendingWire> m_wires;
    int m_line = 0;
};

// Goes through an object and all its descendants as they are now. Components of unregistered types
// and properties without a `handlers` function have nothing to check and are skipped.
void collectHandlers(const SceneObject& o, const LayoutRegistry& registry, std::vector<std::string>& out) {
    for (const Component* c : o.components()) {
        const LayoutType* type = registry.typeOf(*c);
        if (!type)
            continue;
        for (const LayoutProperty& p : type->properties) {
            if (!p.handlers)
                continue;
            for (const LayoutHandlerRef& h : p.handlers(*c))
                if (!o.scene().console().hasOperation(h.operation))
                    out.push_back(h.site.where() + ": " + h.site.object + ": " + p.name + " names " +
                                  h.operation + ", which the scene has no operation for");
        }
    }
    for (const SceneObject* ch : o.children())
        collectHandlers(*ch, registry, out);
}

} // namespace

// The base is initialised before the members, so describeError reads file_ before it is moved
// from. `reason` keeps the message without file and line.
LayoutError::LayoutError(std::string file_, int line_, const std::string& what)
    : std::runtime_error(describeError(file_, line_, what)), file(std::move(file_)), line(line_),
      reason(what) {}

// Finds nested and reused objects as well, since buildObject enters every one by its name; nullptr
// when the name is not in the layout.
SceneObject* LayoutInstance::find(std::string_view name) const {
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second;
}

SceneObject& LayoutInstance::get(std::string_view name) const {
    if (SceneObject* o = find(name))
        return *o;
    throw LayoutError(file, 0, "the layout has no object " + quoted(name));
}

// Starts from the groups' top-level objects, so reused objects that the scene already had are not
// checked. An empty result means every handler found names an operation the scene has at the time
// of the call.
std::vector<std::string> LayoutInstance::missingHandlers(const LayoutRegistry& registry) const {
    std::vector<std::string> out;
    for (const auto& g : groups)
        for (const SceneObject* o : g.objects)
            collectHandlers(*o, registry, out);
    return out;
}

LayoutDocument parseLayout(std::string_view text, std::string file, const LayoutRegistry& registry) {
    return Parser(text, std::move(file), registry).run();
}

LayoutInstance buildLayout(Scene& scene, const LayoutDocument& layout, const LayoutRegistry& registry,
                           const LayoutOptions& options) {
    return Builder(scene, layout, registry, options).run();
}

// The name is checked before it reaches the assets. Until describe() has supplied the file's name
// for messages, errors carry the requested name instead.
LayoutInstance loadLayout(Scene& scene, std::string_view name, const LayoutRegistry& registry,
                          const LayoutOptions& options) {
    if (!platform::isSafeAssetName(name))
        throw LayoutError(std::string(name), 0,
                          "a layout is named by a plain relative path (\"layouts/NAME.xml\")");
    const platform::TextAssets* assets = scene.services().assets;
    if (!assets)
        throw LayoutError(std::string(name), 0, "the scene has no text assets to load layouts from");
    const std::string file = assets->describe(name);
    const std::optional<std::string> text = assets->load(name);
    if (!text)
        throw LayoutError(file, 0, "there is no such layout");
    // The document lives only for this call, which is enough: the pointers into it are held by the
    // Builder and end with it.
    const LayoutDocument doc = parseLayout(*text, file, registry);
    return buildLayout(scene, doc, registry, options);
}

} // namespace hs::engine
