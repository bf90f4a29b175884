/*
 * Turns the saved game and the used-coupon list into XML payloads, wraps a payload into record
 * text and reads both back. Writing runs from startDocument through the add helpers to
 * finishDocument, and GameData::ToString then joins tag, payload and playing time with colons.
 * Reading goes the other way: FromString cuts the record at its colons, then stringToObject or
 * CouponStringToObject parses the payload. The two halves depend on each other, since a payload
 * may hold no plain colon and element names must match on both sides. Input that cannot be read
 * leaves as a RecordError.
 */
#include "persistence/game_record.hpp"

#include "platform/clock.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <pugixml.hpp>
#include <type_traits>

namespace hs {

namespace {

constexpr std::int64_t kTicksPerMillisecond = platform::kTicksPerSecond / 1000;
constexpr const char* kDeclarationVersion = "1.0";
// The label says utf-16 while finishDocument saves UTF-8 bytes. parseDocument tells pugixml the
// encoding itself, so this label does not steer the decoding.
constexpr const char* kDeclarationEncoding = "utf-16";
// The serializer's namespace declarations are written and then taken out again as one piece,
// which leaves the root's start tag as its name, a space and the bracket.
constexpr std::string_view kNamespaceText =
    R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema")";

// pugixml hands its output over in pieces, so each call appends to what is already there.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The returned node belongs to doc and is valid as long as doc lives.
pugi::xml_node startDocument(pugi::xml_document& doc, const char* root) {
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = kDeclarationVersion;
    decl.append_attribute("encoding") = kDeclarationEncoding;
    pugi::xml_node node = doc.append_child(root);
    // These two attributes must stay first, in this order and with this spelling: finishDocument
    // looks for them as one exact piece of text.
    node.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    node.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    return node;
}

// Saves the tree and then edits the text so that it can stand as one piece of a colon-separated
// record. The order of the edits matters.
std::string finishDocument(const pugi::xml_document& doc) {
    StringWriter writer;
    writer.out.reserve(4096);
    doc.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    std::string& text = writer.out;
    // This has to come before the colons are replaced. The namespace text holds colons itself,
    // some of them inside attribute names, where a character reference is not allowed.
    if (const auto at = text.find(kNamespaceText); at != std::string::npos)
        text.erase(at, kNamespaceText.size());
    // Indented output ends with a line break, which the payload does not carry.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // The record is split at colons, so one left in a text (a user id) travels as a
    // character reference.
    std::string::size_type colon = text.find(':');
    // "&#58;" is five characters long, so the search goes on behind it: "a:b" has its colon at 1,
    // becomes "a&#58;b", and the next search starts at 6, on the b. The XML parser turns the
    // reference back into a colon.
    while (colon != std::string::npos) {
        text.replace(colon, 1, "&#58;");
        colon = text.find(':', colon + 5);
    }
    return text;
}

// A 64-bit number takes at most 20 characters, sign included, so the buffer cannot run out and the
// error code can be ignored.
template <class T> std::string integerText(T value) {
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ec;
    return std::string(buf.data(), end);
}

// An empty text gives an element without content. Reading it back yields an empty string again,
// which is how an empty user id or coupon entry survives.
void addValue(pugi::xml_node parent, const char* name, const std::string& text) {
    pugi::xml_node node = parent.append_child(name);
    if (!text.empty())
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

// The type of the field picks the spelling, and parseValue has to accept each one. bool needs its
// own branch because std::to_chars does not take it.
template <class T> void addNumber(pugi::xml_node parent, const char* name, T value) {
    if constexpr (std::is_same_v<T, float>)
        addValue(parent, name, formatRecordFloat(value));
    else if constexpr (std::is_same_v<T, bool>)
        addValue(parent, name, value ? "true" : "false");
    else
        addValue(parent, name, integerText(value));
}

// Writes all N entries, zeros too. parseArray goes by position, so leaving one out would shift
// those after it.
template <class T, std::size_t N>
void addArray(pugi::xml_node parent, const char* name, const char* item, const std::array<T, N>& values) {
    pugi::xml_node node = parent.append_child(name);
    for (const T& v : values)
        addNumber(node, item, v);
}

// The result is a view into s, not a copy, and must not outlive it. For " 12\n" the first kept
// character is at 1 and the last at 2, which gives a length of 2 - 1 + 1 = 2.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = s.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The words that end parseValue's message after "is not". A new field type needs its own branch,
// or it is reported as an unsigned 64-bit number.
template <class T> const char* typeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "true or false";
    else if constexpr (std::is_same_v<T, float>)
        return "a float";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "an int";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "a signed 64-bit number";
    else
        return "an unsigned 64-bit number";
}

// The whole trimmed text must be a value of type T: "12abc" is refused, and so is an empty
// element. The argument where opens the error message, for example "m_iPetLevel[2]".
template <class T> T parseValue(pugi::xml_node node, const std::string& where) {
    const std::string_view text = trimmed(node.text().get());
    T value{};
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        ok = text == "true" || text == "false" || text == "1" || text == "0";
        value = text == "true" || text == "1";
    } else if constexpr (std::is_same_v<T, float>) {
        // The three special values are matched in the spelling formatRecordFloat writes.
        // from_chars would also read words such as "inf" or "nan", and the isfinite test below
        // turns those down.
        if (text == "INF") {
            value = std::numeric_limits<float>::infinity();
            ok = true;
        } else if (text == "-INF") {
            value = -std::numeric_limits<float>::infinity();
            ok = true;
        } else if (text == "NaN") {
            value = std::numeric_limits<float>::quiet_NaN();
            ok = true;
        } else if (!text.empty()) {
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            ok = ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
        }
    } else {
        if (!text.empty() && text.front() != '+') {
            // A number outside the range of T is reported through ec, so 2147483648 in an int
            // field is an error and does not wrap round. For an unsigned T a minus sign is not
            // accepted.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            ok = ec == std::errc() && end == text.data() + text.size();
        }
    }
    if (!ok)
        throw RecordError(where + ": \"" + std::string(text.substr(0, 40)) + "\" is not " + typeName<T>());
    return value;
}

// Fills out from the front. With fewer elements than N the remaining entries keep the values the
// caller put there; with more, it throws before writing past the end. The index i counts elements,
// so text between them does not shift it.
template <class T, std::size_t N>
void parseArray(pugi::xml_node node, const char* item, std::array<T, N>& out) {
    std::size_t i = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string where = std::string(node.name()) + "[" + std::to_string(i) + "]";
        if (std::string_view(child.name()) != item)
            throw RecordError(where + ": element <" + child.name() + "> where <" + item + "> belongs");
        if (i >= N)
            throw RecordError(std::string(node.name()) + ": more than " + std::to_string(N) + " entries");
        out[i++] = parseValue<T>(child, where);
    }
}

// Checks size, XML syntax and root name in that order. pugixml parses its own copy of the text, so
// xml may go away afterwards, but the returned node needs doc to stay alive.
pugi::xml_node parseDocument(pugi::xml_document& doc, std::string_view xml, const char* root) {
    if (xml.size() > kMaxRecordBytes)
        throw RecordError("the payload is larger than " + std::to_string(kMaxRecordBytes) + " bytes");
    const pugi::xml_parse_result result =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result)
        throw RecordError(std::string("bad XML at byte ") + std::to_string(result.offset) + ": " +
                          result.description());
    pugi::xml_node node = doc.document_element();
    if (std::string_view(node.name()) != root)
        throw RecordError(std::string("the root element is <") + node.name() + ">, not <" + root + ">");
    return node;
}

} // namespace

void GameData::SetData(std::string payload) {
    data = std::move(payload);
    state += ", modified";
}

// A record read with 60000 and asked five seconds later gives 65000. Nothing is stored here, so
// asking twice does not count the time twice.
double GameData::TotalPlayingTime(std::int64_t nowTicks) const {
    return playingTime +
           static_cast<double>(nowTicks - loadedTime) / static_cast<double>(kTicksPerMillisecond);
}

// The payload goes in as it is. It must hold no colon, or FromString would cut it short;
// finishDocument sees to that for both kinds of payload.
std::string GameData::ToString(std::int64_t nowTicks) const {
    std::string out;
    out.reserve(data.size() + 32);
    out += HEADER;
    out += ':';
    out += data;
    out += ':';
    out += formatPlayingTime(TotalPlayingTime(nowTicks));
    return out;
}

std::vector<std::uint8_t> GameData::ToBytes(std::int64_t nowTicks) const {
    const std::string text = ToString(nowTicks);
    return {text.begin(), text.end()};
}

// Cuts the text at its first two colons and leaves the payload unparsed, so a record can pass here
// and still fail in stringToObject. Time spent from now on is counted from nowTicks.
GameData GameData::FromString(std::string_view text, std::int64_t nowTicks) {
    if (text.size() > kMaxRecordBytes)
        throw RecordError("the record is larger than " + std::to_string(kMaxRecordBytes) + " bytes");
    if (!isValidUtf8(text))
        throw RecordError("the record is not UTF-8 text");
    const auto first = text.find(':');
    // Without any colon the first piece is the whole text, so the tag is tested before the missing
    // pieces are reported. Five characters are compared, and a longer tag that begins with them
    // passes too.
    if (text.substr(0, first).substr(0, 5) != HEADER)
        throw RecordError(std::string("the record does not start with the tag ") + HEADER);
    if (first == std::string_view::npos)
        throw RecordError("the record has one piece, not three");
    const auto second = text.find(':', first + 1);
    if (second == std::string_view::npos)
        throw RecordError("the record has two pieces, not three");
    // A third colon, if there is one, ends the playing time, and whatever follows it is ignored.
    const auto third = text.find(':', second + 1);
    GameData record(std::string(text.substr(first + 1, second - first - 1)), nowTicks);
    const std::string time(
        trimmed(text.substr(second + 1, third == std::string_view::npos ? text.npos : third - second - 1)));
    double ms = 0.0;
    auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), ms);
    // A time that cannot be used does not cost the player the record: "90000" is kept, while
    // "abc", "-5" or an empty piece count as 0. Writing the last test as a negation catches NaN as
    // well.
    if (ec != std::errc() || end != time.data() + time.size() || !std::isfinite(ms) || !(ms > 0.0))
        ms = 0.0;
    record.playingTime = ms;
    record.state = "Loaded successfully";
    return record;
}

GameData GameData::FromBytes(const std::vector<std::uint8_t>& bytes, std::int64_t nowTicks) {
    return FromString(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), nowTicks);
}

// 65000 comes out as "65000" and 65000.5 as "65000.5". Very large values switch to the exponent
// form, which FromString reads too.
std::string formatPlayingTime(double milliseconds) {
    std::array<char, 64> buf{};
    const int n = std::snprintf(buf.data(), buf.size(), "%.15g", milliseconds);
    return std::string(buf.data(), static_cast<std::size_t>(n > 0 ? n : 0));
}

std::string formatRecordFloat(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "INF" : "-INF";
    std::array<char, 32> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    (void)ec;
    return std::string(buf.data(), end);
}

// Walks the text one character at a time. The first byte tells how many bytes follow, and the code
// point is put together to refuse forms that are well shaped but not allowed.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        std::uint32_t cp = 0;
        // The bytes C0 and C1 could start nothing but overlong forms of ASCII, so the two-byte
        // range begins at C2. For the longer forms that check needs the finished code point.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // The last following byte would be at i + extra and must lie inside the text: a two-byte
        // character at 0 needs n to be at least 2.
        if (i + static_cast<std::size_t>(extra) >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0u) != 0x80u)
                return false;
            // Each following byte adds six bits. For E2 82 AC the value goes from 2 to 0x82 and
            // then to 0x20AC.
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The element names and the item names of the arrays are a contract with stringToObject. A field
// added here needs a branch there too, since that reader skips names it does not know.
std::string objectToString(const GameSaveData& d) {
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "GameSaveData");
    addNumber(root, "m_lChests", d.m_lChests);
    addNumber(root, "m_lMoney", d.m_lMoney);
    addNumber(root, "m_iStones", d.m_iStones);
    addNumber(root, "m_iScrolls", d.m_iScrolls);
    addNumber(root, "m_lSellPerSecond", d.m_lSellPerSecond);
    addNumber(root, "m_iWeaponLevel", d.m_iWeaponLevel);
    addArray(root, "m_iTransportLevel", "int", d.m_iTransportLevel);
    addNumber(root, "m_iStorageLevel", d.m_iStorageLevel);
    addArray(root, "m_ulTreasures", "unsignedLong", d.m_ulTreasures);
    addNumber(root, "m_iTowerLevel", d.m_iTowerLevel);
    addNumber(root, "m_fTowerCooltime", d.m_fTowerCooltime);
    addNumber(root, "m_iDay", d.m_iDay);
    addArray(root, "m_fSkillTimer", "float", d.m_fSkillTimer);
    addNumber(root, "m_iTutorial", d.m_iTutorial);
    addNumber(root, "m_lLastSaveTick", d.m_lLastSaveTick);
    addNumber(root, "m_bDisableBatterySave", d.m_bDisableBatterySave);
    addNumber(root, "m_bHideBalloon", d.m_bHideBalloon);
    addNumber(root, "m_bBGMMuted", d.m_bBGMMuted);
    addNumber(root, "m_bSoundMuted", d.m_bSoundMuted);
    addValue(root, "m_sUserID", d.m_sUserID);
    addArray(root, "m_iPetLevel", "int", d.m_iPetLevel);
    addNumber(root, "m_iBDRound", d.m_iBDRound);
    addNumber(root, "m_fBDTimeLeft", d.m_fBDTimeLeft);
    addNumber(root, "m_lOfflineReward", d.m_lOfflineReward);
    return finishDocument(doc);
}

// Elements may come in any order. A missing one keeps the default of GameSaveData, an unknown one
// is skipped, and of a repeated one the later value counts. The result is built in a local object,
// so a throw leaves the caller's game as it was.
GameSaveData stringToObject(std::string_view xml) {
    pugi::xml_document doc;
    const pugi::xml_node root = parseDocument(doc, xml, "GameSaveData");
    GameSaveData d;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string name = node.name();
        auto num = [&](auto& field) {
            // The field's own type selects the parser, so changing a type in GameSaveData also
            // changes which values are accepted here.
            field = parseValue<std::remove_reference_t<decltype(field)>>(node, name);
        };
        if (name == "m_lChests")
            num(d.m_lChests);
        else if (name == "m_lMoney")
            num(d.m_lMoney);
        else if (name == "m_iStones")
            num(d.m_iStones);
        else if (name == "m_iScrolls")
            num(d.m_iScrolls);
        else if (name == "m_lSellPerSecond")
            num(d.m_lSellPerSecond);
        else if (name == "m_iWeaponLevel")
            num(d.m_iWeaponLevel);
        else if (name == "m_iTransportLevel")
            parseArray(node, "int", d.m_iTransportLevel);
        else if (name == "m_iStorageLevel")
            num(d.m_iStorageLevel);
        else if (name == "m_ulTreasures")
            parseArray(node, "unsignedLong", d.m_ulTreasures);
        else if (name == "m_iTowerLevel")
            num(d.m_iTowerLevel);
        else if (name == "m_fTowerCooltime")
            num(d.m_fTowerCooltime);
        else if (name == "m_iDay")
            num(d.m_iDay);
        else if (name == "m_fSkillTimer")
            parseArray(node, "float", d.m_fSkillTimer);
        else if (name == "m_iTutorial")
            num(d.m_iTutorial);
        else if (name == "m_lLastSaveTick")
            num(d.m_lLastSaveTick);
        else if (name == "m_bDisableBatterySave")
            num(d.m_bDisableBatterySave);
        else if (name == "m_bHideBalloon")
            num(d.m_bHideBalloon);
        else if (name == "m_bBGMMuted")
            num(d.m_bBGMMuted);
        else if (name == "m_bSoundMuted")
            num(d.m_bSoundMuted);
        else if (name == "m_sUserID")
            d.m_sUserID = node.text().get();
        else if (name == "m_iPetLevel")
            parseArray(node, "int", d.m_iPetLevel);
        else if (name == "m_iBDRound")
            num(d.m_iBDRound);
        else if (name == "m_fBDTimeLeft")
            num(d.m_fBDTimeLeft);
        else if (name == "m_lOfflineReward")
            num(d.m_lOfflineReward);
    }
    return d;
}

// Writes every entry of the array, unused ones as empty elements, beside the count that tells how
// many are in use.
std::string CouponObjectToString(const UsedCouponList& list) {
    pugi::xml_document doc;
    pugi::xml_node root = startDocument(doc, "UsedCouponList");
    addNumber(root, "m_iNumCoupons", list.m_iNumCoupons);
    pugi::xml_node codes = root.append_child("m_Coupons");
    for (const std::string& code : list.m_Coupons)
        addValue(codes, "string", code);
    return finishDocument(doc);
}

UsedCouponList CouponStringToObject(std::string_view xml) {
    pugi::xml_document doc;
    const pugi::xml_node root = parseDocument(doc, xml, "UsedCouponList");
    UsedCouponList list;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element)
            continue;
        const std::string name = node.name();
        if (name == "m_iNumCoupons") {
            list.m_iNumCoupons = parseValue<std::int32_t>(node, name);
            // The count serves as an index into the list later, so one outside the array's range
            // is refused here.
            if (list.m_iNumCoupons < 0 || list.m_iNumCoupons > UsedCouponList::MAX_COUPONS)
                throw RecordError("m_iNumCoupons: " + std::to_string(list.m_iNumCoupons) +
                                  " is not from 0 to " + std::to_string(UsedCouponList::MAX_COUPONS));
        } else if (name == "m_Coupons") {
            std::size_t i = 0;
            for (pugi::xml_node code : node.children("string")) {
                if (i >= list.m_Coupons.size())
                    throw RecordError("m_Coupons: more than " + std::to_string(list.m_Coupons.size()) +
                                      " entries");
                // An empty element still takes up its place, so each code keeps the position it
                // was saved with.
                list.m_Coupons[i++] = code.text().get();
            }
        }
    }
    return list;
}

} // namespace hs
