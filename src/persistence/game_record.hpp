#pragma once
// The "KTRv1" record a cloud slot or an exported file holds, and the XML payloads of the saved
// game and of the used-coupon list inside it.

#include "economy/game_save_data.hpp"
#include "economy/used_coupon_list.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

// A record or payload that cannot be read; the message names what was wrong.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest record the game reads; a mid-game record is about 2 KB, the coupon record 3 KB.
inline constexpr std::size_t kMaxRecordBytes = 256 * 1024;

// One slot's content: the payload and the playing time it carries.
class GameData {
public:
    static constexpr const char* HEADER = "KTRv1";

    double playingTime = 0.0;    // milliseconds carried by the record when it was read
    std::int64_t loadedTime = 0; // clock ticks when this record was made or read
    std::string data;
    std::string state = "Initialized, modified";

    GameData() = default;
    GameData(std::string payload, std::int64_t nowTicks) : loadedTime(nowTicks), data(std::move(payload)) {}

    void SetData(std::string payload);
    // playingTime plus the time since loadedTime, in milliseconds.
    double TotalPlayingTime(std::int64_t nowTicks) const;

    std::string ToString(std::int64_t nowTicks) const;
    std::vector<std::uint8_t> ToBytes(std::int64_t nowTicks) const;
    // Throws RecordError for a wrong tag, too few pieces, a size over kMaxRecordBytes or
    // bytes that are not UTF-8.
    static GameData FromString(std::string_view text, std::int64_t nowTicks);
    static GameData FromBytes(const std::vector<std::uint8_t>& bytes, std::int64_t nowTicks);
};

// A playing time in milliseconds as the record writes it (up to 15 significant digits, a
// fractional part only when there is one).
std::string formatPlayingTime(double milliseconds);
// Shortest text that reads back as the same float; "INF", "-INF", "NaN" for the others.
std::string formatRecordFloat(float value);

bool isValidUtf8(std::string_view text);

std::string objectToString(const GameSaveData& data);
// A fresh GameSaveData with every element present filled in; throws RecordError naming the
// element for bad XML, a wrong root, a value that is not a number of the field's type or an
// array longer than the field's.
GameSaveData stringToObject(std::string_view xml);

std::string CouponObjectToString(const UsedCouponList& list);
UsedCouponList CouponStringToObject(std::string_view xml);

} // namespace hs
