#include "sim_run.hpp"

#include "backends/desktop/file_text_assets.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/scene_manager.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/google_play_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "scene/scenes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <ostream>
#include <set>
#include <stdexcept>

namespace hs::sim {

namespace fs = std::filesystem;

namespace {

// Serves the asset folder, with the script tables taken from a folder of plain sources
// first (<lang>/<table>.txt, as in the source tree's assets/scripts; Korean is "kor"). The
// game reads its tables encrypted, so an overlaid table is encrypted with the game's key
// as it is served.
class OverlayAssets : public platform::TextAssets {
public:
    OverlayAssets(const fs::path& root, const std::optional<fs::path>& scripts) : m_base(root) {
        if (scripts)
            m_scripts.emplace(*scripts);
    }
    std::optional<std::string> load(std::string_view name) const override {
        constexpr std::string_view prefix = "script/";
        if (m_scripts && name.starts_with(prefix)) {
            std::string rest(name.substr(prefix.size()));
            const std::string source =
                rest.find('/') == std::string::npos ? "kor/" + rest + ".txt" : rest + ".txt";
            if (auto text = m_scripts->load(source))
                return ScriptTool::encryptData(*text);
        }
        return m_base.load(name);
    }
    std::string describe(std::string_view name) const override { return m_base.describe(name); }

private:
    desktop::FileTextAssets m_base;
    std::optional<desktop::FileTextAssets> m_scripts;
};

// Warnings and errors still reach standard error; the game's info chatter does not.
class QuietLog : public platform::LogSink {
public:
    void write(platform::LogLevel level, std::string_view message) override {
        if (level >= platform::LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
};

class LogGuard {
public:
    explicit LogGuard(platform::LogSink* sink) : m_previous(platform::log::setSink(sink)) {}
    ~LogGuard() { platform::log::setSink(m_previous); }
    LogGuard(const LogGuard&) = delete;
    LogGuard& operator=(const LogGuard&) = delete;

private:
    platform::LogSink* m_previous;
};

// The device's frame rate when the game leaves it at the default, and the most the loop
// steps at.
constexpr int kDefaultFrameRate = 60;
constexpr int kMaxFrameRate = 240;

// 2026-12-25T00:00:00Z in the clock's ticks since 0001-01-01.
constexpr std::int64_t kStartTicks = 639'337'536'000'000'000;
// A weapon model covers this many levels.
constexpr int kWeaponLevelsPerModel = 20;

enum class Kind { Weapon, Storage, Transport, Treasure };

struct Choice {
    Kind kind = Kind::Weapon;
    int index = 0;
    std::uint64_t cost = 0;
    double gain = 0;
};

// Every purchase there can be at once: the weapon, the storage, each cart and each treasure.
// One list kept and refilled, as the player looks at them every game second.
class Choices {
public:
    void clear() { m_size = 0; }
    void push_back(const Choice& c) { m_items[m_size++] = c; }
    const Choice* begin() const { return m_items.data(); }
    const Choice* end() const { return m_items.data() + m_size; }

private:
    std::array<Choice, 2 + SAVE_TRANSPORTS + SAVE_PROPERTIES> m_items{};
    std::size_t m_size = 0;
};

// The scripted player's view of the game: what the economy earns and what each purchase
// would add to it.
class Player {
public:
    Player(BalanceController& b, const RunConfig& config, PurchaseCounts& bought, engine::Input& input)
        : m_b(b), m_config(config), m_bought(bought), m_input(input) {}

    // Chests sold since the last call are added by the caller each economy step.
    void noteSold(std::uint64_t chests) { m_sold += chests; }

    // Once a game second.
    void act(double now) {
        measureInflow(now);
        if (m_config.useSkills)
            useSkills();
        switch (m_config.policy) {
        case Policy::Idle:
            return;
        case Policy::Greedy:
        case Policy::Casual:
            buyGreedy(std::numeric_limits<std::uint64_t>::max());
            return;
        case Policy::Tower:
            for (int i = 0; i < 100 && pay([&] { return m_b.TowerGoldDeposit(); }); ++i)
                ++m_bought.tower;
            // Only small change goes elsewhere, so the tower stays ahead.
            buyGreedy(std::max<std::uint64_t>(m_b.GetCurrentTowerUpCost() / 10, 1));
            return;
        }
    }

    // Gold spent since the last call.
    std::uint64_t takeSpent() { return std::exchange(m_spent, 0); }

private:
    // A finger on a button: the next frame sees the press, as after a console click, and a
    // dimmed screen wakes.
    void press() { m_input.pointerDown = true; }

    template <class F> bool pay(F&& buy) {
        press();
        const std::uint64_t before = m_b.data.m_lMoney;
        if (!buy())
            return false;
        m_spent += before - std::min(before, m_b.data.m_lMoney);
        return true;
    }

    void measureInflow(double now) {
        if (now - m_windowStart < 10.0)
            return;
        const double chests = static_cast<double>(m_b.data.m_lChests);
        m_inflow =
            std::max(0.0, (chests - m_windowChests + static_cast<double>(m_sold)) / (now - m_windowStart));
        m_windowStart = now;
        m_windowChests = chests;
        m_sold = 0;
    }

    void useSkills() {
        for (SKILLS s : {SKILL_SELL_4X, SKILL_SELL_2X, SKILL_DROP_4X, SKILL_DROP_2X}) {
            if (!m_b.CheckSkillUse(s))
                continue;
            const int stones = m_b.data.m_iStones;
            const int scrolls = m_b.data.m_iScrolls;
            press();
            m_b.SetSkill(s);
            if (m_b.data.m_iStones != stones || m_b.data.m_iScrolls != scrolls)
                ++m_bought.skill;
        }
    }

    // Gold a second gained by each purchase, from the sales the chests allow: the weapon
    // fills the storage faster, the carts sell faster, the bigger storage loses fewer
    // chests once it is full, a treasure grows by its own rate.
    const Choices& choices() const {
        const GameSaveData& d = m_b.data;
        const double sell = static_cast<double>(d.m_lSellPerSecond);
        const double cap = static_cast<double>(m_b.GetCurrentStorageSize());
        const bool full = static_cast<double>(d.m_lChests) >= 0.95 * cap;
        const double in = full ? std::numeric_limits<double>::infinity() : m_inflow;
        const double earned = std::min(in, sell);
        Choices& out = m_choices;
        out.clear();
        const double dmgNow = static_cast<double>(m_b.GetWeaponDamage(d.m_iWeaponLevel));
        const double dmgNext = static_cast<double>(m_b.GetWeaponDamage(d.m_iWeaponLevel + 1));
        if (dmgNow > 0 && !full)
            out.push_back({Kind::Weapon, 0, m_b.GetCurrentWeaponUpgradeCost(),
                           std::min(in * dmgNext / dmgNow, sell) - earned});
        if (d.m_iStorageLevel < BalanceController::MAX_STORAGELEVEL)
            out.push_back({Kind::Storage, 0, m_b.GetCurrentStorageUpgradeCost(), full ? 0.25 * sell : 0.0});
        for (int t = 0; t < SAVE_TRANSPORTS; ++t) {
            const int level = d.m_iTransportLevel[static_cast<std::size_t>(t)];
            if (level >= BalanceController::MAX_TRANSPORT_LEVEL)
                continue;
            const double delta = static_cast<double>(m_b.GetTransportPerSecond(t, level + 1)) -
                                 static_cast<double>(m_b.GetTransportPerSecond(t, level));
            out.push_back({Kind::Transport, t, m_b.GetCurrentTransportUpgradeCost(t),
                           std::min(in, sell + delta) - earned});
        }
        for (int i = 0; i < SAVE_PROPERTIES; ++i) {
            if (d.m_ulTreasures[static_cast<std::size_t>(i)] != 0)
                continue;
            if (const std::uint64_t price = m_b.GetTreasureBuyPrice(i); price > 0)
                out.push_back(
                    {Kind::Treasure, i, price, static_cast<double>(m_b.GetTreasureAddValuePerSecond(i))});
        }
        return out;
    }

    // The best gain per gold; when nothing gains (no chests seen yet), the cheapest weapon
    // or cart, so a new game gets going.
    std::optional<Choice> best(std::uint64_t limit) const {
        std::optional<Choice> top;
        double topRatio = 0;
        std::optional<Choice> cheapest;
        for (const Choice& c : choices()) {
            if (c.cost == 0 || c.cost > limit)
                continue;
            const double ratio = c.gain / static_cast<double>(c.cost);
            if (c.gain > 0 && (!top || ratio > topRatio)) {
                top = c;
                topRatio = ratio;
            }
            if ((c.kind == Kind::Weapon || c.kind == Kind::Transport) &&
                (!cheapest || c.cost < cheapest->cost))
                cheapest = c;
        }
        return top ? top : cheapest;
    }

    void buyGreedy(std::uint64_t limit) {
        for (int i = 0; i < 100; ++i) {
            const std::optional<Choice> c = best(limit);
            if (!c || c->cost > m_b.data.m_lMoney || !buy(*c))
                return;
        }
    }

    bool buy(const Choice& c) {
        GameSaveData& d = m_b.data;
        switch (c.kind) {
        case Kind::Weapon:
            return pay([&] { return m_b.UpgradeWeapon(d.m_iWeaponLevel); }) && ++m_bought.weapon;
        case Kind::Storage:
            return pay([&] { return m_b.UpgradeStorage(d.m_iStorageLevel); }) && ++m_bought.storage;
        case Kind::Transport:
            return pay([&] {
                       return m_b.UpgradeTransport(c.index,
                                                   d.m_iTransportLevel[static_cast<std::size_t>(c.index)]);
                   }) &&
                   ++m_bought.transport;
        case Kind::Treasure:
            return pay([&] { return m_b.BuyTreasure(c.index); }) && ++m_bought.treasure;
        }
        return false;
    }

    BalanceController& m_b;
    const RunConfig& m_config;
    PurchaseCounts& m_bought;
    engine::Input& m_input;
    std::uint64_t m_sold = 0;
    std::uint64_t m_spent = 0;
    double m_inflow = 0;
    double m_windowStart = 0;
    double m_windowChests = 0;
    mutable Choices m_choices;
};

// Stands in for the sign-in gateway, so every achievement the game grants is seen: an
// unlock, or the first step of a stepped one.
class AchievementRecorder : public GooglePlayControllerFace {
public:
    void UnlockAchievement(const std::string& id) override { granted.push_back("achievement " + plain(id)); }
    void IncreaseAchievement(const std::string& id, int) override {
        granted.push_back("achievement " + plain(id) + " first step");
    }
    void ReportRanking(const std::string&, std::int64_t) override {}
    void ShowRanking(const std::string&) override {}
    std::vector<std::string> granted;

private:
    // Table cells: no commas or quotes.
    static std::string plain(std::string id) {
        if (id.starts_with("achievement_"))
            id.erase(0, 12);
        for (char& c : id)
            if (c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20)
                c = '_';
        return id;
    }
};

// First moments of the milestones, checked once a game second. Each kind remembers how far it
// has got, so a check in the late game looks at what is new rather than naming every model and
// rank reached so far again.
class Milestones {
public:
    void check(const BalanceController& b, double now, AchievementRecorder& achievements) {
        for (const std::string& name : achievements.granted)
            if (m_achievements.insert(name).second)
                list.emplace_back(name, now);
        achievements.granted.clear();
        const GameSaveData& d = b.data;
        static constexpr int kDays[] = {100, 1000, 10000};
        for (; m_days < std::size(kDays) && d.m_iDay >= kDays[m_days]; ++m_days)
            reach("day " + std::to_string(kDays[m_days]), now);
        for (; m_weaponModel < (d.m_iWeaponLevel - 1) / kWeaponLevelsPerModel; ++m_weaponModel)
            reach("weapon model " + std::to_string(m_weaponModel + 2), now);
        for (int t = 0; t < SAVE_TRANSPORTS; ++t)
            if (!m_carts[static_cast<std::size_t>(t)] &&
                d.m_iTransportLevel[static_cast<std::size_t>(t)] > 0) {
                m_carts[static_cast<std::size_t>(t)] = true;
                reach("cart " + std::to_string(t + 1), now);
            }
        for (int i = 0; i < SAVE_PROPERTIES; ++i)
            if (!m_treasures[static_cast<std::size_t>(i)] &&
                d.m_ulTreasures[static_cast<std::size_t>(i)] > 0) {
                m_treasures[static_cast<std::size_t>(i)] = true;
                reach("treasure " + std::to_string(i + 1), now);
            }
        if (!m_towerLevel && d.m_iTowerLevel > 0) {
            m_towerLevel = true;
            reach("tower level 1", now);
        }
        // The rank only moves toward 1, possibly several steps at once; each step is a milestone.
        for (; m_rank > b.m_iTowerRank && m_rank > 1; --m_rank)
            reach("tower rank " + std::to_string(m_rank - 1), now);
    }
    std::vector<std::pair<std::string, double>> list;

private:
    void reach(std::string name, double now) { list.emplace_back(std::move(name), now); }
    std::set<std::string> m_achievements;
    std::size_t m_days = 0;
    int m_weaponModel = 0;
    std::array<bool, SAVE_TRANSPORTS> m_carts{};
    std::array<bool, SAVE_PROPERTIES> m_treasures{};
    bool m_towerLevel = false;
    int m_rank = BalanceController::TOWER_UNRANKED;
};

// The loop's clock in seconds, from the ticks played and spent away.
double tickSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(platform::kTicksPerSecond);
}

// The first tick count whose time in seconds reaches x (tickSeconds(ticks) >= x), or the
// largest count when none does. The time only grows with the ticks, so the loop can compare
// ticks each frame and turn them into seconds only when a due moment has come.
std::int64_t firstTickReaching(double x) {
    constexpr auto kNever = std::numeric_limits<std::int64_t>::max();
    if (std::isnan(x))
        return kNever;
    if (x <= 0.0)
        return 0;
    const double guess = std::ceil(x * static_cast<double>(platform::kTicksPerSecond));
    if (!(guess < 9.0e18))
        return kNever;
    auto ticks = static_cast<std::int64_t>(guess);
    while (ticks > 0 && tickSeconds(ticks - 1) >= x)
        --ticks;
    while (tickSeconds(ticks) < x)
        ++ticks;
    return ticks;
}

void appendRow(std::string& csv, double now, const BalanceController& b, double income) {
    const GameSaveData& d = b.data;
    long long transports = 0;
    for (int level : d.m_iTransportLevel)
        transports += level;
    char line[512];
    std::snprintf(line, sizeof line, "%.2f,%d,%llu,%llu,%d,%d,%d,%d,%lld,%d,%llu,%d,%d,%.2f\n", now, d.m_iDay,
                  static_cast<unsigned long long>(d.m_lMoney), static_cast<unsigned long long>(d.m_lChests),
                  d.m_iStones, d.m_iScrolls, d.m_iWeaponLevel, d.m_iStorageLevel, transports,
                  b.CountOwnedTreasures(), static_cast<unsigned long long>(b.m_lTotalTreasureMoney),
                  d.m_iTowerLevel, b.m_iTowerRank, income);
    csv += line;
}

} // namespace

std::string csvHeader() {
    return "time_s,day,gold,chests,stones,scrolls,weapon,storage,transports,treasures,treasure_value,"
           "tower_level,tower_rank,income_per_s";
}

RunResult playRun(const RunConfig& config, const std::function<void(double)>& progress) {
    if (!desktop::isAssetsRoot(config.assetsRoot))
        throw std::runtime_error("'" + config.assetsRoot.string() +
                                 "' is not an asset folder (no settings.ini)");
    QuietLog quiet;
    LogGuard guard(&quiet);

    RunResult result;
    result.csv = csvHeader() + "\n";
    engine::HeadlessServices headless(config.seed);
    const OverlayAssets assets(config.assetsRoot, config.scriptsOverlay);
    headless.settings = platform::Settings::parse(assets.load("settings.ini").value_or(""), "settings.ini");
    headless.clock.set(kStartTicks);
    // The store's write log grows with every save; a month of play would fill the memory.
    headless.prefs.SetRecordWrites(false);
    engine::Services services = headless.services();
    services.assets = &assets;
    engine::SceneManager manager(services);
    GameOptions options;
    options.online = true; // the away time is credited as on a connected phone
    registerScenes(manager, options);
    manager.loadNow(GAME_SCENE);
    engine::Scene* scene = manager.currentScene();
    if (!scene)
        throw std::runtime_error("the game scene did not load");
    auto& story = scene->require<CutSceneControllerFace>(names::kCutScene);
    for (int i = 0; i < 3 && story.CheckWindow(); ++i)
        story.CloseAllWindow();
    auto& b = scene->require<BalanceController>(names::kBalance);
    AchievementRecorder achievements;
    scene->require<AchievementController>(names::kAchievements).m_GooglePlayController = &achievements;
    std::ostream nowhere(nullptr);
    engine::Console console(manager, nowhere, nowhere);

    Player player(b, config, result.bought, manager.input());
    Milestones milestones;
    // The frame step: pinned by the configuration, or the rate the game last asked of the
    // device, as the desktop window paces its frames (the screen saver halves it).
    int rate = 0;
    float dt = 0.0f;
    std::int64_t frameTicks = 0;
    auto pace = [&] {
        int want = config.fps > 0 ? config.fps : headless.device.targetFrameRate();
        if (want <= 0 || want > kMaxFrameRate)
            want = kDefaultFrameRate; // "-1 = default" and nonsense alike
        if (want == rate)
            return;
        rate = want;
        dt = 1.0f / static_cast<float>(rate);
        frameTicks = platform::kTicksPerSecond / rate;
    };
    pace();
    // Ticks played in frames, and spent away.
    std::int64_t playedTicks = 0;
    std::int64_t awayTicks = 0;
    // playedTicks + awayTicks, kept as the loop goes.
    std::int64_t ticks = 0;
    auto now = [&] { return tickSeconds(ticks); };
    // The sessions in whole ticks, so the time away always moves the clock on.
    const auto sessionTicks =
        static_cast<std::int64_t>(config.sessionMinutes * 60.0 * platform::kTicksPerSecond);
    const std::int64_t periodTicks = 86400 * platform::kTicksPerSecond / config.sessionsPerDay;
    const auto endTicks = static_cast<std::int64_t>(config.seconds * platform::kTicksPerSecond);
    double nextSecond = 1.0;
    double nextSample = config.sampleSeconds;
    double nextProgress = 60.0;
    double tapDebt = 0;
    std::uint64_t lastMoney = b.data.m_lMoney;
    double lastSampleAt = 0;
    appendRow(result.csv, 0.0, b, 0.0);
    milestones.check(b, 0.0, achievements);

    // The loop runs while now() < config.seconds, and looks at the clock in seconds from the
    // first tick at which one of the due moments below may have come.
    const std::int64_t lastTicks = std::isnan(config.seconds) ? 0 : firstTickReaching(config.seconds);
    std::int64_t dueTicks = 0;
    auto nextDue = [&] {
        dueTicks = std::min(firstTickReaching(nextSecond), firstTickReaching(nextSample));
        if (progress)
            dueTicks = std::min(dueTicks, firstTickReaching(nextProgress));
    };
    nextDue();
    while (ticks < lastTicks) {
        if (config.policy == Policy::Casual) {
            const std::int64_t t = ticks;
            const std::int64_t inPeriod = t % periodTicks;
            if (inPeriod >= sessionTicks) {
                // Away until the next session, as a phone put in a pocket.
                b.OnApplicationPause(true);
                awayTicks += std::min(periodTicks - inPeriod, endTicks - t);
                ticks = playedTicks + awayTicks;
                headless.clock.set(kStartTicks + ticks);
                b.OnApplicationPause(false);
                nextSecond = std::floor(now()) + 1.0;
                while (nextSample <= now())
                    nextSample += config.sampleSeconds;
                nextDue();
                continue;
            }
        }
        manager.Frame(dt);
        ++result.frames;
        playedTicks += frameTicks;
        ticks += frameTicks;
        headless.clock.set(kStartTicks + ticks);
        pace();
        if (b.m_bMoneyChanged)
            player.noteSold(b.m_lLastSellPerSecond);
        if (config.tapsPerSecond > 0) {
            tapDebt += config.tapsPerSecond * dt;
            for (; tapDebt >= 1.0; tapDebt -= 1.0)
                console.executeLine("tap", 0);
        }
        if (ticks < dueTicks)
            continue;
        const double t = now();
        if (t >= nextSecond) {
            nextSecond += 1.0;
            player.act(t);
            milestones.check(b, t, achievements);
        }
        if (t >= nextSample) {
            nextSample += config.sampleSeconds;
            const std::uint64_t spent = player.takeSpent();
            const double gained = static_cast<double>(b.data.m_lMoney) - static_cast<double>(lastMoney) +
                                  static_cast<double>(spent);
            appendRow(result.csv, t, b, std::max(0.0, gained) / (t - lastSampleAt));
            lastMoney = b.data.m_lMoney;
            lastSampleAt = t;
        }
        if (progress && t >= nextProgress) {
            nextProgress += 60.0;
            progress(t);
        }
        nextDue();
    }
    result.milestones = std::move(milestones.list);
    return result;
}

void writeRunFiles(const fs::path& dir, std::uint64_t seed, const RunResult& result) {
    fs::create_directories(dir);
    const std::string stem = "seed-" + std::to_string(seed);
    auto write = [&](const fs::path& file, const std::string& text) {
        const fs::path temp = fs::path(file).concat(".part");
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << text;
            out.flush();
            if (!out)
                throw std::runtime_error("cannot write '" + temp.string() + "'");
        }
        fs::rename(temp, file);
    };
    write(dir / (stem + ".csv"), result.csv);
    std::string ms = "milestone,time_s\n";
    for (const auto& [name, at] : result.milestones) {
        char line[160];
        std::snprintf(line, sizeof line, "%s,%.2f\n", name.c_str(), at);
        ms += line;
    }
    write(dir / (stem + "-milestones.csv"), ms);
}

} // namespace hs::sim
