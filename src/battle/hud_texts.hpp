#pragma once
// Lookups of the HUD's localized texts that never stop a frame: a missing id reads as
// empty (logged once) and a text that is not a usable format is shown as it is.

#include "platform/format.hpp"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace hs {

const std::string& hudText(int id);
std::string hudFormat(int id, std::initializer_list<platform::FormatArg> args);

// A HUD text filled with two unsigned numbers many times a second (the chest counter). A text
// made of literal characters and bare "{0}" / "{1}" only is taken apart once: filling it is
// then the numbers' decimal digits in place of the placeholders, which is what the general
// formatter makes of them. Any other text goes through the general formatter, as hudFormat.
class PlainComposite {
public:
    std::string Format(const std::string& composite, std::uint64_t a0, std::uint64_t a1);
    // The same text written over `out`, which keeps its storage: a label's text is remade in
    // place without an allocation once it has held a text as long.
    void FormatInto(std::string& out, const std::string& composite, std::uint64_t a0, std::uint64_t a1);

private:
    void Parse(const std::string& composite);
    struct Piece {
        std::string literal;
        int arg = -1; // the argument after the literal; -1 for the end
    };
    std::string m_Source;
    bool m_bParsed = false;
    bool m_bPlain = false;
    std::vector<Piece> m_Pieces;
};

} // namespace hs
