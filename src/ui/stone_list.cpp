// The stone tab: TabStoneScrollView and its three video buttons.

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "ui/shop_lists.hpp"
#include "ui/shop_texts.hpp"

namespace hs {

namespace {
// The channel the third network serves.
constexpr int kTovanoChannel = 2;
} // namespace

// ---- TabStoneScrollView ----

void TabStoneScrollView::OnCreate() {
    // Creation fails if a channel lacks either pointer, which is why the rest of the class uses
    // both arrays without testing them. The message counts from 1, so index 2 is reported as
    // channel 3.
    for (int i = 0; i < CHANNELS; ++i)
        if (!m_btnAdsChannel[static_cast<std::size_t>(i)] || !m_lblAdsChannel[static_cast<std::size_t>(i)])
            throw engine::SceneError("scene '" + scene().name() + "': the stone tab \"" + object().name() +
                                     "\" lacks the button or the label of channel " + std::to_string(i + 1));
    // Comes after the check because the getters registered here dereference those pointers.
    RegisterConsole(scene().console());
}

void TabStoneScrollView::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_AdsController = &scene().require<AdsControllerFace>(names::kAds);
    RefreshList(false);
}

void TabStoneScrollView::OnUpdate(float) {
    if (m_BalanceController->m_bMoneyChanged)
        RefreshList(true);
}

void TabStoneScrollView::RefreshList(bool bCheckCostOnly) {
    // The controller is null until OnStart, and a console call can arrive earlier; such a call
    // does nothing.
    if (!m_BalanceController)
        return;
    for (int i = 0; i < CHANNELS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float timer = m_BalanceController->m_fAdsTimer[k];
        const bool waiting = timer > 0.0f;
        // Whole seconds, cut off: 12.9 shows 12, and 0.4 shows 0 while still waiting. Ready is -1
        // so that it differs from that last 0 and the change to the ready text is noticed.
        const int shown = waiting ? static_cast<int>(timer) : -1;
        m_btnAdsChannel[k]->interactable = !waiting;
        // With bCheckCostOnly the label is formatted again only when its second changes: 12.9 to
        // 12.1 keeps the text, 11.9 replaces it.
        if (!bCheckCostOnly || shown != m_iShownSeconds[k]) {
            m_lblAdsChannel[k]->text =
                waiting ? shopFormat(TEXT_ADS_WAIT, {shown}) : shopFormat(TEXT_ADS_READY, {i + 1});
            m_iShownSeconds[k] = shown;
        }
    }
    // Has to follow the loop, which sets each button from its timer alone and would enable this
    // one again.
    if (!m_AdsController->IsTovanoEnabled())
        m_btnAdsChannel[kTovanoChannel]->interactable = false;
}

// Blocks the button at once; the next RefreshList decides again from the timer.
void TabStoneScrollView::SetAdsShown(int iIndex) {
    if (iIndex < 0 || iIndex >= CHANNELS)
        return;
    m_btnAdsChannel[static_cast<std::size_t>(iIndex)]->interactable = false;
}

void TabStoneScrollView::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kStoneList);
    c.operation("RefreshList", [this](bool bCheckCostOnly) { RefreshList(bCheckCostOnly); });
    c.operation("SetAdsShown", [this](int iIndex) { SetAdsShown(iIndex); });
    for (int i = 0; i < CHANNELS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        auto r = console.scope(std::string(names::kStoneList) + ".Channel" + std::to_string(i));
        // k is captured by value because the getter runs long after the loop variable is gone.
        r.getter("m_lblAdsChannel", [this, k] { return m_lblAdsChannel[k]->text; });
        r.getter("m_btnAdsChannel", [this, k] { return m_btnAdsChannel[k]->interactable; });
    }
}

// ---- ListShowAds ----

void ListShowAds::OnCreate() {
    m_btnBuy = &engine::buttonOn(*this, "video button");
    m_btnBuy->onClick.push_back([this] {
        // The channel is read at the tap, not at creation, so a value set in between counts.
        // Whatever is not one of the first two goes to the third.
        if (m_eChannel == Channel::Channel1)
            OnClickChannel1();
        else if (m_eChannel == Channel::Channel2)
            OnClickChannel2();
        else
            OnClickChannel3();
    });
}

void ListShowAds::OnStart() {
    engine::Scene& s = scene();
    m_SrollView = &s.require<TabStoneScrollView>(names::kStoneList);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_AdsController = &s.require<AdsControllerFace>(names::kAds);
}

void ListShowAds::OnClickChannel1() {
    show(0);
}

void ListShowAds::OnClickChannel2() {
    show(1);
}

void ListShowAds::OnClickChannel3() {
    show(2);
}

// iChannel counts from 0, so Channel1 passes 0. The button is not disabled here; that is left to
// SetAdsShown and RefreshList.
void ListShowAds::show(int iChannel) {
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    m_AdsController->ShowRewardVideo(iChannel);
}

} // namespace hs
