/*
 * Turns layout text into values and back, and keeps the table of component types a layout may
 * attach. The parsers throw LayoutValueError with the offending text in the message, and the
 * formatters write a canonical form that the parsers read back. Button handlers make the same
 * round trip: text becomes references, these are wrapped in callables that run console operations,
 * and the references are later recovered from the callables by their type. The registry's insert
 * stores each type once and indexes it by name and by class, and both find functions answer from
 * those indexes.
 */
#include "engine/layout_registry.hpp"

#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "platform/log.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace hs::engine {

namespace layout_detail {

// Returns a view into the caller's text, which must outlive it. Text of nothing but blanks gives
// an empty view.
std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A run of blanks counts as one separator, so no word is ever empty. The words are views into s
// and are valid only as long as its text.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
        const std::size_t start = i;
        while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
        // Trailing blanks leave start at the end of the text, and without this test they would add
        // an empty word.
        if (i > start)
            out.push_back(s.substr(start, i - start));
    }
    return out;
}

void outOfRange(std::string_view text, const LayoutLimits& limits) {
    // Infinity is spelled out here because printf may write it as inf or as infinity. Limits of 0
    // and no upper end read "(0 to inf)".
    auto end = [](double v) {
        if (std::isinf(v))
            return std::string(v < 0 ? "-inf" : "inf");
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return std::string(buf);
    };
    throw LayoutValueError("'" + std::string(text) + "' is out of range (" + end(limits.lo) + " to " +
                           end(limits.hi) + ")");
}

// Uses from_chars, which ignores the locale, so the decimal sign is a point on every machine. It
// also takes no leading plus sign.
float parseFloat(std::string_view text) {
    const std::string_view t = trim(text);
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole trimmed text must be used up, so 1.5x is refused. A well-formed number that is too
    // large, such as 1e99, passes this test to get its own message below.
    if (t.empty() || (ec != std::errc() && ec != std::errc::result_out_of_range) || p != t.data() + t.size())
        throw LayoutValueError("'" + std::string(text) + "' is not a number");
    if (ec == std::errc::result_out_of_range)
        throw LayoutValueError("'" + std::string(text) + "' is out of range");
    // A position or a duration of nan or inf would never come right again.
    if (!std::isfinite(v))
        throw LayoutValueError("'" + std::string(text) + "' is not a finite number");
    return v;
}

std::string formatFloat(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? p : buf);
}

// Exactly N words are required, so a Vec3 given as "1 2" throws instead of filling in a zero.
template <std::size_t N> std::array<float, N> numbers(std::string_view s) {
    const auto w = words(s);
    if (w.size() != N)
        throw LayoutValueError("'" + std::string(s) + "' needs " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = parseFloat(w[i]);
    return out;
}

} // namespace layout_detail

using layout_detail::formatFloat;
using layout_detail::trim;
using layout_detail::words;

// Blanks around the word are allowed, but the case must match: True and 1 both throw.
bool LayoutValue<bool>::parse(std::string_view s) {
    const std::string_view t = trim(s);
    if (t == "true")
        return true;
    if (t == "false")
        return false;
    throw LayoutValueError("'" + std::string(s) + "' is not true or false");
}

platform::Vec2 LayoutValue<platform::Vec2>::parse(std::string_view s) {
    const auto n = layout_detail::numbers<2>(s);
    return {n[0], n[1]};
}

std::string LayoutValue<platform::Vec2>::format(platform::Vec2 v) {
    return formatFloat(v.x) + " " + formatFloat(v.y);
}

platform::Vec3 LayoutValue<platform::Vec3>::parse(std::string_view s) {
    const auto n = layout_detail::numbers<3>(s);
    return {n[0], n[1], n[2]};
}

std::string LayoutValue<platform::Vec3>::format(platform::Vec3 v) {
    return formatFloat(v.x) + " " + formatFloat(v.y) + " " + formatFloat(v.z);
}

namespace {

// Gives -1 for anything that is no hex digit, which the caller must test before combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A channel that is a whole number of 255ths, the way Colour::fromHex makes them.
bool wholeByte(float c, unsigned& byte) {
    // Written as a negated range test so that NaN fails it too. It also keeps the rounded number
    // within 0 to 255.
    if (!(c >= 0.0f && c <= 1.0f))
        return false;
    const long n = std::lround(c * 255.0f);
    byte = static_cast<unsigned>(n);
    // Exact equality works because parse makes its channels by the same division. A channel of 0.5
    // rounds to 128, but 128/255 is not 0.5, so it is not a whole byte.
    return static_cast<float>(n) / 255.0f == c;
}

} // namespace

platform::Colour LayoutValue<platform::Colour>::parse(std::string_view s) {
    const std::string_view t = trim(s);
    if (!t.empty() && t.front() == '#') {
        const std::string_view hex = t.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            throw LayoutValueError("'" + std::string(s) + "' is not a colour (#RRGGBB or #RRGGBBAA)");
        // Alpha starts at 1 and stays there when only six digits are given.
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < hex.size() / 2; ++i) {
            const int hi = hexDigit(hex[2 * i]);
            const int lo = hexDigit(hex[2 * i + 1]);
            if (hi < 0 || lo < 0)
                throw LayoutValueError("'" + std::string(s) + "' is not a colour (#RRGGBB or #RRGGBBAA)");
            // The digits 80 give 8 * 16 + 0 = 128, and so a channel of 128/255, about 0.502.
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    const auto w = words(t);
    if (w.size() != 3 && w.size() != 4)
        throw LayoutValueError("'" + std::string(s) +
                               "' is not a colour (#RRGGBB, #RRGGBBAA or 3 or 4 numbers)");
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < w.size(); ++i) {
        ch[i] = layout_detail::parseFloat(w[i]);
        if (ch[i] < 0.0f || ch[i] > 1.0f)
            throw LayoutValueError("'" + std::string(s) + "': colour channels go from 0 to 1");
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

std::string LayoutValue<platform::Colour>::format(platform::Colour c) {
    unsigned b[4];
    // One channel that is no whole byte sends all four to the number form: 1, 0.5, 0, 1 is written
    // "1 0.5 0 1". The test stops at the first such channel and leaves the later bytes unset, so
    // they may be read only inside this branch.
    if (wholeByte(c.r, b[0]) && wholeByte(c.g, b[1]) && wholeByte(c.b, b[2]) && wholeByte(c.a, b[3])) {
        char buf[16];
        if (b[3] == 255)
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X", b[0], b[1], b[2]);
        else
            std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b[0], b[1], b[2], b[3]);
        return buf;
    }
    return formatFloat(c.r) + " " + formatFloat(c.g) + " " + formatFloat(c.b) + " " + formatFloat(c.a);
}

// Each number sets one bit, so "0 2" gives 1 + 4 = 5 and a repeated number changes nothing. The
// words all and none count only on their own: "all 2" throws.
std::uint32_t LayoutLayerMask::parse(std::string_view s) {
    const std::string_view t = trim(s);
    if (t == "all")
        return 0xFFFFFFFFu;
    if (t == "none")
        return 0;
    const auto w = words(t);
    if (w.empty())
        throw LayoutValueError("'" + std::string(s) + "' names no layers (all, none or layer numbers 0..31)");
    std::uint32_t mask = 0;
    for (std::string_view layer : w) {
        int n = 0;
        // Caught and thrown again only to say which layer numbers are allowed.
        try {
            n = layout_detail::parseInteger<int>(layer);
        } catch (const LayoutValueError&) {
            throw LayoutValueError("'" + std::string(layer) + "' is not a layer number (0..31)");
        }
        // Must come before the shift, which is undefined for a negative count or one of 32 and
        // more.
        if (n < 0 || n > 31)
            throw LayoutValueError("layer " + std::string(layer) + " is out of range (0 to 31)");
        mask |= 1u << n;
    }
    return mask;
}

std::string LayoutLayerMask::format(std::uint32_t mask) {
    // The two named masks are handled first, so that none does not become an empty text, which
    // parse refuses.
    if (mask == 0xFFFFFFFFu)
        return "all";
    if (mask == 0)
        return "none";
    std::string out;
    for (int n = 0; n < 32; ++n)
        if (mask & (1u << n))
            out += (out.empty() ? "" : " ") + std::to_string(n);
    return out;
}

namespace {

bool identifier(std::string_view s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s.front())) || s.front() == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// "Object.Method" (or a deeper dotted path): the way the console names operations.
bool operationName(std::string_view s) {
    // Checks one dotted part per round and needs at least two. Battle.OnClick passes, Battle fails
    // for having one part, and "Battle." fails because its last part is empty.
    std::size_t parts = 0;
    while (true) {
        const auto dot = s.find('.');
        if (!identifier(s.substr(0, dot)))
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            return parts >= 2;
        s.remove_prefix(dot + 1);
    }
}

// A button's handler from a layout: it runs the console operation it names, so that whatever
// a button does can also be done from the console. Kept as its own type so that listings can
// tell it apart from handlers added in code and print its text.
struct LayoutHandlerCall {
    // The scene is borrowed and must outlive every list that holds this callable, while the
    // reference is a copy of its own.
    Scene* scene;
    LayoutHandlerRef ref;

    void operator()() const {
        // The operation is looked up by name at the time of the call, so a wrong name shows only
        // now. A console error is logged with the layout's position and goes no further, but other
        // exceptions pass on to the caller.
        try {
            scene->console().call(ref.operation, ref.args);
        } catch (const ConsoleError& e) {
            platform::log::error(ref.site.where() + ": " + ref.site.object + ": the handler " +
                                 ref.operation + " failed: " + e.what());
        }
    }
};

} // namespace

// The text "A.B 1 2; C.D" gives two references, the first with the arguments 1 and 2. The site of
// each is left empty for the caller to fill in.
std::vector<LayoutHandlerRef> parseLayoutHandlers(std::string_view text) {
    std::vector<LayoutHandlerRef> out;
    // Blank text means no handlers. Without this early return the loop would report it as an empty
    // handler.
    if (trim(text).empty())
        return out;
    std::string_view rest = text;
    while (true) {
        const auto semi = rest.find(';');
        const std::string_view piece = trim(rest.substr(0, semi));
        const auto w = words(piece);
        // This also refuses a trailing semicolon, since the piece after it is empty.
        if (w.empty())
            throw LayoutValueError("'" + std::string(text) + "' has an empty handler between ';'");
        if (!operationName(w.front()))
            throw LayoutValueError("'" + std::string(w.front()) +
                                   "' is not an operation name (Object.Method, as the console calls it)");
        LayoutHandlerRef ref;
        ref.operation = std::string(w.front());
        // Arguments are split at blanks with no quoting, so an argument cannot contain a space or
        // a semicolon.
        for (std::size_t i = 1; i < w.size(); ++i)
            ref.args.emplace_back(w[i]);
        out.push_back(std::move(ref));
        if (semi == std::string_view::npos)
            break;
        rest.remove_prefix(semi + 1);
    }
    return out;
}

// Writes one space before each argument and "; " between handlers, so "A.B  1;C.D" becomes "A.B 1;
// C.D" once parsed and formatted.
std::string formatLayoutHandlers(const std::vector<LayoutHandlerRef>& handlers) {
    std::string out;
    for (const auto& h : handlers) {
        if (!out.empty())
            out += "; ";
        out += h.operation;
        for (const auto& a : h.args)
            out += " " + a;
    }
    return out;
}

void addLayoutHandlers(std::vector<std::function<void()>>& list, Scene& scene,
                       const std::vector<LayoutHandlerRef>& handlers) {
    // Appends, so handlers already in the list stay and run before these when the list is run in
    // order. The callable must go in directly and not inside a lambda, or layoutHandlersIn could
    // not recognise it.
    for (const auto& h : handlers)
        list.emplace_back(LayoutHandlerCall{&scene, h});
}

std::vector<LayoutHandlerRef> layoutHandlersIn(const std::vector<std::function<void()>>& list) {
    std::vector<LayoutHandlerRef> out;
    for (const auto& f : list)
        if (const auto* h = f.target<LayoutHandlerCall>())
            out.push_back(h->ref);
    return out;
}

// The view points into args and is valid only while they are unchanged. If a name is given twice,
// the first value is returned.
std::optional<std::string_view> layoutArg(const LayoutArgs& args, std::string_view name) {
    for (const auto& [n, v] : args)
        if (n == name)
            return std::string_view(v);
    return std::nullopt;
}

// The pointer leads into the type's vector, so it may dangle once another property is added. Take
// it only after the type is fully declared.
const LayoutProperty* LayoutType::property(std::string_view n) const {
    for (const auto& p : properties)
        if (p.name == n)
            return &p;
    return nullptr;
}

const LayoutWireSlot* LayoutType::wire(std::string_view n) const {
    for (const auto& w : wires)
        if (w.name == n)
            return &w;
    return nullptr;
}

LayoutType& LayoutRegistry::insert(std::string name, std::type_index type,
                                   std::function<Component&(SceneObject&, const LayoutArgs&)> factory) {
    // Both keys are checked before anything is stored, so a refused registration leaves the
    // registry as it was. A class may have only one name, because typeOf must find a single answer
    // for a component.
    if (m_byName.count(name) || m_byType.count(type))
        throw std::logic_error("layout type " + name + " is registered twice");
    auto t = std::make_unique<LayoutType>();
    t->name = std::move(name);
    t->type = type;
    t->create = std::move(factory);
    // Taken before the unique_ptr is moved. The type itself stays at its heap address while
    // m_types grows, which keeps this reference and the pointers in both maps valid.
    LayoutType& ref = *t;
    m_byName.emplace(ref.name, &ref);
    m_byType.emplace(type, &ref);
    m_types.push_back(std::move(t));
    return ref;
}

const LayoutType* LayoutRegistry::find(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string
    // first.
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

// Matches the exact class only and never falls back to a base class.
const LayoutType* LayoutRegistry::find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

} // namespace hs::engine
