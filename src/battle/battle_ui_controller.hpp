#pragma once
// BattleUIController ("UIBattleController"): the battle HUD — the counters of chests, gold,
// stones and scrolls, the chests sold per second with the cart of the best transport, the
// day (or the lair's floor and clock), the running skills' icons, the monster's HP gauge,
// the pooled floating numbers of five styles and the hero's speech balloon.
//
// Split by concern: battle_ui_controller.cpp (set-up, labels, gauge, sell bar, icons,
// balloon), hud_damage.cpp (the floating numbers), hud_texts.cpp (the texts it writes).

#include "battle/floating_number.hpp"
#include "battle/hud_texts.hpp"
#include "engine/change_gate.hpp"
#include "engine/component.hpp"
#include "engine/game_object_pool.hpp"
#include "faces/faces.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hs {
class BalanceController;
class SpeechScript;
namespace engine {
class ConsoleRegistry;
class Label;
class SceneObject;
class Sprite;
class TweenAlpha;
class TweenPosition;
} // namespace engine
} // namespace hs

namespace hs {

using platform::Vec3;

class BattleUIController : public engine::Component, public BattleUIControllerFace {
public:
    using NumberPool = engine::GameObjectPool<engine::SceneObject*>;

    // ---- fixed numbers ----
    static constexpr int MAX_TRANSPORTS = 9;
    static constexpr int MAX_SKILL_ICONS = 5;
    static constexpr float HP_GAUGE_WIDTH = 160.0f;
    // The bar in the usual and in the colour-blind-safe palette.
    static constexpr const char* HP_GAUGE_SPRITE = "GUI_gauge_hp";
    static constexpr const char* HP_GAUGE_SAFE_SPRITE = "GUI_gauge_hp_safe";
    static constexpr float HP_GAUGE_X = 97.0f;
    static constexpr float HP_GAUGE_BASE_Y = 530.0f;
    static constexpr float HP_GAUGE_MAX_Y = 900.0f;
    static constexpr float HP_GAUGE_Y_PER_UNIT = 50.0f;
    static constexpr float PET_NUMBER_START_Y = 400.0f;
    // Strike numbers end this far below the gauge's centre, so that even a critical burst
    // stays clear of the gauge, and never higher than STRIKE_END_MAX_Y, where a burst still
    // ends below the day plaque. They rise STRIKE_RISE on their way, and pets' numbers rise
    // as far again to where strikes start.
    static constexpr float STRIKE_END_BELOW_GAUGE = 80.0f;
    static constexpr float STRIKE_END_MAX_Y = 728.0f;
    static constexpr float STRIKE_RISE = 110.0f;
    // The battle view floating numbers stay inside (UI units; the view's width on a 9:16
    // screen, and its height above the tab contents), with a little room to the edge.
    static constexpr float NUMBER_VIEW_HALF_WIDTH = 540.0f;
    static constexpr float NUMBER_VIEW_BOTTOM = 0.0f;
    static constexpr float NUMBER_VIEW_TOP = 860.0f;
    static constexpr float NUMBER_VIEW_MARGIN = 12.0f;
    static constexpr float NUMBER_LIFE = 1.0f;
    static constexpr std::int16_t DAMAGE_BATCH = 5;
    static constexpr std::int16_t DAMAGE_CRITICAL_BATCH = 2;
    static constexpr std::int16_t DAMAGE_BONUS_BATCH = 10;
    static constexpr std::int16_t DAMAGE_PET_BATCH = 5;
    static constexpr std::int16_t DAMAGE_OFFLINE_GOLD_BATCH = 1;
    // Text ids of the HUD.
    static constexpr int TEXT_CHESTS = 1;
    static constexpr int TEXT_PER_SECOND = 2;
    static constexpr int TEXT_DAYS = 3;
    static constexpr int TEXT_CHEST_UNIT = 4;
    static constexpr int TEXT_CHEST_UNIT_ONE = 5;
    static constexpr int TEXT_LAIR_FLOOR = 108;
    // Chest counter colours: below the storage size, and at or above it.
    static constexpr platform::Colour CHEST_COLOUR{0.8352941f, 0.8352941f, 0.8352941f, 1.0f};
    static constexpr platform::Colour CHEST_FULL_COLOUR{1.0f, 0.2f, 0.2f, 1.0f};

    // One floating number on screen.
    struct DAMAGE_INFO {
        bool m_bIsCritical = false;
        bool m_bIsBonus = false;
        bool m_bByPet = false;
        bool m_bOfflineGold = false;
        float m_fLifeTime = 0.0f;
        engine::SceneObject* m_GameObject = nullptr;
    };

    // ---- scene references (wired by the set-up function) ----
    engine::SceneObject* m_HPGauge = nullptr;
    engine::Sprite* m_HPGaugeBar = nullptr;
    // Templates of the five number styles.
    std::string m_Damage = "hud_damage";
    std::string m_DamageCritical = "hud_damage_critical";
    std::string m_DamageBonus = "hud_damage_bonus";
    std::string m_DamagePet = "hud_damage_pet";
    std::string m_DamageOfflineGold = "hud_damage_offline_gold";
    engine::Label* m_ChestLabel = nullptr;
    engine::Label* m_GoldLabel = nullptr;
    engine::Label* m_CashLabel = nullptr;
    engine::Label* m_ScrollLabel = nullptr;
    engine::Label* m_SellPerSec = nullptr;
    engine::Sprite* m_SellBar = nullptr;
    engine::TweenPosition* m_SellBarPosition = nullptr;
    engine::TweenAlpha* m_SellBarAlpha = nullptr;
    std::array<engine::Sprite*, MAX_TRANSPORTS> m_SellAnimation{};
    engine::SceneObject* m_SellChest = nullptr;
    std::array<engine::Sprite*, MAX_SKILL_ICONS> m_SkillIcons{};
    engine::Label* m_DayLabel = nullptr;
    engine::Label* m_BlackDargonCountLabel = nullptr;
    engine::Label* m_BlackDargonTimerLabel = nullptr;
    engine::SceneObject* m_SpeechBalloon = nullptr;
    engine::TweenAlpha* m_SpeechBalloonAlpha = nullptr;
    engine::Label* m_SpeechText = nullptr;
    engine::SceneObject* m_OfflineReward = nullptr;
    // Where the numbers live ("MainUI").
    engine::SceneObject* m_NumberParent = nullptr;

    // ---- collaborators (found once after creation) ----
    BalanceController* m_BalanceController = nullptr;
    BattleFace* m_BattleController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    const SpeechScript* m_SpeechScript = nullptr;

    // ---- state ----
    std::unique_ptr<NumberPool> m_DamagePool;
    std::unique_ptr<NumberPool> m_DamageCriticalPool;
    std::unique_ptr<NumberPool> m_DamageBonusPool;
    std::unique_ptr<NumberPool> m_DamagePetPool;
    std::unique_ptr<NumberPool> m_DamageOfflineGoldPool;
    std::vector<DAMAGE_INFO> m_DamageList;
    int m_iLastSpeechIndex = -1;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Finds the collaborators, makes the pools, hides the sell bar, shows the cart.
    void Setup();
    // The counters, the sell rate, the day or the lair labels, the skill icons on change.
    void UpdateLabels();
    // Ages the floating numbers and returns the expired ones to their pools.
    void MoveDamages(float dt);

    // ---- called by the loop, the monsters, the chests and the economy ----
    void ShowDamage(std::int64_t iDamage, bool bCritical, bool bByPet) override;
    void ShowDamage(Vec3 vPos_From, Vec3 vPos_To, const std::string& strDamage, bool bCritical, bool bBonus,
                    bool bByPet, bool bOfflineGold) override;
    void ShowHPGauge(Vec3 vMonsterBound) override;
    bool NeedsHPGaugeBound() const override;
    void SetHPGauge(float fRate) override;
    void HideHPGauge() override;
    void ShowSellChest(std::uint64_t lLastSellPerSecond) override;
    void SetTransportIcon() override;
    void UpdateSkillIcon() override;
    void ShowSpeechBalloon() override;
    void HideSpeechBalloon() override;
    void ShowBlackDragonsLairLabels(bool bLair) override;
    void HideOfflineReward() override;

    // ---- texts (hud_texts.cpp) ----
    // A floating number's text: the amount with the chest unit (singular in English for
    // exactly "1" and "Bonus 1"); offline gold as it is.
    static std::string DamageText(const std::string& strDamage, bool bOfflineGold);
    // The day counter: the day text read as a format when it holds {0} ("Day {0}"), so that
    // a language can put the number where it reads right, else as a suffix after the number.
    static std::string DayText(std::int32_t iDay);
    // "mm:ss" of the lair time left (truncated to whole seconds).
    static std::string BlackDragonsLairTimerText(float fTimer);
    // The chest counter text and whether it is red (chests at the storage size without
    // the bonus).
    static std::string ChestText(std::uint64_t lChests, std::uint64_t lCapacity);
    static bool ChestCounterFull(std::uint64_t lChests, std::uint64_t lStorageSize);
    // The chests sold per second with the running sell skill's factor.
    static std::uint64_t SellPerSecondShown(std::uint64_t lSellPerSecond, float fSell2xTimer,
                                            float fSell4xTimer);
    // The transport whose cart is shown: the highest owned, or 0.
    static int BestTransport(const std::array<std::int32_t, MAX_TRANSPORTS>& levels);

    // Where a number centred at `at`, halfWidth by halfHeight around its centre, stays
    // inside the battle view: moved in from whichever edge it would cross.
    static Vec3 KeepNumberInView(Vec3 at, float halfWidth, float halfHeight);

    // The pool of a style, and the style of a number.
    NumberPool* PoolOf(FloatingNumberStyle style) const;
    static FloatingNumberStyle StyleOf(bool bCritical, bool bBonus, bool bByPet, bool bOfflineGold);

    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    // The language the HUD's texts are made in: the current language and its text table.
    using TextSource = std::pair<int, const void*>;
    static TextSource CurrentTextSource();
    // What each label's text was last made from (the label shows it until one changes). The
    // language is checked once a frame: when it changes, every label made from a text is made
    // again, so the gates below hold only the numbers.
    engine::ChangeGate<TextSource> m_TextsShown;
    engine::ChangeGate<std::uint64_t, std::uint64_t, bool> m_ChestShown;
    engine::ChangeGate<std::uint64_t> m_GoldShown;
    engine::ChangeGate<std::int32_t> m_CashShown;
    engine::ChangeGate<std::int32_t> m_ScrollShown;
    engine::ChangeGate<std::uint64_t> m_SellPerSecShown;
    engine::ChangeGate<std::int32_t> m_LairScoreShown;
    engine::ChangeGate<int> m_LairTimerShown;
    engine::ChangeGate<std::int32_t> m_DayShown;

    // The number part of each object the pools made, found once when it was made: looking
    // it up by type costs a failed cast per part on every number shown.
    std::unordered_map<const engine::SceneObject*, FloatingNumber*> m_NumberParts;
    FloatingNumber* NumberPart(engine::SceneObject& number) const;
    // The chest counter's composite, taken apart once.
    PlainComposite m_ChestComposite;

    std::unique_ptr<NumberPool> MakePool(std::int16_t batch, const std::string& templateName);
};

} // namespace hs
