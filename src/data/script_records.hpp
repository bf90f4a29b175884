/*
 * Pairs each record struct with a compile-time list of its fields, so one visitor can read or
 * check any table. forEachField looks up the RecordLayout of the record's type and hands the
 * visitor each field's name and a reference to the field itself. The visitor picks the token kind
 * from the reference's type. A new field needs both a struct member and an entry in kFields at its
 * place in the file; without the entry it keeps its default and its token is taken for the next
 * field.
 */
#pragma once
// Records of the game's script tables and the order of their fields in a file.
//
// A table file is nothing but its records' fields one after another, in the order of
// each record's field list below (numbers as number tokens, texts as string tokens).
// The game's loaders and the modders' checker both walk these lists, so a record
// layout lives in exactly one place.

#include <cstdint>
#include <string>
#include <tuple>

namespace hs {

// Has the same token pattern as SpeechInfo, a number and then a string, so a mix-up of the two
// files does not show in the token kinds.
struct WeaponInfo {
    int m_iIndex = 0;
    std::string m_strName;
};

struct TransportInfo {
    // An ordinary field read from the file, not worked out from the record's position.
    int m_iIndex = 0;
    std::string m_strName;
    std::string m_strDesc;
};

struct PropertyInfo {
    int m_iIndex = 0;
    std::string m_strName;
    // Both amounts are 64-bit, but the parser delivers numbers as doubles, so whole numbers above
    // 2^53 may arrive rounded.
    std::uint64_t m_lCost = 0;
    std::uint64_t m_lAddedPricePerSecond = 0;
    std::string m_strDesc;
};

// The pattern is number, string, string, number, number, the same as in SkillInfo. Only the order
// in kFields says which of the last two numbers is which.
struct PetInfo {
    int m_iIndex = 0;
    std::string m_strName;
    std::string m_strDesc;
    int m_iCostStone = 0;
    int m_iGetDays = 0;
};

struct SkillInfo {
    int m_iIndex = 0;
    std::string m_strName;
    std::string m_strDesc;
    int m_iCostStone = 0;
    int m_iCostScroll = 0;
};

struct RankInfo {
    // Stands first in the record, where most of the other tables have m_iIndex.
    int m_iRank = 0;
    std::string m_strName;
    int m_iHeightCm = 0;
    std::uint64_t m_lGold = 0;
    std::string m_strMessage;
};

struct SpeechInfo {
    int m_iCondition = 0;
    std::string m_strSpeech;
};

// One field of a record: its name (for messages) and where it lives.
template <class Record, class T> struct ScriptField {
    // The checker puts this name into its messages, as in "record 3 field m_strName".
    const char* name;
    // A pointer to member names the field without an object. T must match the member's type
    // exactly, or the entry does not compile.
    T Record::*member;
};

// Declared without a body, so a record type that has no specialization fails to compile when
// forEachField is used on it.
template <class Record> struct RecordLayout;

template <> struct RecordLayout<WeaponInfo> {
    static constexpr const char* kTable = "weapon";
    // The order of the entries is the order of the tokens. One weapon record takes two, such as 1
    // "Sword".
    static constexpr auto kFields =
        std::make_tuple(ScriptField<WeaponInfo, int>{"m_iIndex", &WeaponInfo::m_iIndex},
                        ScriptField<WeaponInfo, std::string>{"m_strName", &WeaponInfo::m_strName});
};

template <> struct RecordLayout<TransportInfo> {
    static constexpr const char* kTable = "transport";
    static constexpr auto kFields =
        std::make_tuple(ScriptField<TransportInfo, int>{"m_iIndex", &TransportInfo::m_iIndex},
                        ScriptField<TransportInfo, std::string>{"m_strName", &TransportInfo::m_strName},
                        ScriptField<TransportInfo, std::string>{"m_strDesc", &TransportInfo::m_strDesc});
};

template <> struct RecordLayout<PropertyInfo> {
    static constexpr const char* kTable = "property";
    // Five tokens per record, with the two 64-bit amounts between the texts. The struct's own
    // member order plays no part in reading.
    static constexpr auto kFields =
        std::make_tuple(ScriptField<PropertyInfo, int>{"m_iIndex", &PropertyInfo::m_iIndex},
                        ScriptField<PropertyInfo, std::string>{"m_strName", &PropertyInfo::m_strName},
                        ScriptField<PropertyInfo, std::uint64_t>{"m_lCost", &PropertyInfo::m_lCost},
                        ScriptField<PropertyInfo, std::uint64_t>{"m_lAddedPricePerSecond",
                                                                 &PropertyInfo::m_lAddedPricePerSecond},
                        ScriptField<PropertyInfo, std::string>{"m_strDesc", &PropertyInfo::m_strDesc});
};

template <> struct RecordLayout<PetInfo> {
    static constexpr const char* kTable = "pet";
    static constexpr auto kFields =
        std::make_tuple(ScriptField<PetInfo, int>{"m_iIndex", &PetInfo::m_iIndex},
                        ScriptField<PetInfo, std::string>{"m_strName", &PetInfo::m_strName},
                        ScriptField<PetInfo, std::string>{"m_strDesc", &PetInfo::m_strDesc},
                        ScriptField<PetInfo, int>{"m_iCostStone", &PetInfo::m_iCostStone},
                        ScriptField<PetInfo, int>{"m_iGetDays", &PetInfo::m_iGetDays});
};

template <> struct RecordLayout<SkillInfo> {
    static constexpr const char* kTable = "skill";
    static constexpr auto kFields =
        std::make_tuple(ScriptField<SkillInfo, int>{"m_iIndex", &SkillInfo::m_iIndex},
                        ScriptField<SkillInfo, std::string>{"m_strName", &SkillInfo::m_strName},
                        ScriptField<SkillInfo, std::string>{"m_strDesc", &SkillInfo::m_strDesc},
                        ScriptField<SkillInfo, int>{"m_iCostStone", &SkillInfo::m_iCostStone},
                        ScriptField<SkillInfo, int>{"m_iCostScroll", &SkillInfo::m_iCostScroll});
};

template <> struct RecordLayout<RankInfo> {
    static constexpr const char* kTable = "rank";
    // m_iHeightCm is an int while m_lGold is 64-bit, so the checker applies different range rules
    // to these two neighbouring numbers.
    static constexpr auto kFields =
        std::make_tuple(ScriptField<RankInfo, int>{"m_iRank", &RankInfo::m_iRank},
                        ScriptField<RankInfo, std::string>{"m_strName", &RankInfo::m_strName},
                        ScriptField<RankInfo, int>{"m_iHeightCm", &RankInfo::m_iHeightCm},
                        ScriptField<RankInfo, std::uint64_t>{"m_lGold", &RankInfo::m_lGold},
                        ScriptField<RankInfo, std::string>{"m_strMessage", &RankInfo::m_strMessage});
};

template <> struct RecordLayout<SpeechInfo> {
    static constexpr const char* kTable = "speech";
    static constexpr auto kFields =
        std::make_tuple(ScriptField<SpeechInfo, int>{"m_iCondition", &SpeechInfo::m_iCondition},
                        ScriptField<SpeechInfo, std::string>{"m_strSpeech", &SpeechInfo::m_strSpeech});
};

// Calls f(name, field) for every field of the record, in file order.
template <class Record, class F> void forEachField(Record& record, F&& f) {
    // The fold over the comma operator runs strictly from left to right, which keeps the calls in
    // file order. The visitor's result is ignored, so it can't end the walk early. It must accept
    // each field type of the record, usually through an auto& parameter, and may write through it
    // when the record is not const.
    std::apply([&](const auto&... field) { (f(field.name, record.*(field.member)), ...); },
               RecordLayout<Record>::kFields);
}

} // namespace hs
