#pragma once
// The fields and operations controllers expose to the developer console, by dotted path
// ("BalanceController.m_iTowerRank", "data.m_iTransportLevel"). Registering is one line:
//
//     auto c = scene.console().scope("BalanceController");
//     c.field("m_iTowerRank", &m_iTowerRank);
//     c.field("m_ulTreasureValue", &data.m_ulTreasureValue);   // fixed array: get NAME[i]
//     c.property("m_lMoney", [this] { return data.m_lMoney; }, [this](std::uint64_t v) { ... });
//     c.operation("UpgradeWeapon", [this](int level) { return UpgradeWeapon(level); });

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace hs::engine {

// Raised for an unknown path, a wrong argument type, a bad index, a read-only field; the
// message names what was wrong.
struct ConsoleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A value read from a field or returned by an operation.
struct ConsoleValue {
    using Array = std::vector<ConsoleValue>;
    std::variant<std::monostate, std::int64_t, std::uint64_t, float, double, bool, std::string, Array> v;

    bool isVoid() const { return std::holds_alternative<std::monostate>(v); }
};

// The console's printed form: integers in decimal, floats and doubles in their shortest
// round-trip form, bools as true/false, text as it is, arrays as JSON arrays.
std::string formatConsoleValue(const ConsoleValue& value);
// JSON form (text quoted and escaped, bytes that are not UTF-8 as U+FFFD; a non-finite
// number becomes null).
std::string consoleValueJson(const ConsoleValue& value);

// Parsing and printing of each type a field or an argument may have.
template <class T> struct ConsoleType;

namespace console_detail {
[[noreturn]] void badValue(std::string_view text, std::string_view typeName);
[[noreturn]] void outOfRange(std::string_view text, std::string_view typeName, const std::string& low,
                             const std::string& high);
template <class I> I parseInteger(std::string_view text, std::string_view typeName) {
    I v{};
    const char* b = text.data();
    const char* e = b + text.size();
    // One optional '+' (from_chars takes none); "+-5" is not a number.
    if (!text.empty() && text.front() == '+') {
        ++b;
        if (b != e && (*b == '-' || *b == '+'))
            badValue(text, typeName);
    }
    auto [p, ec] = std::from_chars(b, e, v);
    // A number too wide for the field is refused whole: cutting it to the limit would store
    // a value nobody typed.
    if (!text.empty() && ec == std::errc::result_out_of_range && p == e)
        outOfRange(text, typeName, std::to_string(std::numeric_limits<I>::min()),
                   std::to_string(std::numeric_limits<I>::max()));
    if (text.empty() || ec != std::errc() || p != e)
        badValue(text, typeName);
    return v;
}
// Finite numbers only: a timer or rate set to nan or inf would never recover.
float parseFloat(std::string_view text);
double parseDouble(std::string_view text);
bool parseBool(std::string_view text);
} // namespace console_detail

#define HS_CONSOLE_INTEGER(T, NAME, STORE)                                                                   \
    template <> struct ConsoleType<T> {                                                                      \
        static constexpr const char* name = NAME;                                                            \
        static T parse(std::string_view s) { return console_detail::parseInteger<T>(s, NAME); }              \
        static ConsoleValue value(T v) { return {static_cast<STORE>(v)}; }                                   \
    };
HS_CONSOLE_INTEGER(std::int8_t, "int8", std::int64_t)
HS_CONSOLE_INTEGER(std::int16_t, "int16", std::int64_t)
HS_CONSOLE_INTEGER(std::int32_t, "int32", std::int64_t)
HS_CONSOLE_INTEGER(std::int64_t, "int64", std::int64_t)
HS_CONSOLE_INTEGER(std::uint8_t, "uint8", std::uint64_t)
HS_CONSOLE_INTEGER(std::uint16_t, "uint16", std::uint64_t)
HS_CONSOLE_INTEGER(std::uint32_t, "uint32", std::uint64_t)
HS_CONSOLE_INTEGER(std::uint64_t, "uint64", std::uint64_t)
#undef HS_CONSOLE_INTEGER

template <> struct ConsoleType<float> {
    static constexpr const char* name = "float";
    static float parse(std::string_view s) { return console_detail::parseFloat(s); }
    static ConsoleValue value(float v) { return {v}; }
};
template <> struct ConsoleType<double> {
    static constexpr const char* name = "double";
    static double parse(std::string_view s) { return console_detail::parseDouble(s); }
    static ConsoleValue value(double v) { return {v}; }
};
template <> struct ConsoleType<bool> {
    static constexpr const char* name = "bool";
    static bool parse(std::string_view s) { return console_detail::parseBool(s); }
    static ConsoleValue value(bool v) { return {v}; }
};
template <> struct ConsoleType<std::string> {
    static constexpr const char* name = "string";
    static std::string parse(std::string_view s) { return std::string(s); }
    static ConsoleValue value(const std::string& v) { return {v}; }
};
// Text arguments may be taken as views of the command's words (valid during the call).
template <> struct ConsoleType<std::string_view> {
    static constexpr const char* name = "string";
    static std::string_view parse(std::string_view s) { return s; }
    static ConsoleValue value(std::string_view v) { return {std::string(v)}; }
};
template <> struct ConsoleType<const char*> {
    static constexpr const char* name = "string";
    static ConsoleValue value(const char* v) { return {std::string(v ? v : "")}; }
};
// Enumerations read and write as their integer value.
template <class E>
requires std::is_enum_v<E>
struct ConsoleType<E> {
    using U = std::underlying_type_t<E>;
    static constexpr const char* name = ConsoleType<U>::name;
    static E parse(std::string_view s) { return static_cast<E>(ConsoleType<U>::parse(s)); }
    static ConsoleValue value(E v) { return ConsoleType<U>::value(static_cast<U>(v)); }
};

class ConsoleRegistry {
public:
    // One registered field. Scalars have size 0; arrays have their length and per-element
    // access (get/set of the whole array are not offered).
    struct Field {
        std::size_t size = 0;
        bool isArray = false;
        std::function<ConsoleValue(std::size_t)> get;           // index ignored for scalars
        std::function<void(std::size_t, std::string_view)> set; // empty: read-only
    };
    struct Operation {
        std::vector<std::string> argTypes;
        std::function<ConsoleValue(const std::vector<std::string>&)> call;
    };

    // Registrations under "prefix." (the object's name) from one line each.
    class Scope {
    public:
        Scope(ConsoleRegistry& registry, std::string prefix)
            : m_registry(&registry), m_prefix(std::move(prefix)) {}
        template <class T> Scope& field(std::string_view name, T* target) {
            m_registry->field(join(name), target);
            return *this;
        }
        template <class T> Scope& readOnly(std::string_view name, const T* target) {
            m_registry->readOnly(join(name), target);
            return *this;
        }
        template <class G, class S> Scope& property(std::string_view name, G get, S set) {
            m_registry->property(join(name), std::move(get), std::move(set));
            return *this;
        }
        template <class G> Scope& getter(std::string_view name, G get) {
            m_registry->getter(join(name), std::move(get));
            return *this;
        }
        template <class G> Scope& elements(std::string_view name, std::size_t size, G get) {
            m_registry->elements(join(name), size, std::move(get));
            return *this;
        }
        template <class F> Scope& operation(std::string_view name, F fn) {
            m_registry->operation(join(name), std::move(fn));
            return *this;
        }

    private:
        std::string join(std::string_view name) const { return m_prefix + "." + std::string(name); }
        ConsoleRegistry* m_registry;
        std::string m_prefix;
    };

    Scope scope(std::string prefix) { return Scope(*this, std::move(prefix)); }

    // A readable and writable field bound to storage that outlives the registration
    // (a member of the registering controller). Scalars and fixed arrays (std::array, T[N]).
    template <class T> void field(std::string path, T* target) {
        if constexpr (IsStdArray<T>::value) {
            using E = typename T::value_type;
            addArray<E>(std::move(path), target->data(), target->size(), true);
        } else if constexpr (std::is_array_v<T>) {
            using E = std::remove_extent_t<T>;
            addArray<E>(std::move(path), *target, std::extent_v<T>, true);
        } else {
            Field f;
            f.get = [target](std::size_t) { return ConsoleType<T>::value(*target); };
            f.set = [target](std::size_t, std::string_view s) { *target = ConsoleType<T>::parse(s); };
            add(std::move(path), std::move(f));
        }
    }
    template <class T> void readOnly(std::string path, const T* target) {
        if constexpr (IsStdArray<T>::value) {
            using E = typename T::value_type;
            addArray<E>(std::move(path), const_cast<E*>(target->data()), target->size(), false);
        } else if constexpr (std::is_array_v<T>) {
            using E = std::remove_extent_t<T>;
            addArray<E>(std::move(path), const_cast<E*>(*target), std::extent_v<T>, false);
        } else {
            Field f;
            f.get = [target](std::size_t) { return ConsoleType<T>::value(*target); };
            add(std::move(path), std::move(f));
        }
    }
    // A field read and written through functions (for values behind other logic).
    template <class G, class S> void property(std::string path, G get, S set) {
        using T = std::decay_t<std::invoke_result_t<G>>;
        Field f;
        f.get = [get](std::size_t) { return ConsoleType<T>::value(get()); };
        f.set = [set](std::size_t, std::string_view s) { set(ConsoleType<T>::parse(s)); };
        add(std::move(path), std::move(f));
    }
    template <class G> void getter(std::string path, G get) {
        using T = std::decay_t<std::invoke_result_t<G>>;
        Field f;
        f.get = [get](std::size_t) { return ConsoleType<T>::value(get()); };
        add(std::move(path), std::move(f));
    }
    // A read-only array whose elements are computed when read (the rows of a list): get
    // NAME[i] for i below size.
    template <class G> void elements(std::string path, std::size_t size, G get) {
        using T = std::decay_t<std::invoke_result_t<G, std::size_t>>;
        Field f;
        f.size = size;
        f.isArray = true;
        f.get = [get](std::size_t i) { return ConsoleType<T>::value(get(i)); };
        add(std::move(path), std::move(f));
    }
    // An operation; its arguments are parsed from text by their declared types and its
    // result (if any) is printed.
    template <class F> void operation(std::string path, F fn) {
        addOperation(std::move(path), std::function(std::move(fn)));
    }

    // Lookup by a path with an optional index ("data.m_iTransportLevel[3]"). Throw
    // ConsoleError naming the path for anything wrong.
    bool hasField(std::string_view path) const;
    bool hasOperation(std::string_view path) const;
    ConsoleValue get(std::string_view path) const;
    void set(std::string_view path, std::string_view text) const;
    ConsoleValue call(std::string_view path, const std::vector<std::string>& args) const;

    // Every field whose path starts with "object." as one JSON object (arrays as arrays);
    // an empty object name gives every field, grouped by object.
    std::string dumpJson(std::string_view object = {}) const;
    bool hasObject(std::string_view object) const;

    // Drops everything under "prefix." (a controller going away).
    void removeObject(std::string_view object);
    void clear();

private:
    template <class T> struct IsStdArray : std::false_type {};
    template <class E, std::size_t N> struct IsStdArray<std::array<E, N>> : std::true_type {};

    template <class E> void addArray(std::string path, E* data, std::size_t n, bool writable) {
        Field f;
        f.size = n;
        f.isArray = true;
        f.get = [data](std::size_t i) { return ConsoleType<E>::value(data[i]); };
        if (writable)
            f.set = [data](std::size_t i, std::string_view s) { data[i] = ConsoleType<E>::parse(s); };
        add(std::move(path), std::move(f));
    }

    template <class R, class... A> void addOperation(std::string path, std::function<R(A...)> fn) {
        Operation op;
        op.argTypes = {ConsoleType<std::decay_t<A>>::name...};
        op.call = [fn = std::move(fn), path](const std::vector<std::string>& args) -> ConsoleValue {
            if (args.size() != sizeof...(A))
                throw ConsoleError(path + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                                   std::to_string(args.size()));
            return invokeParsed<R, A...>(fn, args, std::index_sequence_for<A...>{});
        };
        addOp(std::move(path), std::move(op));
    }
    template <class R, class... A, std::size_t... I>
    static ConsoleValue invokeParsed(const std::function<R(A...)>& fn, const std::vector<std::string>& args,
                                     std::index_sequence<I...>) {
        std::tuple<std::decay_t<A>...> parsed{
            ConsoleType<std::decay_t<A>>::parse(std::string_view(args[I]))...};
        if constexpr (std::is_void_v<R>) {
            fn(std::get<I>(parsed)...);
            return {};
        } else {
            return ConsoleType<std::decay_t<R>>::value(fn(std::get<I>(parsed)...));
        }
    }

    void add(std::string path, Field field);
    void addOp(std::string path, Operation op);
    const Field& lookup(std::string_view path, std::size_t* index, bool* indexed) const;

    std::map<std::string, Field, std::less<>> m_fields;
    std::map<std::string, Operation, std::less<>> m_operations;
};

} // namespace hs::engine
