/*
 * Drives the tower view: it turns taps and held buttons into deposits, withdrawals and dives,
 * while BalanceController keeps the money, the level and the cool-time. OnStart has to run first,
 * because it finds the other controllers and builds the walls that the rest works on. A raise or
 * lower changes the balance, starts the wall slide and then calls Refresh to redraw. A dive goes
 * from OnClickTowerScreen through stepTower to the diver; ShowReward later records a reward, and
 * GiveReward pays it on a click or when its time runs out. IsDiveLock ties the two halves together
 * by blocking the money buttons while a dive or its gold is still under way.
 */
#include "tower/hoardspire_controller.hpp"

#include "economy/achievement_controller.hpp"
#include "economy/saturating.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "tower/drop_gold.hpp"
#include "tower/list_tower.hpp"
#include "tower/player_diving.hpp"
#include "tower/tower_texts.hpp"

#include <algorithm>

namespace hs {

namespace {

void show(engine::Component* c, bool shown) {
    if (c)
        c->object().setActive(shown);
}

// An equal text is not assigned again, so Refresh can pass every label through here each time. A
// label that is not wired is skipped.
void setText(engine::Label* label, std::string text) {
    if (label && label->text != text)
        label->text = std::move(text);
}

void setInteractable(engine::Button* button, bool on) {
    if (button)
        button->interactable = on;
}

// Replays every tween on the object from its start.
void replayTweens(engine::SceneObject& o) {
    // The cast picks out every kind of tween on the object, so a sprite may carry several and they
    // all restart together.
    for (engine::Component* c : o.components())
        if (auto* t = dynamic_cast<engine::Tween*>(c)) {
            t->resetToBeginning();
            t->playForward();
        }
}

// One row of the wealth table. A total equal to the threshold already counts as reaching it.
struct WealthStep {
    std::uint64_t threshold;
    AchievementController::ACHIEVEMENT achievement;
};
// Tested from the largest down.
constexpr WealthStep kWealthSteps[] = {
    {10'000'000'000'000ULL, AchievementController::Tycoon},
    {1'000'000'000'000ULL, AchievementController::Trillionaire},
    {100'000'000'000ULL, AchievementController::Magnate},
    {10'000'000'000ULL, AchievementController::DeepPocket},
    {1'000'000'000ULL, AchievementController::Billionaire},
    {100'000'000ULL, AchievementController::Millionaire},
};

} // namespace

void HoardspireController::OnCreate() {
    RegisterConsole(scene().console());
}

// Finds the collaborators, then builds the pool and the walls, and draws for the first time at the
// end. The clearing in the middle puts the run-time state at rest, so stepTower has nothing to do
// until a button or tap starts something.
void HoardspireController::OnStart() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);
    m_AchievementController = &s.require<AchievementController>(names::kAchievements);
    m_GalleryController = &s.require<GalleryControllerFace>(names::kGallery);
    // Later code calls both figures without testing them, so a scene lacking either one stops here
    // with a message that names it.
    if (!m_Player_dive || !m_Player_getitem)
        throw engine::SceneError("scene '" + s.name() + "': " + names::kHoardspire +
                                 " has no diver or get-item figure wired");
    if (m_btnMoneyUp)
        m_btnMoneyUpControl = m_btnMoneyUp->object().getComponent<ListTower>();
    if (m_btnMoneyDown)
        m_btnMoneyDownControl = m_btnMoneyDown->object().getComponent<ListTower>();

    // The pool fills itself through makeDropGold. One batch of 100 covers two splashes of 50
    // pieces or five showers of 20.
    m_DropGoldPool = std::make_unique<engine::GameObjectPool<engine::SceneObject*>>(
        static_cast<std::int16_t>(DROP_GOLD_POOL), [this] { return makeDropGold(); });
    m_DropGolds.clear();
    m_WaitDropGolds.clear();

    m_Player_getitem->object().setActive(false);
    m_eLastReward = BalanceController::TOWER_REWARD_NONE;
    m_ulLastRewardChests = 0;
    m_bTowerButtonClicked = false;
    m_iTowerUpDropGolds = 0;
    m_fDropGoldTimer = 0.0f;
    m_bDiveReady = false;
    m_fDiveReadyTimer = 0.0f;

    engine::SceneObject& wallRoot = m_TowerWallRoot ? *m_TowerWallRoot : object();
    for (int i = 0; i < TOWER_WALLS; ++i) {
        engine::SceneObject& wall = s.Instantiate(names::kTowerWallTemplate, {}, {}, &wallRoot);
        wall.setLayerRecursively(wallRoot.layer());
        // The pieces stand 5.7 apart: y is -3.94, 1.76, 7.46 and 13.16. That is what placeWalls
        // gives for a rate of 1, where the first raise begins.
        wall.setLocalPosition(
            {TOWER_WALL_X, static_cast<float>(i) * TOWER_WALL_HEIGHT + TOWER_WALL_BASE_Y, TOWER_WALL_Z});
        wall.setLocalEulerAngles({-90.0f, 180.0f, 0.0f});
        m_TowerWalls[static_cast<std::size_t>(i)] = &wall;
    }
    // The rate need not match the walls' place here, because TowerUp and TowerDown set it
    // themselves whenever a slide begins from rest.
    m_fTowerWallMoveDir = 0.0f;
    m_fTowerWallMoveRate = 0.0f;
    // Refresh and ResetGame return at once while this is false, so it must be set before the
    // Refresh below.
    m_bSetUp = true;

    m_BalanceController->CalcTowerRanking();
    Refresh(false);
}

// The four conditions match the four steps of stepTower. A new step there needs its own condition
// here, or it stands still whenever the others are idle.
void HoardspireController::OnUpdate(float dt) {
    // Most frames nothing of the tower is under way and only the costs may need a look.
    if (m_bDiveReady || m_eLastReward != BalanceController::TOWER_REWARD_NONE || m_bTowerButtonClicked ||
        m_fTowerWallMoveDir != 0.0f)
        stepTower(dt);
    // 5. Costs follow the money, once a second.
    if (m_BalanceController->m_bMoneyChanged)
        Refresh(true);
}

// The order of the steps counts: a held button in step 3 can start or prolong the slide, and step
// 4 moves the walls in that same frame.
void HoardspireController::stepTower(float dt) {
    BalanceController& bc = *m_BalanceController;
    // 1. The dive starts the frame after the tap was accepted.
    if (m_bDiveReady) {
        // OnClickTowerScreen sets this timer to zero, so the dive starts at the next update. A
        // positive value would hold it back for that many seconds.
        if (m_fDiveReadyTimer > 0.0f)
            m_fDiveReadyTimer -= dt;
        if (m_fDiveReadyTimer <= 0.0f) {
            m_fDiveReadyTimer = 0.0f;
            m_bDiveReady = false;
            show(m_Countdown, false);
            m_Player_dive->Dive();
            // The cool-time is set when the dive starts and not at the tap. Until then
            // m_bDiveReady is what keeps a second tap from being accepted.
            bc.SetTowerCooltime();
        }
    }
    // 2. A reward not collected by its button is handed out after a while.
    if (m_eLastReward != BalanceController::TOWER_REWARD_NONE) {
        m_fRewardTimer += dt;
        // GiveReward sets m_eLastReward back to none, which ends this step, so the automatic
        // handout happens once per reward.
        if (m_fRewardTimer > REWARD_AUTO_TIME) {
            GiveReward();
            m_fRewardTimer = 0.0f;
        }
    }
    // 3. Holding raise or lower repeats it, one level a frame after the first second.
    if (m_bTowerButtonClicked) {
        // Clamping to exactly zero is what lets the test below compare with 0.0f. With frames of
        // 0.016 s the 0.01 s repeat delay is gone by the next frame, giving one step a frame; with
        // frames of 0.004 s it goes 0.006, 0.002, 0, giving a step every third frame.
        if (m_fTowerButtonAutoDelay > 0.0f)
            m_fTowerButtonAutoDelay = std::max(0.0f, m_fTowerButtonAutoDelay - dt);
        if (!IsDiveLock() && m_fTowerButtonAutoDelay == 0.0f) {
            // m_bTowerButtonClicked is set by the press of any ListTower button, the reset button
            // included. The controls' own m_bPressed flags tell whether it is raise or lower that
            // is held.
            if (m_btnMoneyUpControl && m_btnMoneyUpControl->m_bPressed) {
                m_fTowerButtonAutoDelay = TOWER_BUTTON_REPEAT_DELAY;
                // Read before the deposit, to be compared with the rank after it. A smaller number
                // is the better rank.
                const int rank = bc.m_iTowerRank;
                bc.TowerGoldDeposit();
                m_SoundController->PlaySound(MONEYFALL);
                TowerUp();
                Refresh(false);
                if (bc.m_iTowerRank < rank) {
                    m_PopupController->ShowPopup(TOWER_REWARD, bc.m_iTowerRank, {});
                    // Reaching a new rank ends the repeat, so levels do not go on rising behind
                    // the popup. The button has to be pressed again to continue.
                    m_bTowerButtonClicked = false;
                }
            } else if (m_btnMoneyDownControl && m_btnMoneyDownControl->m_bPressed) {
                m_fTowerButtonAutoDelay = TOWER_BUTTON_REPEAT_DELAY;
                bc.TowerGoldWithdraw();
                m_SoundController->StopSound(MONEYFALL);
                TowerDown();
                Refresh(false);
            }
        }
    }
    // 4. The walls slide a piece's height in two seconds; a shower falls while they go down.
    if (m_fTowerWallMoveDir != 0.0f) {
        // A rate of 1 to 0 is a raise and 0 to 1 a lowering. At half a unit per second, a frame of
        // 0.1 s moves it by 0.05.
        m_fTowerWallMoveRate += m_fTowerWallMoveDir * dt * 0.5f;
        if (m_fTowerWallMoveDir > 0.0f && m_fTowerWallMoveRate > 1.0f) {
            m_fTowerWallMoveRate = 1.0f;
            // A direction of zero marks the slide as finished, and it is also what OnUpdate and
            // the next TowerUp or TowerDown test.
            m_fTowerWallMoveDir = 0.0f;
        } else if (m_fTowerWallMoveDir < 0.0f && m_fTowerWallMoveRate < 0.0f) {
            m_fTowerWallMoveRate = 0.0f;
            m_fTowerWallMoveDir = 0.0f;
            m_SoundController->StopSound(MONEYFALL);
        }
        placeWalls();
        // Tested after the clamp above, so the frame that ends the slide starts no shower.
        if (m_fTowerWallMoveDir < 0.0f) {
            // The frame that uses up the timer does not drop yet; the next one does. With frames
            // of 0.04 s the timer goes 0.1, 0.06, 0.02, -0.02, so showers come 0.16 s apart.
            if (m_fDropGoldTimer > 0.0f) {
                m_fDropGoldTimer -= dt;
            } else {
                DropGoldForUpgradeTower();
                m_fDropGoldTimer = DROP_GOLD_SHOWER_INTERVAL;
            }
        }
    }
}

// Places every wall from the rate alone, so nothing adds up from frame to frame. X and z stay as
// OnStart set them.
void HoardspireController::placeWalls() {
    for (int i = 0; i < TOWER_WALLS; ++i) {
        engine::SceneObject* wall = m_TowerWalls[static_cast<std::size_t>(i)];
        if (!wall)
            continue;
        engine::Vec3 p = wall->localPosition();
        // The lowest piece is at -3.94 for a rate of 1, at -6.79 for 0.5 and at -9.64 for 0. The
        // two ends lie exactly one piece apart and the pieces are copies of one template, so a
        // repeated raise can jump from 0 back to 1 and look like one long slide.
        p.y = (static_cast<float>(i) + m_fTowerWallMoveRate - 1.0f) * TOWER_WALL_HEIGHT + TOWER_WALL_BASE_Y;
        wall->setLocalPosition(p);
    }
}

void HoardspireController::ResetGame() {
    // A reset during the economy's own creation comes before this view exists.
    if (!m_bSetUp)
        return;
    // The splash pieces are ended before the list is cleared, because the list is how they are
    // found and Destroy is what returns them to the pool.
    for (hs::DropGold* piece : m_DropGolds)
        if (piece->IsInPlay())
            piece->Destroy(false);
    m_DropGolds.clear();
    m_WaitDropGolds.clear();
    ResetDropGolds();
    m_Player_dive->ResetDive();
    m_Player_getitem->m_bGetItem = false;
    m_Player_getitem->m_fGetItemTimer = 0.0f;
    m_Player_getitem->object().setActive(false);
    m_ulLastRewardChests = 0;
    // A reward still pending is dropped here without being paid, and its buttons are hidden with
    // it.
    m_eLastReward = BalanceController::TOWER_REWARD_NONE;
    show(m_btnRewardChest, false);
    show(m_btnRewardStone, false);
    show(m_btnRewardScroll, false);
    m_bTowerButtonClicked = false;
    // Shower pieces are not in m_DropGolds and may still be falling. When they end later,
    // TowerUpDropEnded leaves a count of zero as it is.
    m_iTowerUpDropGolds = 0;
    Refresh(false);
}

// Redraws the view from the balance. With bCheckCostOnly the texts that depend on the level are
// left out, but the cool-time line, the buttons and the property total are still brought up to
// date. Callers that change the level must pass false.
void HoardspireController::Refresh(bool bCheckCostOnly) {
    if (!m_bSetUp)
        return;
    const BalanceController& bc = *m_BalanceController;
    const GameSaveData& data = bc.data;
    const bool lock = IsDiveLock();

    // 1. The cool-time line.
    if (lock) {
        setText(m_Cooltime, {});
        show(m_btnReset, false);
    } else if (data.m_fTowerCooltime > 0.0f) {
        // The last second is shown as 1 and not as a fraction: 0.4 s left is passed on as 1.
        setText(m_Cooltime, towerFormat(TEXT_TOWER_COOLTIME, {std::max(1.0f, data.m_fTowerCooltime)}));
        show(m_btnReset, true);
        // The reset button is shown during the whole cool-time but reacts only when there are
        // enough stones to pay for it.
        setInteractable(m_btnReset, data.m_iStones >= BalanceController::TOWER_RESET_STONES);
    } else {
        setText(m_Cooltime, towerText(TEXT_TOWER_READY));
        show(m_btnReset, false);
    }

    // 2., 3. Raise and lower.
    const bool top = data.m_iTowerLevel >= BalanceController::MAX_TOWERLEVEL;
    // At the top level the raise labels get a fixed text here, and the same flag further down
    // keeps them from being overwritten with a next cost.
    if (!top) {
        setInteractable(m_btnMoneyUp, data.m_lMoney >= bc.GetCurrentTowerUpCost() && !lock);
    } else {
        setInteractable(m_btnMoneyUp, false);
        setText(m_MoneyUpHeight, {});
        setText(m_MoneyUpCost, towerText(TEXT_TOWER_MAX));
    }
    setInteractable(m_btnMoneyDown, data.m_iTowerLevel > 0 && !lock);

    // 4. The texts that change with the level.
    if (!bCheckCostOnly) {
        const std::string height = BalanceController::MakeMeterUnit(bc.GetCurrentTowerHeightCm());
        setText(m_DepthMeter, height);
        setText(m_TowerGold, BalanceController::MakeNumberUnit(bc.m_lTotalTowerMoney));
        setText(m_TowerDepth, towerFormat(TEXT_TOWER_DEPTH, {bc.m_iTowerRank, height}));
        if (!top) {
            setText(m_MoneyUpCost, BalanceController::MakeNumberShort(bc.GetCurrentTowerUpCost()));
            setText(m_MoneyUpHeight,
                    BalanceController::MakeMeterUnit(bc.m_iHeightDiffUp) + towerText(TEXT_TOWER_UP));
        }
        setText(m_MoneyDownCost, BalanceController::MakeNumberShort(bc.GetCurrentTowerDownCost()));
        setText(m_MoneyDownHeight,
                BalanceController::MakeMeterUnit(bc.m_iHeightDiffDown) + towerText(TEXT_TOWER_DOWN));
    }

    // 5. The property total, and the wealth achievements it passed since the last refresh.
    const std::uint64_t total = data.m_lMoney + bc.m_lTotalTreasureMoney + bc.m_lTotalTowerMoney;
    // The saved total starts at 0, so for a player who owns nothing the numbers never differ. The
    // test for an empty label gets that first text written.
    if (total != m_lLastPropertyTotal || !m_PropertyTotal || m_PropertyTotal->text.empty())
        setText(m_PropertyTotal, BalanceController::MakeNumberUnit(total));
    // Has to come before the saved total is replaced, since it compares the new total with the old
    // one.
    unlockWealth(total);
    m_lLastPropertyTotal = total;
}

// Unlocks the thresholds that lie between the last total and this one. Going from 50 million to 2
// billion passes two, Billionaire and then Millionaire. As the saved total starts at 0, the first
// refresh unlocks again whatever a loaded game already reached, and so does falling below a
// threshold and passing it again.
void HoardspireController::unlockWealth(std::uint64_t total) {
    for (const WealthStep& step : kWealthSteps)
        if (total >= step.threshold && m_lLastPropertyTotal < step.threshold)
            m_AchievementController->Unlock(step.achievement);
}

// Refresh does not touch these labels, so the window shows the level it had when this was last
// called. ListTower calls it just before opening the window.
void HoardspireController::UpdateTowerWindow() {
    const BalanceController& bc = *m_BalanceController;
    const int level = bc.data.m_iTowerLevel;
    // The chest gets what the stone and the scroll leave over: with rates of 0.1 and 0.05 it shows
    // 85. Below level 1 there is no reward to share out, so it is 0.
    const auto chestRate = [](int l) {
        if (l <= 0)
            return 0.0f;
        return (1.0f - BalanceController::GetTowerRateStone(l) - BalanceController::GetTowerRateScroll(l)) *
               100.0f;
    };
    const auto range = [](std::uint64_t min, std::uint64_t max) {
        return towerFormatText(
            "{0}\n~{1}", {BalanceController::MakeNumberUnit(min), BalanceController::MakeNumberUnit(max)});
    };
    std::uint64_t min = 0;
    std::uint64_t max = 0;

    setText(m_TowerWndCDepth,
            towerFormat(TEXT_TOWER_NOW, {BalanceController::MakeMeterUnit(bc.GetCurrentTowerHeightCm())}));
    setText(m_TowerWndCRateGold, towerText(TEXT_TOWER_RATE_GOLD));
    setText(m_TowerWndCRateChest, towerFormat(TEXT_TOWER_RATE, {chestRate(level)}));
    setText(m_TowerWndCRateStone,
            towerFormat(TEXT_TOWER_RATE, {BalanceController::GetTowerRateStone(level) * 100.0f}));
    setText(m_TowerWndCRateScroll,
            towerFormat(TEXT_TOWER_RATE, {BalanceController::GetTowerRateScroll(level) * 100.0f}));
    // The same two variables are filled again for each range, so each call must stay directly
    // ahead of the text that uses it.
    bc.GetTowerRewardCurrentGold(min, max);
    setText(m_TowerWndCRewardGold, range(min, max));
    bc.GetTowerRewardCurrentChest(min, max);
    setText(m_TowerWndCRewardChest, range(min, max));
    // These fixed texts repeat REWARD_STONES and REWARD_SCROLLS, which GiveReward pays, and must
    // be changed together with them.
    setText(m_TowerWndCRewardStone, "x5");
    setText(m_TowerWndCRewardScroll, "x1");

    const int next = addClamped(level, 1);
    setText(m_TowerWndNDepth,
            towerFormat(TEXT_TOWER_NEXT,
                        {BalanceController::MakeMeterUnit(BalanceController::GetTowerHeightCm(next))}));
    setText(m_TowerWndNRateGold, towerText(TEXT_TOWER_RATE_GOLD));
    setText(m_TowerWndNRateChest, towerFormat(TEXT_TOWER_RATE, {chestRate(next)}));
    setText(m_TowerWndNRateStone,
            towerFormat(TEXT_TOWER_RATE, {BalanceController::GetTowerRateStone(next) * 100.0f}));
    setText(m_TowerWndNRateScroll,
            towerFormat(TEXT_TOWER_RATE, {BalanceController::GetTowerRateScroll(next) * 100.0f}));
    bc.GetTowerRewardNextGold(min, max);
    setText(m_TowerWndNRewardGold, range(min, max));
    bc.GetTowerRewardNextChest(min, max);
    setText(m_TowerWndNRewardChest, range(min, max));
    setText(m_TowerWndNRewardStone, "x5");
    setText(m_TowerWndNRewardScroll, "x1");
}

void HoardspireController::TowerUp() {
    // Only a slide from rest starts at the full rate. One already under way goes on from where it
    // is: turned round at 0.4, the walls need 0.8 s to reach 0 and do not jump.
    if (m_fTowerWallMoveDir == 0.0f)
        m_fTowerWallMoveRate = 1.0f;
    m_fTowerWallMoveDir = -1.0f;
    if (m_DepthMeter)
        if (auto* t = m_DepthMeter->object().getComponent<engine::TweenScale>()) {
            t->resetToBeginning();
            t->playForward();
        }
}

// The mirror of TowerUp, from 0 up to 1. Its positive direction is also why no gold falls while
// lowering.
void HoardspireController::TowerDown() {
    if (m_fTowerWallMoveDir == 0.0f)
        m_fTowerWallMoveRate = 0.0f;
    m_fTowerWallMoveDir = 1.0f;
    if (m_DepthMeter)
        if (auto* t = m_DepthMeter->object().getComponent<engine::TweenScale>()) {
            t->resetToBeginning();
            t->playForward();
        }
}

void HoardspireController::TowerButtonClicked(bool bFlag) {
    m_bTowerButtonClicked = bFlag;
    // Each press starts the full one-second wait again, so a short tap gives the single step of
    // its click and no repeat.
    if (bFlag)
        m_fTowerButtonAutoDelay = TOWER_BUTTON_HOLD_DELAY;
}

// Covers a dive from the accepted tap, through the dive itself, to the last splash piece. Shower
// pieces are not in m_DropGolds, which is why a held raise can go on while its own gold is
// falling.
bool HoardspireController::IsDiveLock() const {
    return (m_Player_dive && m_Player_dive->IsDiving()) || !m_DropGolds.empty() || m_bDiveReady;
}

void HoardspireController::depositStep() {
    BalanceController& bc = *m_BalanceController;
    const int rank = bc.m_iTowerRank;
    bc.TowerGoldDeposit();
    TowerUp();
    Refresh(false);
    m_SoundController->PlaySound(MONEYFALL);
    m_GalleryController->CloseHoardspire();
    // Going from rank 5 to 4 shows the popup; staying at 5 does not.
    if (bc.m_iTowerRank < rank)
        m_PopupController->ShowPopup(TOWER_REWARD, bc.m_iTowerRank, {});
}

void HoardspireController::OnClickTowerUp() {
    m_SoundController->PlaySound(CLICK);
    if (!IsDiveLock())
        depositStep();
}

void HoardspireController::OnClickTowerDown() {
    if (m_btnMoneyDown)
        m_btnMoneyDown->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    // The button's motion and sound come before this test, so a locked button still answers the
    // tap while the balance stays as it is.
    if (IsDiveLock())
        return;
    m_BalanceController->TowerGoldWithdraw();
    TowerDown();
    Refresh(false);
    m_SoundController->StopSound(MONEYFALL);
}

void HoardspireController::OnClickTowerReset() {
    if (m_btnReset)
        m_btnReset->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    if (IsDiveLock())
        return;
    m_BalanceController->TowerDivingReset();
    Refresh(false);
}

void HoardspireController::OnClickTowerScreen() {
    // Taps are ignored entirely while a shower falls.
    if (m_iTowerUpDropGolds != 0)
        return;
    const BalanceController& bc = *m_BalanceController;
    const float cooltime = bc.data.m_fTowerCooltime;
    // A dive needs the cool-time to be over, no dive waiting or running, no cut scene or popup,
    // and the tower as the view on screen.
    const bool accepted = cooltime <= 0.0f && !m_bDiveReady && !bc.m_bCutSceneEnabled &&
                          !bc.m_bPopupEnabled && bc.m_eViewMode == VIEW_TOWER && !m_Player_dive->IsDiving();
    if (accepted) {
        m_bDiveReady = true;
        m_fDiveReadyTimer = 0.0f;
        m_Player_dive->DiveReady();
        // The countdown stays visible until stepTower starts the dive and hides it.
        show(m_Countdown, true);
    } else if (cooltime > REST_COOLTIME && !m_bDiveReady && !m_Player_dive->IsDiving()) {
        m_Player_dive->Rest();
    }
    // Each tap sends the next two waiting pieces to the purse.
    for (int i = 0; i < 2 && !m_WaitDropGolds.empty(); ++i) {
        hs::DropGold* piece = m_WaitDropGolds.front();
        // The piece leaves the waiting queue but stays in m_DropGolds, so the dive lock holds
        // while it is on its way.
        m_WaitDropGolds.pop_front();
        piece->Select();
    }
}

// Draws the reward of a dive and offers it through the matching button. Setting m_eLastReward also
// starts the wait for the automatic handout in stepTower.
void HoardspireController::ShowReward() {
    BalanceController& bc = *m_BalanceController;
    m_eLastReward = bc.GetTowerReward();
    show(m_btnRewardChest, m_eLastReward == BalanceController::TOWER_REWARD_CHEST);
    show(m_btnRewardStone, m_eLastReward == BalanceController::TOWER_REWARD_STONE);
    show(m_btnRewardScroll, m_eLastReward == BalanceController::TOWER_REWARD_SCROLL);
    if (m_eLastReward == BalanceController::TOWER_REWARD_CHEST) {
        // The amount is kept, so that GiveReward pays exactly the number shown on the label.
        m_ulLastRewardChests = bc.GetTowerRewardChest();
        setText(m_RewardChestCount, BalanceController::MakeNumberUnit(m_ulLastRewardChests));
    }
    m_fRewardTimer = 0.0f;
    m_GoogleIGAWorks->AddFirstTimeActivityLog("diving");
    m_AchievementController->Unlock(AchievementController::Diver);
    m_AchievementController->IncreaseStep(AchievementController::MiddleGradeDiver);
    m_AchievementController->IncreaseStep(AchievementController::SkilledDiver);
    m_AchievementController->IncreaseStep(AchievementController::MasterDiver);
}

// Reached from the reward button and from the timer in stepTower. Whichever comes first clears
// m_eLastReward, so the other finds nothing left to pay.
void HoardspireController::GiveReward() {
    BalanceController& bc = *m_BalanceController;
    engine::Sprite* flying = nullptr;
    switch (m_eLastReward) {
    case BalanceController::TOWER_REWARD_SCROLL:
        bc.AddRewardScroll(REWARD_SCROLLS);
        flying = m_sprRewardScroll;
        break;
    case BalanceController::TOWER_REWARD_STONE:
        bc.AddRewardStone(REWARD_STONES);
        flying = m_sprRewardStone;
        break;
    case BalanceController::TOWER_REWARD_CHEST:
        bc.AddReward(m_ulLastRewardChests, true);
        flying = m_sprRewardChest;
        break;
    case BalanceController::TOWER_REWARD_NONE:
        break;
    }
    if (flying) {
        // One sprite is left visible, and it is switched on before its tweens are replayed.
        for (engine::Sprite* s : {m_sprRewardChest, m_sprRewardStone, m_sprRewardScroll})
            show(s, s == flying);
        replayTweens(flying->object());
    }
    m_ulLastRewardChests = 0;
    m_eLastReward = BalanceController::TOWER_REWARD_NONE;
    show(m_btnRewardChest, false);
    show(m_btnRewardStone, false);
    show(m_btnRewardScroll, false);
    m_SoundController->PlaySound(TREASURE);
}

} // namespace hs
