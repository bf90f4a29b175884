/*
 * Drives the battle HUD: money, chest and day labels, the HP gauge, skill and transport icons, the
 * speech balloon and the pools behind the floating damage numbers. Setup finds the collaborators
 * and builds the pools, and has to run before the first update, which uses them unchecked. From
 * then on each frame pulls the label values from the save data and the battle, while the gauge,
 * balloon and sell bar change only when somebody calls their methods. Widgets are wired from
 * outside and may be null, so they are tested before use.
 */
#include "battle/battle_ui_controller.hpp"

#include "battle/hud_texts.hpp"
#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "platform/format.hpp"
#include "platform/random.hpp"

#include <algorithm>

namespace hs {

namespace {
// Switches the widget's whole object, not just the component, and lets callers pass slots that
// were left unwired.
void showObject(engine::Component* widget, bool bShow) {
    if (widget)
        widget->object().setActive(bShow);
}
} // namespace

void BattleUIController::OnCreate() {
    RegisterConsole(scene().console());
}

void BattleUIController::OnStart() {
    Setup();
}

void BattleUIController::Setup() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_BattleController = &s.require<BattleFace>(names::kBattle);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    // A table, not a controller: a scene without the shipped texts shows empty balloons.
    m_SpeechScript = s.Find<SpeechScript>(names::kTextScripts);
    // A wired parent wins, then the main UI object, then the UI root. This must be settled before
    // the pools below are made, because their factories read m_NumberParent when they run.
    if (!m_NumberParent) {
        m_NumberParent = s.findObject(names::kMainUI);
        if (!m_NumberParent)
            m_NumberParent = &s.uiRoot();
    }

    m_DamagePool = MakePool(DAMAGE_BATCH, m_Damage);
    m_DamageCriticalPool = MakePool(DAMAGE_CRITICAL_BATCH, m_DamageCritical);
    m_DamageBonusPool = MakePool(DAMAGE_BONUS_BATCH, m_DamageBonus);
    m_DamagePetPool = MakePool(DAMAGE_PET_BATCH, m_DamagePet);
    m_DamageOfflineGoldPool = MakePool(DAMAGE_OFFLINE_GOLD_BATCH, m_DamageOfflineGold);
    m_DamageList.clear();

    // The bar stays off until ShowSellChest is called with a non-zero amount.
    if (m_SellBar)
        m_SellBar->setEnabled(false);
    SetTransportIcon();
}

std::unique_ptr<BattleUIController::NumberPool>
BattleUIController::MakePool(std::int16_t batch, const std::string& templateName) {
    // The factory outlives this call inside the pool, so the template name is captured by value; a
    // reference would dangle.
    return std::make_unique<NumberPool>(batch, [this, templateName]() {
        engine::SceneObject& number = scene().Instantiate(templateName, {}, {}, m_NumberParent);
        number.setLocalScale({1, 1, 1});
        // New numbers start hidden, so pooled ones that are not in use stay off the screen.
        number.setActive(false);
        // Remembers each number's FloatingNumber by object, which saves a component search later.
        // A template without that part gets no entry, so a lookup has to allow for a miss.
        if (FloatingNumber* part = number.getComponent<FloatingNumber>())
            m_NumberParts.emplace(&number, part);
        return &number;
    });
}

void BattleUIController::OnUpdate(float dt) {
    UpdateLabels();
    MoveDamages(dt);
}

BattleUIController::TextSource BattleUIController::CurrentTextSource() {
    // Language and text table together identify the wording; a change in either one makes the
    // labels built from it stale.
    return {ScriptTool::m_iLanguage, &GlobalText::Text()};
}

// Runs every frame; a label's text is made only when what it shows has changed.
void BattleUIController::UpdateLabels() {
    BalanceController& b = *m_BalanceController;
    const GameSaveData& d = b.data;
    // A language switch leaves the numbers as they were, so the remembered values are dropped to
    // force these labels to be rebuilt in this same pass. The cash and scroll labels are bare
    // digits and need no such reset.
    if (m_TextsShown.changed(CurrentTextSource())) {
        m_ChestShown.forget();
        m_GoldShown.forget();
        m_SellPerSecShown.forget();
        m_LairScoreShown.forget();
        m_DayShown.forget();
    }

    if (m_ChestLabel) {
        const std::uint64_t size = b.GetCurrentStorageSize();
        // With a size of 100 and a bonus of 20 the label shows a limit of 120, while the full test
        // is still given 100.
        const std::uint64_t capacity = size + b.m_lStorageBonus;
        // The bonus raises what the counter shows, not the point at which it turns red.
        const bool full = ChestCounterFull(d.m_lChests, size);
        // full is compared as well because size and bonus can shift against each other and leave
        // capacity equal, yet the colour may have to change.
        if (m_ChestShown.changed(d.m_lChests, capacity, full)) {
            m_ChestComposite.FormatInto(m_ChestLabel->text, hudText(TEXT_CHESTS), d.m_lChests, capacity);
            m_ChestLabel->colour = full ? CHEST_FULL_COLOUR : CHEST_COLOUR;
        }
    }
    if (m_GoldLabel && m_GoldShown.changed(d.m_lMoney))
        m_GoldLabel->text = BalanceController::MakeNumberUnit(d.m_lMoney);
    if (m_CashLabel && m_CashShown.changed(d.m_iStones))
        m_CashLabel->text = std::to_string(d.m_iStones);
    if (m_ScrollLabel && m_ScrollShown.changed(d.m_iScrolls))
        m_ScrollLabel->text = std::to_string(d.m_iScrolls);
    if (m_SellPerSec) {
        // Skill ids start at one and the timer array at zero, hence the - 1. The result is what
        // gets compared, so a boost that starts or ends updates the label even if the base rate
        // stands still.
        const std::uint64_t shown = SellPerSecondShown(d.m_lSellPerSecond, d.m_fSkillTimer[SKILL_SELL_2X - 1],
                                                       d.m_fSkillTimer[SKILL_SELL_4X - 1]);
        if (m_SellPerSecShown.changed(shown))
            m_SellPerSec->text = std::to_string(shown) + hudText(TEXT_PER_SECOND);
    }
    // Only the labels of the current mode are refreshed. The day text waits until the lair is
    // left.
    if (m_BattleController->IsBlackDragonsLair()) {
        if (m_BlackDargonCountLabel) {
            const int score = m_BattleController->GetBlackDragonsLairScore();
            if (m_LairScoreShown.changed(score))
                m_BlackDargonCountLabel->text = hudFormat(TEXT_LAIR_FLOOR, {score});
        }
        if (m_BlackDargonTimerLabel) {
            // The clock shows whole seconds, so its text changes once a second.
            const float timer = m_BattleController->GetBlackDragonsLairTimer();
            // The cast drops the fraction, so 12.9 and 12.1 both give 12 and cause no rewrite;
            // zero and negative times give 0.
            const int seconds = timer > 0.0f ? static_cast<int>(timer) : 0;
            if (m_LairTimerShown.changed(seconds))
                m_BlackDargonTimerLabel->text = BlackDragonsLairTimerText(timer);
        }
    } else if (m_DayLabel && m_DayShown.changed(d.m_iDay)) {
        m_DayLabel->text = DayText(d.m_iDay);
    }
    // The flag is only read here, so the icons are rebuilt on every frame for as long as it stays
    // set.
    if (b.m_bSkillChanged)
        UpdateSkillIcon();
}

// True only while a wired gauge is hidden, the one case in which ShowHPGauge uses the bound;
// callers can skip working it out otherwise.
bool BattleUIController::NeedsHPGaugeBound() const {
    return m_HPGauge && !m_HPGauge->activeSelf();
}

// The position is chosen once per showing. To place the gauge for another monster, HideHPGauge has
// to come first, or the call does nothing.
void BattleUIController::ShowHPGauge(Vec3 vMonsterBound) {
    if (!NeedsHPGaugeBound())
        return;
    const Vec3 p = m_HPGauge->localPosition();
    // Height grows with the monster's bound until the cap, so a very tall monster cannot push the
    // gauge higher than HP_GAUGE_MAX_Y.
    const float y = std::min(HP_GAUGE_MAX_Y, vMonsterBound.y * HP_GAUGE_Y_PER_UNIT + HP_GAUGE_BASE_Y);
    m_HPGauge->setLocalPosition({HP_GAUGE_X, y, p.z});
    m_HPGauge->setActive(true);
}

void BattleUIController::SetHPGauge(float fRate) {
    if (!m_HPGaugeBar)
        return;
    // Cut down to whole units, and a rate below zero from an overkill counts as an empty bar.
    const int width = std::max(0, static_cast<int>(fRate * HP_GAUGE_WIDTH));
    m_HPGaugeBar->size.x = static_cast<float>(width);
    // Without a readability service the ordinary sprite is used. The look is checked on each call,
    // so a palette change shows at the next hit.
    const engine::Readability* r = scene().services().readability;
    const char* look = r != nullptr && r->colourBlindPalette() ? HP_GAUGE_SAFE_SPRITE : HP_GAUGE_SPRITE;
    if (m_HPGaugeBar->spriteName != look)
        m_HPGaugeBar->spriteName = look;
    // The bar shrinks toward its left end.
    engine::SceneObject& bar = m_HPGaugeBar->object();
    const Vec3 p = bar.localPosition();
    // Position refers to the bar's centre, so it moves by half the lost width. If the full width
    // were 200, a rate of 0.5 would give width 100 and x -50: the bar then spans -100 to 0, and
    // its left end has not moved.
    bar.setLocalPosition({(static_cast<float>(width) - HP_GAUGE_WIDTH) * 0.5f, p.y, p.z});
}

void BattleUIController::HideHPGauge() {
    if (m_HPGauge)
        m_HPGauge->setActive(false);
}

void BattleUIController::ShowSellChest(std::uint64_t lLastSellPerSecond) {
    // Both tweens are rewound before anything else, even when nothing was sold, so that the next
    // run starts from the beginning and not from where the last one stopped.
    if (m_SellBarPosition)
        m_SellBarPosition->resetToBeginning();
    if (m_SellBarAlpha)
        m_SellBarAlpha->resetToBeginning();
    if (!m_SellBar)
        return;
    if (lLastSellPerSecond != 0) {
        m_SellBar->setEnabled(true);
        if (m_SellBarPosition)
            m_SellBarPosition->playForward();
        if (m_SellBarAlpha)
            m_SellBarAlpha->playForward();
    } else {
        m_SellBar->setEnabled(false);
    }
}

void BattleUIController::SetTransportIcon() {
    // A new game's reset calls this from the economy's creation, before the HUD is set up;
    // Setup shows the icon itself.
    if (!m_BalanceController)
        return;
    const int best = BestTransport(m_BalanceController->data.m_iTransportLevel);
    // At most one icon is left showing; an index outside the range hides them all.
    for (int i = 0; i < MAX_TRANSPORTS; ++i)
        showObject(m_SellAnimation[static_cast<std::size_t>(i)], i == best);
}

// Fills the icon slots from 1 upwards without gaps, then hides the rest; slot 0 is not touched.
// The lair's icon takes the first place when it applies, and running skills follow in id order.
void BattleUIController::UpdateSkillIcon() {
    int slot = 1;
    auto show = [this, &slot](std::string sprite) {
        if (engine::Sprite* icon = m_SkillIcons[static_cast<std::size_t>(slot)]) {
            icon->spriteName = std::move(sprite);
            icon->setEnabled(true);
            icon->object().setActive(true);
        }
        // Advances even if the slot has no sprite wired, so later icons keep their places.
        ++slot;
    };
    if (m_BattleController->IsBlackDragonsLair())
        show("GUI_icon_speedup");
    for (int j = SKILL_DROP_2X; j <= SKILL_SELL_4X; ++j) {
        // The slot test keeps show from indexing past the array; running skills that no longer fit
        // get neither an icon nor a music request.
        if (m_BalanceController->data.m_fSkillTimer[static_cast<std::size_t>(j - 1)] > 0.0f &&
            slot < MAX_SKILL_ICONS) {
            // The sprite number is one above the skill id: id 3 uses "GUI_icon_magic4".
            show(platform::Format("GUI_icon_magic{0:0}", j + 1));
            m_SoundController->PlayEventBGM(SKILL);
        }
    }
    for (; slot < MAX_SKILL_ICONS; ++slot)
        showObject(m_SkillIcons[static_cast<std::size_t>(slot)], false);
}

void BattleUIController::ShowSpeechBalloon() {
    if (m_BalanceController->data.m_bHideBalloon)
        return;
    platform::Random* random = scene().services().random;
    int index = 0;
    // Draws again until the speech differs from the last one, which needs at least two speeches to
    // end. Without a random source it steps through them in order, wrapping to 0 after the last.
    do {
        index = random ? random->Range(0, SpeechScript::MAX_SPEECHES)
                       : (m_iLastSpeechIndex + 1) % SpeechScript::MAX_SPEECHES;
    } while (index == m_iLastSpeechIndex);
    if (m_SpeechText) {
        const auto speeches = m_SpeechScript ? m_SpeechScript->m_SpeechInfo() : std::span<const SpeechInfo>{};
        // The index is limited by a constant, not by the loaded table, so a short or absent table
        // gives an empty text instead of a read past its end.
        m_SpeechText->text = static_cast<std::size_t>(index) < speeches.size()
                                 ? speeches[static_cast<std::size_t>(index)].m_strSpeech
                                 : std::string();
    }
    m_iLastSpeechIndex = index;
    // The object is activated before its alpha tween starts, since HideSpeechBalloon only fades it
    // and leaves its active state alone.
    if (m_SpeechBalloon)
        m_SpeechBalloon->setActive(true);
    if (m_SpeechBalloonAlpha)
        m_SpeechBalloonAlpha->playForward();
}

void BattleUIController::HideSpeechBalloon() {
    if (m_SpeechBalloonAlpha)
        m_SpeechBalloonAlpha->playReverse();
}

void BattleUIController::ShowBlackDragonsLairLabels(bool bLair) {
    showObject(m_BlackDargonCountLabel, bLair);
    showObject(m_BlackDargonTimerLabel, bLair);
    showObject(m_DayLabel, !bLair);
}

void BattleUIController::HideOfflineReward() {
    if (m_OfflineReward)
        m_OfflineReward->setActive(false);
}

void BattleUIController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kBattleUI);
    // Takes the label pointer when the console asks, not at registration, so labels wired later
    // are still seen; an unwired one reads as empty.
    auto text = [](engine::Label* const& label) { return label ? label->text : std::string(); };
    c.getter("m_ChestLabel", [this, text] { return text(m_ChestLabel); });
    c.getter("m_GoldLabel", [this, text] { return text(m_GoldLabel); });
    c.getter("m_CashLabel", [this, text] { return text(m_CashLabel); });
    c.getter("m_ScrollLabel", [this, text] { return text(m_ScrollLabel); });
    c.getter("m_SellPerSec", [this, text] { return text(m_SellPerSec); });
    c.getter("m_DayLabel", [this, text] { return text(m_DayLabel); });
    c.getter("m_BlackDargonCountLabel", [this, text] { return text(m_BlackDargonCountLabel); });
    c.getter("m_BlackDargonTimerLabel", [this, text] { return text(m_BlackDargonTimerLabel); });
    c.getter("m_SpeechText", [this, text] { return text(m_SpeechText); });
    c.readOnly("m_iLastSpeechIndex", &m_iLastSpeechIndex);
    c.getter("m_iDamageCount", [this] { return static_cast<std::int32_t>(m_DamageList.size()); });
    c.getter("m_bHPGaugeShown", [this] { return m_HPGauge && m_HPGauge->activeSelf(); });
    c.getter("m_fHPGaugeWidth", [this] { return m_HPGaugeBar ? m_HPGaugeBar->size.x : 0.0f; });
    c.getter("m_iTransportIcon", [this] {
        for (int i = 0; i < MAX_TRANSPORTS; ++i)
            if (const engine::Sprite* s = m_SellAnimation[static_cast<std::size_t>(i)];
                s && s->object().activeSelf())
                return i;
        // No transport icon is active, or none is wired.
        return -1;
    });
    c.operation("ShowSpeechBalloon", [this] { ShowSpeechBalloon(); });
    c.operation("HideSpeechBalloon", [this] { HideSpeechBalloon(); });
    c.operation("ShowSellChest", [this](std::uint64_t n) { ShowSellChest(n); });
    c.operation("SetTransportIcon", [this] { SetTransportIcon(); });
    c.operation("UpdateSkillIcon", [this] { UpdateSkillIcon(); });
    c.operation("ShowDamage",
                [this](std::int64_t n, bool bCritical, bool bByPet) { ShowDamage(n, bCritical, bByPet); });
    // Any kind of number at a HUD point, for looking at the styles and palettes.
    c.operation("ShowNumber", [this](float x, float y, std::string text, bool bCritical, bool bBonus,
                                     bool bByPet, bool bOfflineGold) {
        // The number travels 60 units straight up: from y 100 it ends at 160.
        ShowDamage({x, y, 0.0f}, {x, y + 60.0f, 0.0f}, text, bCritical, bBonus, bByPet, bOfflineGold);
    });
}

} // namespace hs
