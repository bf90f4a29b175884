/*
 * Shows the achievement and leaderboard panels for the platform's game services, and offers those
 * services to the developer console. OnCreate builds the rows once and registers this component as
 * the service's screens; the Open methods then only ask the service, and the Show...List methods
 * fill the rows from the lists they are given and switch the panels. Both panels share the player
 * display, and opening one hides the other. Without a game service the requests do nothing.
 * OnDestroy withdraws the registration.
 */
#include "ui/service_screens.hpp"

#include "economy/achievement_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/layout_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"

#include <cctype>
#include <chrono>
#include <map>

namespace hs {

namespace {

constexpr platform::Colour kTextLight{1.0f, 0.965f, 0.878f, 1.0f};
constexpr platform::Colour kTextGold{1.0f, 0.886f, 0.478f, 1.0f};
constexpr platform::Colour kTextDim{0.62f, 0.66f, 0.78f, 1.0f};
constexpr platform::Colour kOutline{0.106f, 0.137f, 0.251f, 1.0f};

constexpr float kAchievementTop = 560.0f;
constexpr float kAchievementStep = 38.0f;
constexpr float kLeaderboardTop = 470.0f;
constexpr float kLeaderboardStep = 250.0f;

// Creates a child object carrying one label. Its depth of 2 sets it apart from the sprites, which
// get 1.
engine::Label& addLabel(engine::SceneObject& parent, const std::string& name, engine::Vec3 at,
                        engine::Vec2 size, int fontSize, engine::TextAlignment alignment,
                        platform::Colour colour = kTextLight) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& l = o.addComponent<engine::Label>();
    l.size = size;
    l.fontSize = fontSize;
    l.alignment = alignment;
    l.colour = colour;
    l.outline = kOutline;
    l.depth = 2;
    return l;
}

// Like addLabel for a picture. Callers lower the depth to 0 for a row's plate, so that it doesn't
// share the icon's.
engine::Sprite& addSprite(engine::SceneObject& parent, const std::string& name, engine::Vec3 at,
                          engine::Vec2 size, const char* sprite) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& s = o.addComponent<engine::Sprite>();
    s.size = size;
    s.spriteName = sprite;
    s.depth = 1;
    return s;
}

// "1,234,567"; a minus sign stays in front.
std::string grouped(std::int64_t value) {
    // The sign is taken off first, so the loop below counts digits only.
    const bool negative = value < 0;
    // Through the unsigned type, so the smallest value has a magnitude too.
    std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    // Works from the right, so earlier positions stay valid: 1234567 becomes 1234,567 at i = 4 and
    // 1,234,567 at i = 1. The test i > 0 keeps a comma from leading, as with 123, where i starts
    // at 0.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return negative ? "-" + digits : digits;
}

} // namespace

// Turns an identifier into a readable title. FIRST_WIN becomes "First Win", and KillBoss10 becomes
// "Kill Boss 10". An empty name gives an empty title.
std::string ServiceScreens::Title(std::string_view name) {
    std::string out;
    // A name without a single lowercase letter is taken as all capitals: only its underscores
    // split words, and the letters after each word's first are lowered.
    const bool shouting = std::none_of(name.begin(), name.end(),
                                       [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    bool wordStart = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '_') {
            out += ' ';
            wordStart = true;
            continue;
        }
        // The character tests are undefined for negative values, which a plain char can hold.
        const auto u = static_cast<unsigned char>(c);
        // Nothing is added at the start or right after a space, so an underscore before a capital
        // doesn't give two spaces.
        if (!shouting && i > 0 && !out.empty() && out.back() != ' ') {
            const auto prev = static_cast<unsigned char>(name[i - 1]);
            const bool upperAfterLower = std::isupper(u) && std::islower(prev);
            const bool digitAfterLetter = std::isdigit(u) && std::isalpha(prev);
            const bool letterAfterDigit = std::isalpha(u) && std::isdigit(prev);
            // Splits a run of capitals before its last letter when a lowercase one follows:
            // HTTPServer becomes "HTTP Server", not "HTTPS erver". The length test comes before
            // the look at the next character.
            const bool upperBeforeLower = std::isupper(u) && std::isupper(prev) && i + 1 < name.size() &&
                                          std::islower(static_cast<unsigned char>(name[i + 1]));
            if (upperAfterLower || digitAfterLetter || letterAfterDigit || upperBeforeLower)
                out += ' ';
        }
        // In mixed-case names the letters are copied unchanged.
        out += shouting ? static_cast<char>(wordStart ? u : std::tolower(u)) : c;
        wordStart = false;
    }
    return out;
}

void ServiceScreens::OnCreate() {
    engine::Scene& s = scene();
    m_AchievementController = &s.require<AchievementController>(names::kAchievements);
    // May be null, so the calls below test it before use.
    m_services = s.services().gameServices;
    if (m_services)
        m_services->SetScreens(this);

    // The rows exist only if the layout wired their parent. Otherwise their pointers are never set
    // here, and the list methods skip the rows.
    if (m_AchievementRows) {
        for (int i = 0; i < kAchievementRows; ++i) {
            engine::SceneObject& row =
                m_AchievementRows->createChild(names::kServiceAchievementRow + std::to_string(i));
            // Rows run downwards from the top: row 3 sits at 560 - 38 * 3 = 446.
            row.setLocalPosition({0.0f, kAchievementTop - kAchievementStep * static_cast<float>(i), 0.0f});
            // Only even rows get a plate, which gives the list alternating stripes.
            if (i % 2 == 0)
                addSprite(row, "sprPlate", {0, 0, 0}, {900, 36}, "ui_service_row").depth = 0;
            AchievementRow& r = m_achievementRows[static_cast<std::size_t>(i)];
            // Shown as locked until ShowAchievementList brings the real state.
            r.icon = &addSprite(row, "sprIcon", {-420, 0, 0}, {34, 34}, "ui_service_locked");
            r.name = &addLabel(row, "lblName", {-120, 0, 0}, {540, 36}, 26, engine::TextAlignment::Left);
            // The title is set once, here; later lists change only its colour. Row i has to stay
            // achievement i, because the list method looks ids up by the same index.
            r.name->text = Title(AchievementController::AchievementName(i));
            r.state = &addLabel(row, "lblState", {290, 0, 0}, {280, 36}, 26, engine::TextAlignment::Right,
                                kTextDim);
        }
    }
    if (m_LeaderboardRows) {
        for (int i = 0; i < kLeaderboardRows; ++i) {
            engine::SceneObject& row =
                m_LeaderboardRows->createChild(names::kServiceLeaderboardRow + std::to_string(i));
            // The same downward layout with taller rows: row 1 sits at 470 - 250 = 220.
            row.setLocalPosition({0.0f, kLeaderboardTop - kLeaderboardStep * static_cast<float>(i), 0.0f});
            addSprite(row, "sprPlate", {0, 0, 0}, {900, 210}, "ui_service_row").depth = 0;
            addSprite(row, "sprIcon", {-380, 10, 0}, {96, 96}, "ui_service_board");
            LeaderboardRow& r = m_leaderboardRows[static_cast<std::size_t>(i)];
            r.name = &addLabel(row, "lblName", {-20, 45, 0}, {600, 48}, 34, engine::TextAlignment::Left);
            // Board i belongs to row i, as ShowLeaderboardList assumes too.
            r.name->text = Title(AchievementController::LeaderBoardName(i));
            r.best = &addLabel(row, "lblBest", {250, -10, 0}, {340, 60}, 46, engine::TextAlignment::Right,
                               kTextGold);
            r.recent = &addLabel(row, "lblRecent", {-20, -58, 0}, {600, 36}, 24, engine::TextAlignment::Left,
                                 kTextDim);
        }
    }

    auto c = s.console().scope("ServiceScreens");
    c.operation("OpenAchievements", [this] { OpenAchievements(); });
    c.operation("OpenLeaderboards", [this] { OpenLeaderboards(); });
    c.operation("Close", [this] { Close(); });
    c.getter("IsOpen", [this] { return IsOpen(); });
    // An unwired panel reads as not shown.
    c.getter("AchievementsShown", [this] { return m_AchievementPanel && m_AchievementPanel->activeSelf(); });
    c.getter("LeaderboardsShown", [this] { return m_LeaderboardPanel && m_LeaderboardPanel->activeSelf(); });
    c.getter("Summary", [this] { return m_AchievementSummary ? m_AchievementSummary->text : std::string(); });

    // The component itself, for scripts and for trying the screens by hand: the game reaches
    // it only through its gateway.
    auto g = s.console().scope("GameServices");
    // Signs in without a callback, so the outcome has to be read from IsSignedIn.
    g.operation("SignIn", [this] {
        if (m_services)
            m_services->Authenticate({});
    });
    g.operation("SignOut", [this] {
        if (m_services)
            m_services->SignOut();
    });
    g.operation("Unlock", [this](const std::string& id) {
        // A plain unlock is reported as 100 percent progress.
        if (m_services)
            m_services->ReportProgress(id, 100.0);
    });
    g.operation("Increment", [this](const std::string& id, int steps) {
        if (m_services)
            m_services->IncrementAchievement(id, steps);
    });
    g.operation("ReportScore", [this](const std::string& board, std::int64_t score) {
        if (m_services)
            m_services->ReportScore(score, board, {});
    });
    // A slot by hand (the open, then the write or read, each take a frame): the text is
    // written as the slot's bytes; the read keeps what it got in SlotText and the outcome of
    // either in SlotStatus.
    g.operation("WriteSlot", [this](const std::string& slot, const std::string& text) {
        if (!m_services)
            return;
        // The status goes from waiting to writing and then to the result of the write. If the open
        // fails, it goes straight to that failure's name. Reading SlotStatus too early therefore
        // shows a step, not an outcome.
        m_slotStatus = "waiting";
        // The text is captured by value, because this operation has returned by the time the slot
        // opens.
        m_services->OpenSlot(slot, platform::SlotSource::Network,
                             [this, text](platform::GameServiceStatus status, platform::SlotHandle handle) {
                                 m_slotStatus = status == platform::GameServiceStatus::Ok
                                                    ? "writing"
                                                    : platform::statusName(status);
                                 // Without a successful open there is no handle to write to, so
                                 // the chain ends here with the failure as its status.
                                 if (status != platform::GameServiceStatus::Ok)
                                     return;
                                 m_services->CommitSlot(handle, {std::chrono::milliseconds(1000), "By hand"},
                                                        std::vector<std::uint8_t>(text.begin(), text.end()),
                                                        [this](platform::GameServiceStatus written) {
                                                            m_slotStatus = platform::statusName(written);
                                                        });
                             });
    });
    g.operation("ReadSlot", [this](const std::string& slot) {
        if (!m_services)
            return;
        m_slotStatus = "waiting";
        // Emptied before the request, so a failed open cannot leave the text of an earlier read
        // looking like the new one.
        m_slotText.clear();
        m_services->OpenSlot(slot, platform::SlotSource::Network,
                             [this](platform::GameServiceStatus status, platform::SlotHandle handle) {
                                 m_slotStatus = status == platform::GameServiceStatus::Ok
                                                    ? "reading"
                                                    : platform::statusName(status);
                                 if (status != platform::GameServiceStatus::Ok)
                                     return;
                                 // The second step starts only from the first one's callback,
                                 // since it needs the handle delivered there.
                                 m_services->ReadSlot(handle, [this](platform::GameServiceStatus read,
                                                                     std::vector<std::uint8_t> bytes) {
                                     // The bytes are stored whatever the status is, so SlotText
                                     // means something only together with SlotStatus.
                                     m_slotStatus = platform::statusName(read);
                                     m_slotText.assign(bytes.begin(), bytes.end());
                                 });
                             });
    });
    g.getter("SlotStatus", [this] { return m_slotStatus; });
    g.getter("SlotText", [this] { return m_slotText; });
    // Without a service this reads false, and the two getters below give empty strings.
    g.getter("IsSignedIn", [this] { return m_services && m_services->IsSignedIn(); });
    g.getter("DisplayName", [this] { return m_services ? m_services->DisplayName() : std::string(); });
    g.getter("PlayerId", [this] { return m_services ? m_services->PlayerId() : std::string(); });
}

void ServiceScreens::OnStart() {
    // Hides both panels, whatever state the layout gave them.
    Close();
}

void ServiceScreens::OnDestroy() {
    // The service holds a pointer to this component; clearing it keeps the service from calling a
    // destroyed object.
    if (m_services)
        m_services->SetScreens(nullptr);
}

// Only asks the service. The panel appears once ShowAchievementList is called, so IsOpen may still
// be false right after this.
void ServiceScreens::OpenAchievements() {
    if (m_services)
        m_services->ShowAchievements();
}

void ServiceScreens::OpenLeaderboards() {
    if (m_services)
        m_services->ShowLeaderboards();
}

void ServiceScreens::Close() {
    if (m_AchievementPanel)
        m_AchievementPanel->setActive(false);
    if (m_LeaderboardPanel)
        m_LeaderboardPanel->setActive(false);
}

bool ServiceScreens::IsOpen() const {
    // Tests the panels themselves and keeps no flag of its own, so the answer holds even if a
    // panel was switched elsewhere.
    return (m_AchievementPanel && m_AchievementPanel->activeSelf()) ||
           (m_LeaderboardPanel && m_LeaderboardPanel->activeSelf());
}

// Shared by both panels. While nobody is signed in the name is blanked, so an earlier player's
// name doesn't linger.
void ServiceScreens::showPlayer(engine::Label* name, engine::Sprite* picture) {
    const bool signedIn = m_services && m_services->IsSignedIn();
    if (name)
        name->text = signedIn ? m_services->DisplayName() : std::string();
    if (picture) {
        const std::string sprite = signedIn ? m_services->PictureSprite() : std::string();
        picture->spriteName = sprite;
        // With no picture name the sprite is switched off and not drawn with an empty name.
        picture->setEnabled(!sprite.empty());
    }
}

// Fills the rows in the game's own order, whatever order the list arrives in, and then shows the
// panel.
void ServiceScreens::ShowAchievementList(std::vector<platform::AchievementState> achievements) {
    // Holds pointers into the parameter, so it must not outlive this call or see the vector
    // change. If an id occurs twice, the later entry wins.
    std::map<std::string, const platform::AchievementState*, std::less<>> byId;
    for (const auto& a : achievements)
        byId[a.id] = &a;
    int unlocked = 0;
    for (int i = 0; i < kAchievementRows; ++i) {
        const auto found = byId.find(m_AchievementController->GetAchievementId(i));
        // An achievement the service did not list stays null and is shown as locked.
        const platform::AchievementState* a = found == byId.end() ? nullptr : found->second;
        const bool done = a && a->unlocked;
        const bool stepped = i >= AchievementController::FIRST_STEPPED_ACHIEVEMENT;
        // Counted before the row test below, so the summary is right even when no rows were built.
        unlocked += done ? 1 : 0;
        AchievementRow& r = m_achievementRows[static_cast<std::size_t>(i)];
        if (r.icon == nullptr)
            continue;
        r.icon->spriteName = done ? "ui_service_unlocked" : "ui_service_locked";
        r.name->colour = done ? kTextLight : kTextDim;
        r.state->colour = done ? kTextGold : kTextDim;
        // Unlocked comes first, so a finished stepped achievement shows no count. Otherwise 30 of
        // 100 steps reads "30 / 100", an unknown total reads "30 steps", and the rest are locked.
        if (done)
            r.state->text = "Unlocked";
        else if (stepped && a && a->totalSteps > 0)
            r.state->text = std::to_string(a->steps) + " / " + std::to_string(a->totalSteps);
        else if (stepped && a)
            r.state->text = std::to_string(a->steps) + " steps";
        else
            r.state->text = "Locked";
    }
    if (m_AchievementSummary)
        m_AchievementSummary->text =
            std::to_string(unlocked) + " of " + std::to_string(kAchievementRows) + " unlocked";
    showPlayer(m_AchievementPlayer, m_AchievementPicture);
    // The other panel is hidden before this one is shown, so the two never stay open together. The
    // rows are filled by then, and old content doesn't appear.
    if (m_LeaderboardPanel)
        m_LeaderboardPanel->setActive(false);
    if (m_AchievementPanel)
        m_AchievementPanel->setActive(true);
}

void ServiceScreens::ShowLeaderboardList(std::vector<platform::LeaderboardState> leaderboards) {
    std::map<std::string, const platform::LeaderboardState*, std::less<>> byId;
    for (const auto& b : leaderboards)
        byId[b.id] = &b;
    for (int i = 0; i < kLeaderboardRows; ++i) {
        LeaderboardRow& r = m_leaderboardRows[static_cast<std::size_t>(i)];
        // Rows that were not built are skipped; there is no total to keep here, so the test can
        // come first.
        if (r.best == nullptr)
            continue;
        const auto found = byId.find(m_AchievementController->GetLeaderBoardId(i));
        const platform::LeaderboardState* b = found == byId.end() ? nullptr : found->second;
        // A best score of 12500 reads "12,500". A dash covers both an unlisted board and one
        // without a best score.
        r.best->text = b && b->best ? grouped(*b->best) : "-";
        std::string recent;
        // Joins the scores in the order given: 1500 and 900 read "Latest: 1,500, 900". The prefix
        // is added only while the text is still empty.
        if (b)
            for (const auto& e : b->recent)
                recent += (recent.empty() ? "Latest: " : ", ") + grouped(e.score);
        r.recent->text = recent.empty() ? "No score posted yet" : recent;
    }
    showPlayer(m_LeaderboardPlayer, m_LeaderboardPicture);
    if (m_AchievementPanel)
        m_AchievementPanel->setActive(false);
    if (m_LeaderboardPanel)
        m_LeaderboardPanel->setActive(true);
}

engine::LayoutInstance AddServiceScreens(engine::Scene& scene, const engine::LayoutRegistry& types) {
    return engine::loadLayout(scene, kServiceScreensLayout, types);
}

void RegisterServiceScreenLayoutTypes(engine::LayoutRegistry& r) {
    using S = ServiceScreens;
    // Parts a layout leaves out stay unwired, and the methods above test these pointers before
    // using them. The achievement controller is not wired but looked up in OnCreate.
    r.add<S>("ServiceScreens")
        .wire("m_AchievementPanel", &S::m_AchievementPanel)
        .wire("m_LeaderboardPanel", &S::m_LeaderboardPanel)
        .wire("m_AchievementRows", &S::m_AchievementRows)
        .wire("m_LeaderboardRows", &S::m_LeaderboardRows)
        .wire("m_AchievementPlayer", &S::m_AchievementPlayer)
        .wire("m_AchievementSummary", &S::m_AchievementSummary)
        .wire("m_LeaderboardPlayer", &S::m_LeaderboardPlayer)
        .wire("m_AchievementPicture", &S::m_AchievementPicture)
        .wire("m_LeaderboardPicture", &S::m_LeaderboardPicture);
}

} // namespace hs
