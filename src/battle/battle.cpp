// Battle: set-up, the per-frame loop, the walks, strikes, taps, golden chest, offline
// reward and the pets' entry points.

#include "battle/battle.hpp"

#include "battle/drop_chest.hpp"
#include "battle/monster_controller.hpp"
#include "battle/real_monster_controller.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "economy/saturating.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <limits>
#include <string>

namespace hs {

namespace {

// A float amount as unsigned 64 bits, truncated; negatives and NaN give 0, values past the
// 64-bit range its top.
std::uint64_t floatToUnsigned(float value) {
    // Negating the comparison catches NaN too, for which every ordering test is false.
    if (!(value > 0.0f))
        return 0;
    // As a float this constant is 2^64, the first value that no longer fits; casting it or
    // anything larger would be undefined.
    if (value >= 1.8446744e19f)
        return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

} // namespace

void Battle::OnCreate() {
    RegisterConsole(scene().console());
}

void Battle::OnStart() {
    Setup();
}

void Battle::OnUpdate(float dt) {
    Update(dt);
}

void Battle::OnDestroy() {
    scene().console().removeObject("Battle");
    // The lists only point at chests and do not own them, so emptying them is enough.
    m_DropChests.clear();
    m_WaitDropChests.clear();
    m_DropGoldChestInstance = nullptr;
}

void Battle::Log(const std::string& line) const {
    platform::log::debug("Battle: " + line);
}

Battle::ChestPool Battle::MakePool(std::int16_t batch, const std::string& model, Vec3 rotation) {
    // model and rotation are copied into the function, so it stays valid after MakePool returns.
    // It also holds this, so the pool must not be used past the life of the Battle. New instances
    // become inactive children of the battle's object.
    return ChestPool(batch, [this, model, rotation]() {
        engine::SceneObject& o = scene().Instantiate(model, DropChest::DROP_POSITION, rotation, &object());
        o.setActive(false);
        return &o;
    });
}

// The controllers are looked up first because BattleStart at the end already uses the player, the
// monsters, the background and the balance.
void Battle::Setup() {
    m_iRound = 0;
    m_bRoundMoveEnd = false;

    engine::Scene& s = scene();
    m_PlayerController = &s.require<PlayerControllerFace>(names::kPlayer);
    m_MonsterController = &s.require<MonsterController>(names::kMonsters);
    m_RealMonsterController = &s.require<RealMonsterController>(names::kRealMonsters);
    m_Background = &s.require<BackgroundFace>(names::kBackground);
    m_UIBattleController = &s.require<BattleUIControllerFace>(names::kBattleUI);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_UIMainTabController = &s.require<TabMainUIFace>(names::kMainTab);
    m_HoardspireController = &s.require<HoardspireControllerFace>(names::kHoardspire);
    m_CutSceneController = &s.require<CutSceneControllerFace>(names::kCutScene);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);
    m_AchievementController = &s.require<AchievementController>(names::kAchievements);
    m_AdsController = &s.require<AdsControllerFace>(names::kAds);

    // Before the pools: the keeper's update must come ahead of every chest's in the frame.
    if (!m_ChestKeeper) {
        // Added only once, so running Setup again does not leave two keepers.
        m_ChestKeeper = &object().addComponent<DropChestKeeper>();
        m_ChestKeeper->m_BattleController = this;
    }
    m_DropChestPool = std::make_unique<ChestPool>(MakePool(DROP_CHEST_BATCH, m_DropBoxModel, CHEST_ROTATION));
    m_DropGoldChestPool =
        std::make_unique<ChestPool>(MakePool(DROP_GOLD_CHEST_BATCH, m_DropGoldBoxModel, GOLD_CHEST_ROTATION));

    m_DropChests.clear();
    m_WaitDropChests.clear();
    if (m_btnGoldBoxOpen)
        m_btnGoldBoxOpen->object().setActive(false);

    // Places the first line-up with no boss, then makes sure that no strike timer is running.
    BattleStart(false);
    EndAttack();
}

// ---- the per-frame loop ----

void Battle::Update(float dt) {
    // While a restart is pending nothing else of the battle runs, neither walks nor strikes.
    if (m_bGameReset || m_bGameLoad || m_bBlackDragonsLairLoad) {
        UpdateRestart(dt);
        return;
    }

    if (m_BalanceController->m_bShowOpening)
        return;

    // A false result means the lair's time ran out in this frame, and the rest of the frame is
    // skipped.
    if (m_bIsBlackDragonsLair && !UpdateLairTimer(dt))
        return;

    // A monster counts as beaten only after its walk has ended. Advance comes before the choice
    // below, so the new round gets its first update in the same frame.
    if (m_bRoundMoveEnd && MonsterDead(m_iRound))
        Advance();

    if (m_iRound == 0)
        BattleUpdate(dt);
    else if (m_iRound >= 1 && m_iRound <= 4)
        NextBattleUpdate(dt);
    else if (m_iRound == 5)
        EndBattleUpdate(dt);

    // Runs after the walks, so an attack started in this frame already counts this frame's time.
    MoveAttack(dt);
}

// The rare branches of the frame are kept out of line: inlined, they would make every frame
// save and restore the registers they need.
[[gnu::noinline]] void Battle::UpdateRestart(float dt) {
    // A restart waits out its blackout with the loop parked, then rebuilds: a reset
    // before a reload before a lair entry, when more than one was asked for.
    m_fGameResetTimer -= dt;
    // The subtraction happens first, so the rebuild comes in the frame in which the timer reaches
    // zero or drops below it.
    if (m_fGameResetTimer > 0.0f)
        return;
    if (m_bGameReset)
        GameResetRebuild();
    else if (m_bGameLoad)
        ReloadRebuild();
    else
        BlackDragonsLairEntry();
}

// Returns whether the frame may go on.
[[gnu::noinline]] bool Battle::UpdateLairTimer(float dt) {
    m_fBlackDragonsLairTimer -= dt;
    if (m_fBlackDragonsLairTimer <= 0.0f) {
        m_fBlackDragonsLairTimer = 0.0f;
        ExitBlackDragonsLair();
        // The loop is parked for the blackout from here on; running the run-off step
        // in this frame would undo the full blackout the exit has just started.
        return false;
    }
    return true;
}

// ---- the active line-up ----

engine::SceneObject* Battle::CurrentMonsterObject(int iIndex) const {
    // The lair has its own monster controller. The round code asks through these helpers, so the
    // same steps serve both line-ups.
    return m_bIsBlackDragonsLair ? m_RealMonsterController->GetMonster(iIndex)
                                 : m_MonsterController->GetMonster(iIndex);
}

float Battle::MonsterAlpha(int iIndex) const {
    return m_bIsBlackDragonsLair ? m_RealMonsterController->GetAlpha(iIndex)
                                 : m_MonsterController->GetAlpha(iIndex);
}

bool Battle::MonsterDead(int iIndex) const {
    return m_bIsBlackDragonsLair ? m_RealMonsterController->IsDead(iIndex)
                                 : m_MonsterController->IsDead(iIndex);
}

Vec3 Battle::MonsterBound(int iIndex) const {
    return m_bIsBlackDragonsLair ? m_RealMonsterController->GetBoundSize(iIndex)
                                 : m_MonsterController->GetBoundSize(iIndex);
}

float Battle::MonsterHPRate(int iIndex) const {
    return m_bIsBlackDragonsLair ? m_RealMonsterController->GetHPRate(iIndex)
                                 : m_MonsterController->GetHPRate(iIndex);
}

// The sign of speed gives the direction, and SpeedFactor scales every walk and scroll that goes
// through here. A missing object is ignored.
void Battle::MoveX(engine::SceneObject* o, float speed, float dt) {
    if (!o)
        return;
    Vec3 p = o->position();
    p.x += speed * SpeedFactor() * dt;
    o->setPosition(p);
}

void Battle::ScrollBackground(float limitX, float dt) {
    engine::SceneObject* bg = m_Background->GetBackground();
    // The near layer alone decides whether to scroll. The limit is tested before the step, so the
    // last step may carry it slightly past.
    if (!bg || !(bg->position().x > limitX))
        return;
    ScrollBackgroundStep(bg, dt);
}

// Most frames find the background already stopped: the move stays out of their way.
[[gnu::noinline]] void Battle::ScrollBackgroundStep(engine::SceneObject* bg, float dt) {
    MoveX(bg, m_fBackgroundSpeed, dt);
    // The far layer moves at half the speed, which makes it look more distant. Maps without one
    // pass null, which MoveX ignores.
    MoveX(m_Background->GetBackground2nd(), m_fBackgroundSpeed * 0.5f, dt);
}

// ---- round 0 ----

int Battle::MapForBattleStart(bool bLair, bool bSetBoss, int iCurrentMap, int iDay) {
    // The lair outranks a boss, and a boss outranks the map of the day. A result of -1 means to
    // keep the current map.
    if (bLair)
        return MAP_LAIR;
    if (bSetBoss)
        return MAP_BOSS;
    // The map normally changes on days ending in 1: day 21 gives 2 and day 31 gives 0. Coming from
    // the lair or boss map it has to be chosen on any day, so day 15 gives 1 there, while on an
    // ordinary map it gives -1.
    if (iCurrentMap == MAP_LAIR || iCurrentMap == MAP_BOSS || iDay % 10 == 1)
        return (iDay / 10) % 3;
    return -1;
}

void Battle::BattleStart(bool bSetBoss) {
    const int map = MapForBattleStart(m_bIsBlackDragonsLair, bSetBoss, m_Background->GetCurrentMapIndex(),
                                      m_BalanceController->data.m_iDay);
    // The map changes before anything is placed, because the background getters below return the
    // layers of the map now shown.
    if (map >= 0)
        m_Background->ChangeMap(map);

    m_iRound = 0;
    if (engine::SceneObject* hero = m_PlayerController->GetPlayerObject())
        hero->setPosition(PLAYER_START);
    // Every slot goes back to the start, although only the first is shown; the others wait there
    // until their round.
    for (int i = 0; i < MONSTER_SLOTS; ++i)
        if (engine::SceneObject* m = CurrentMonsterObject(i))
            m->setPosition(MONSTER_START);

    if (engine::SceneObject* bg = m_Background->GetBackground())
        bg->setPosition(BACKGROUND_START);
    if (engine::SceneObject* bg2 = m_Background->GetBackground2nd()) {
        // The far layer's start depends on the map shown; the boss and lair maps share one.
        const int shown = m_Background->GetCurrentMapIndex();
        if (shown == MAP_BOSS || shown == MAP_LAIR)
            bg2->setPosition(BACKGROUND_2ND_START_MAP34);
        else if (shown == 2)
            bg2->setPosition(BACKGROUND_2ND_START_MAP2);
    }

    m_fPlayerSpeed = PLAYER_SPEED;
    m_fMonsterSpeed = MONSTER_SPEED;
    m_fBackgroundSpeed = BACKGROUND_SPEED_FIRST;

    // One monster is visible at a time; NextBattleStart switches on the later ones.
    for (int i = 0; i < MONSTER_SLOTS; ++i)
        if (engine::SceneObject* m = CurrentMonsterObject(i))
            m->setActive(i == 0);

    m_Background->FadeIn();
}

// Hero and first monster walk in independently. The hero starts striking once he stands in place,
// while the round can end only after the monster has arrived too. A missing object counts as
// arrived.
void Battle::BattleUpdate(float dt) {
    engine::SceneObject* hero = m_PlayerController->GetPlayerObject();
    if (hero && hero->position().x < PLAYER_FIGHT_X) {
        MoveX(hero, m_fPlayerSpeed, dt);
    } else {
        m_PlayerController->SetMoving(false);
        // Called in every frame the hero stands here; StartAttack ignores the repeats.
        StartAttack();
    }

    engine::SceneObject* monster = CurrentMonsterObject(0);
    if (monster && monster->position().x > MONSTER_FIGHT_X) {
        MoveX(monster, m_fMonsterSpeed, dt);
    } else {
        if (m_bIsBlackDragonsLair)
            m_RealMonsterController->SetMoving(0, false);
        else
            m_MonsterController->SetMoving(0, false);
        m_bRoundMoveEnd = true;
    }

    ScrollBackground(BACKGROUND_STOP_X, dt);
}

// ---- strikes ----

void Battle::StartAttack() {
    // The round updates call this every frame. Without the check the timer would go back to 0 each
    // time and no strike would ever fall.
    if (m_bInAttack)
        return;
    m_fAttackTimer = 0.0f;
    m_bInAttack = true;
    // Chests of the previous fight can no longer be picked up by a tap.
    m_WaitDropChests.clear();
    m_UIBattleController->ShowSpeechBalloon();
}

void Battle::EndAttack() {
    m_fAttackTimer = 0.0f;
    m_bInAttack = false;
    // Chests still lying about are sped up and then forgotten here; they go back to their pool
    // through ReturnChest.
    for (DropChest* chest : m_DropChests)
        chest->m_fDestroySpeed = CHEST_HURRY_SPEED;
    m_DropChests.clear();
}

DropChest* Battle::TakeChest(bool bGoldChest) {
    ChestPool& pool = bGoldChest ? *m_DropGoldChestPool : *m_DropChestPool;
    engine::SceneObject* o = pool.pop();
    o->setActive(true);
    DropChest* chest = o->getComponent<DropChest>();
    // A template without the component is a mistake in the scene data, so it stops with an error
    // that names the template.
    if (!chest)
        throw engine::SceneError("template \"" + (bGoldChest ? m_DropGoldBoxModel : m_DropBoxModel) +
                                 "\" has no DropChest");
    return chest;
}

void Battle::MoveAttack(float dt) {
    if (!m_bInAttack)
        return;
    m_fAttackTimer += dt;
    if (!(m_fAttackTimer > ATTACK_INTERVAL))
        return;
    // Subtracting the interval, instead of setting 0, keeps the overshoot, so the average rate
    // does not depend on the frame time. A long frame still gives one strike, and what is left
    // over counts toward the following frames.
    m_fAttackTimer -= ATTACK_INTERVAL;
    Strike();
}

// About one frame in seventeen strikes: the strike is kept out of the frame's own code.
[[gnu::noinline]] void Battle::Strike() {
    // The order matters: damage is dealt first, then the gauge and number show its result, and the
    // chest dropped last is given the same amount.
    BalanceController& balance = *m_BalanceController;
    const bool critical = balance.CalcCritical();
    std::uint64_t damage = balance.GetCurrentWeaponDamage();
    // A critical strike doubles the damage. Anything above half the 64-bit range takes the
    // maximum, because the shift would lose the top bit.
    if (critical)
        damage = damage > (std::numeric_limits<std::uint64_t>::max() >> 1)
                     ? std::numeric_limits<std::uint64_t>::max()
                     : damage << 1;

    if (m_bIsBlackDragonsLair) {
        // The lair's monsters take an int, so larger damage is capped first. The value they return
        // replaces damage and is what the number and the chest use.
        const int iDamage = static_cast<int>(
            std::min<std::uint64_t>(damage, static_cast<std::uint64_t>(std::numeric_limits<int>::max())));
        damage = m_RealMonsterController->SetDamage(m_iRound, iDamage, critical);
    } else {
        // No amount is passed here; the number shown and the chest still use the weapon's damage.
        m_MonsterController->SetDamage(m_iRound, critical);
    }

    // The bound takes eight corners through the model's matrix; the gauge needs it only to go up.
    if (m_UIBattleController->NeedsHPGaugeBound())
        m_UIBattleController->ShowHPGauge(MonsterBound(m_iRound));
    // Read after SetDamage, so the gauge shows the state after this strike.
    m_UIBattleController->SetHPGauge(MonsterHPRate(m_iRound));
    // The display takes a signed number; larger amounts are capped so they do not turn negative.
    m_UIBattleController->ShowDamage(
        static_cast<std::int64_t>(std::min<std::uint64_t>(
            damage, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))),
        critical, false);

    bool gold = false;
    // The timer starts over only when a golden chest really drops. While a popup is up or no ad is
    // ready it stays past the interval, and the first strike that meets all conditions drops the
    // chest.
    if (balance.data.m_iDay >= GOLD_CHEST_MIN_DAY && balance.m_fGoldChestTimer > GOLD_CHEST_INTERVAL &&
        !balance.m_bPopupEnabled && m_AdsController->IsCorvaneAdsReady()) {
        balance.m_fGoldChestTimer = 0.0f;
        gold = true;
    }

    DropChest* chest = TakeChest(gold);
    // The grade comes from the ordinary line-up, so it is not asked for in the lair.
    const bool bossBonus =
        !m_bIsBlackDragonsLair && m_MonsterController->GetGrade(m_iRound) == Monster::MONSTER_BOSS;
    chest->Init(DropChest::DROP_POSITION, damage, bossBonus, gold);
    // A golden chest stays out of both lists: taps on the main screen do not reach it and
    // EndAttack does not hurry it. It is opened through OnClickGoldChest.
    if (gold) {
        m_SoundController->PlaySound(GOLDCHEST);
        m_DropGoldChestInstance = chest;
    } else {
        m_DropChests.push_back(chest);
        m_WaitDropChests.push_back(chest);
    }
}

// Puts a chest back into the pool it came from, golden or plain, so TakeChest can hand it out
// again.
void Battle::ReturnChest(DropChest& chest) {
    if (chest.m_bGoldChest) {
        if (m_btnGoldBoxOpen)
            m_btnGoldBoxOpen->object().setActive(false);
        if (m_DropGoldChestPool)
            m_DropGoldChestPool->push(&chest.object());
        // Forgets the instance only if it is this chest, so a newer golden chest keeps its place.
        if (m_DropGoldChestInstance == &chest)
            m_DropGoldChestInstance = nullptr;
    } else if (m_DropChestPool) {
        m_DropChestPool->push(&chest.object());
    }
}

// ---- kill and the rounds after ----

[[gnu::noinline]] void Battle::Advance() {
    // Ends the strikes before the round number moves, so none lands on the next monster while it
    // is still walking up.
    EndAttack();
    m_PlayerController->SetWaiting(true);
    m_UIBattleController->HideHPGauge();
    const int finished = m_iRound;
    m_iRound += 1;
    // Rounds 0 to 4 each have a monster. After the last one m_iRound is 5, the hero's run off the
    // screen.
    if (finished == 4)
        EndBattleStart();
    else
        NextBattleStart();
}

void Battle::NextBattleStart() {
    const int r = m_iRound;
    // Brings the next monster in from the start position, marked alive and walking.
    if (engine::SceneObject* m = CurrentMonsterObject(r)) {
        m->setPosition(MONSTER_START);
        m->setActive(true);
    }
    m_fMonsterSpeed = MONSTER_SPEED;
    m_fBackgroundSpeed = BACKGROUND_SPEED_NEXT;
    if (m_bIsBlackDragonsLair) {
        m_RealMonsterController->SetMoving(r, true);
        m_RealMonsterController->SetDead(r, false);
    } else {
        m_MonsterController->SetMoving(r, true);
        m_MonsterController->SetDead(r, false);
    }
    // Must be false before the next check in Update, or the new monster could be judged before it
    // has arrived.
    m_bRoundMoveEnd = false;
}

void Battle::NextBattleUpdate(float dt) {
    const int r = m_iRound;
    // The next walk waits until the beaten monster has faded out completely.
    if (MonsterAlpha(r - 1) > 0.0f)
        return;
    m_PlayerController->SetWaiting(false);

    engine::SceneObject* monster = CurrentMonsterObject(r);
    // From round 1 on the hero stays where he is; his walking animation, the nearing monster and
    // the scrolling background make the advance.
    if (monster && monster->position().x > MONSTER_FIGHT_X) {
        m_PlayerController->SetMoving(true);
        MoveX(monster, m_fMonsterSpeed, dt);
    } else {
        m_PlayerController->SetMoving(false);
        if (m_bIsBlackDragonsLair)
            m_RealMonsterController->SetMoving(r, false);
        else
            m_MonsterController->SetMoving(r, false);
        m_bRoundMoveEnd = true;
        // Like round 0 this branch repeats every frame, and only the first call has an effect.
        StartAttack();
    }

    // Each round lets the background run one step further left: round 1 stops one step past
    // BACKGROUND_STOP_X and round 4 four steps past.
    ScrollBackground(BACKGROUND_STOP_X - BACKGROUND_STEP_PER_ROUND * static_cast<float>(r), dt);
}

void Battle::EndBattleStart() {
    m_fPlayerSpeed = PLAYER_RUN_OFF_SPEED;
    // Keeps Update from calling Advance again during the run off.
    m_bRoundMoveEnd = false;
}

void Battle::EndBattleUpdate(float dt) {
    // The hero starts to run only after the fifth monster has faded.
    if (MonsterAlpha(4) > 0.0f)
        return;
    m_PlayerController->SetMoving(true);
    m_PlayerController->SetWaiting(false);
    // Repeated every frame of the run, which only sets the direction again, so the screen darkens
    // while he leaves.
    m_Background->FadeOut(false);
    m_UIBattleController->HideSpeechBalloon();

    engine::SceneObject* hero = m_PlayerController->GetPlayerObject();
    // Without a hero object there is no run to wait for, and the line-up ends at once.
    if (hero && hero->position().x < PLAYER_END_X) {
        MoveX(hero, m_fPlayerSpeed, dt);
        return;
    }
    EndOfLineUp();
}

// Closes a finished line-up and starts the next one. Outside the lair this is where the day goes
// up, which in turn decides the map and whether a boss comes.
[[gnu::noinline]] void Battle::EndOfLineUp() {
    m_PlayerController->SetMoving(true);
    m_bRoundMoveEnd = false;
    bool boss = false;
    if (m_bIsBlackDragonsLair) {
        EndBlackDragonsLairBattle();
    } else {
        BalanceController& balance = *m_BalanceController;
        // The day rises before BattleStart chooses the map: finishing day 20 makes it 21, which
        // switches to map 2 unless a boss is due. It stops at MAX_DAY.
        balance.data.m_iDay = std::min(addClamped(balance.data.m_iDay, 1), BalanceController::MAX_DAY);
        const int day = balance.data.m_iDay;
        m_AchievementController->ReportRanking(AchievementController::ADVENTURE_DAYS, day);
        balance.ReportFortuneRanking();
        // Exact matches are enough, because the day rises by one at a time here.
        if (day == 1000)
            m_AchievementController->Unlock(AchievementController::Breakthrough1000Days);
        else if (day == 10000)
            m_AchievementController->Unlock(AchievementController::Breakthrough10000Days);
        else if (day == 100000)
            m_AchievementController->Unlock(AchievementController::Breakthrough100000Days);
        // The old line-up is reset before Init prepares the new one.
        m_MonsterController->Reset();
        boss = day % BOSS_DAY_EVERY == 0;
        m_MonsterController->Init(boss);
    }
    BattleStart(boss);
}

// ---- taps and buttons ----

void Battle::OnClickMainScreen() {
    const BalanceController& balance = *m_BalanceController;
    // Taps count only in the main view, with no cutscene running and a chest waiting.
    if (balance.m_bCutSceneEnabled || balance.m_eViewMode != VIEW_MAIN || m_WaitDropChests.empty())
        return;
    // The oldest chest goes first. It leaves the queue before Select, so the next tap reaches the
    // next chest.
    DropChest* chest = m_WaitDropChests.front();
    m_WaitDropChests.pop_front();
    if (chest)
        chest->Select();
}

void Battle::OnClickGoldChest() {
    // The pointer is cleared below, so a second press finds nothing and neither opens the popup
    // nor logs again.
    if (!m_DropGoldChestInstance)
        return;
    m_PopupController->ShowPopup(GOLD_CHEST_OPEN, 0, std::string());
    m_DropGoldChestInstance->Destroy(false);
    m_DropGoldChestInstance = nullptr;
    m_GoogleIGAWorks->AddFirstTimeActivityLog("open_golden_chest");
    m_GoogleIGAWorks->AddActivityLog("open_golden_chest");
}

void Battle::OnClickOfflineReward() {
    // This form of ShowDamage takes a start, an end and ready text, so the reward appears in its
    // shortened form with a unit.
    m_UIBattleController->ShowDamage(
        OFFLINE_REWARD_FROM, OFFLINE_REWARD_TO,
        BalanceController::MakeNumberUnit(m_BalanceController->data.m_lOfflineReward), false, false, false,
        true);
    m_SoundController->PlaySound(MONEY_OFFLINE);
    m_UIBattleController->HideOfflineReward();
}

// ---- pets ----

void Battle::AddPetDamage(float fBonusRate) {
    // The product is worked out as a float, so large amounts are rounded; floatToUnsigned keeps
    // the result within 64 bits.
    const std::uint64_t amount =
        floatToUnsigned(static_cast<float>(m_BalanceController->GetCurrentWeaponDamage()) * fBonusRate);
    m_UIBattleController->ShowDamage(
        static_cast<std::int64_t>(std::min<std::uint64_t>(
            amount, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))),
        false, true);
    // The reward gets the full amount; only the number on screen is capped to the signed range.
    m_BalanceController->AddReward(amount, false);
}

void Battle::AddPetSell(float fBonusRate) {
    // SellByPet returns the amount, which is then shown in full digits without a unit.
    const std::uint64_t amount = m_BalanceController->SellByPet(fBonusRate);
    m_UIBattleController->ShowDamage(PET_SELL_FROM, PET_SELL_TO, std::to_string(amount), false, false, true,
                                     false);
}

} // namespace hs
