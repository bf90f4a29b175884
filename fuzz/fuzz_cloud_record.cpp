// Feeds arbitrary bytes to the cloud record reader ("KTRv1" and its XML payloads of the saved
// game and of the used coupons): a record is read or refused with RecordError, never a crash,
// and what was read writes out and reads back the same.

#include "persistence/game_record.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const hs::GameData record = hs::GameData::FromBytes(bytes, 0);
        try {
            const hs::GameSaveData game = hs::stringToObject(record.data);
            const std::string again = hs::objectToString(game);
            if (hs::objectToString(hs::stringToObject(again)) != again)
                std::abort();
        } catch (const hs::RecordError&) {
        }
        try {
            const hs::UsedCouponList coupons = hs::CouponStringToObject(record.data);
            const std::string again = hs::CouponObjectToString(coupons);
            if (hs::CouponObjectToString(hs::CouponStringToObject(again)) != again)
                std::abort();
        } catch (const hs::RecordError&) {
        }
    } catch (const hs::RecordError&) {
    }
    return 0;
}
