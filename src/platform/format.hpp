#pragma once
// Composite text formatting as the game's texts use it:
//   "{index[,alignment][:format]}" with "{{" and "}}" as literal braces.
// Format strings: standard numeric formats D, N, F, G (any case, optional precision,
// "n0" gives thousands separators) and custom numeric formats built from '0', '#',
// '.', ',' and literal characters ("0", "00", "0.0", "0.00", "#,##0").
// Rounding is half away from zero on the decimal form. A float (32-bit) argument is
// first written to 7 significant digits, a double to 15, and then rounded, which is
// how the game's runtime prints numbers: 55.55f with "0.0" gives "55.6", 1.005f with
// "0.00" gives "1.01", 2.5f with "0" gives "3". Plain "{0}" of a float gives the
// 7-digit general form ("0.1", "1E+07"), of a double the 15-digit one.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace hs::platform {

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, std::string>;

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FormatArg(T v) {
        if constexpr (std::is_signed_v<T>)
            m_value = static_cast<std::int64_t>(v);
        else
            m_value = static_cast<std::uint64_t>(v);
    }
    FormatArg(float v) : m_value(v) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(bool v) : m_value(std::string(v ? "True" : "False")) {}
    FormatArg(std::string v) : m_value(std::move(v)) {}
    FormatArg(std::string_view v) : m_value(std::string(v)) {}
    FormatArg(const char* v) : m_value(std::string(v)) {}

    const Value& value() const { return m_value; }

private:
    Value m_value;
};

// Formats one value with a format string (the part after ':'); empty means general.
// Throws FormatError for a format string it cannot apply.
std::string formatValue(const FormatArg& arg, std::string_view format);

// Throws FormatError naming the problem for an unbalanced brace, a bad index or an
// index beyond the arguments.
std::string formatComposite(std::string_view composite, std::initializer_list<FormatArg> args);

template <class... A> std::string Format(std::string_view composite, const A&... args) {
    return formatComposite(composite, {FormatArg(args)...});
}

} // namespace hs::platform
