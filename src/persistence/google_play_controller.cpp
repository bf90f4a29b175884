/*
 * Connects the game to the player's account: sign-in, the cloud slots for game and coupons, and
 * record files on disk. Cloud work is a chain of callbacks in which one function handles the
 * opened slot for both directions, and a flag set before the request tells it whether to read or
 * write. A loaded game, from cloud or file, first waits in m_waitingLoad and replaces the live one
 * in ConfirmLoad. A coupon is entered in the live list, written to the cloud and rewarded after
 * that, with backup there to undo the entry. Results reach the player through the popup
 * controller.
 */
#include "persistence/google_play_controller.hpp"

#include "data/screen_text.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>
#include <utility>

namespace hs {

namespace {

// Numbers of entries in the screen texts, looked up through text() and textWith(). They have to
// agree with the text data, so a number cannot be changed here alone.
constexpr int TEXT_SIGNED_OUT = 27;
constexpr int TEXT_USER_ID = 28;
constexpr int TEXT_NO_NETWORK = 79;
constexpr int TEXT_OPEN_FAILED = 85;
constexpr int TEXT_NO_SAVED_GAME = 86;
constexpr int TEXT_READ_FAILED = 87;
constexpr int TEXT_SAVED = 88;
constexpr int TEXT_SAVE_FAILED = 89;
constexpr int TEXT_COUPON_ERROR = 90;
constexpr int TEXT_COUPON_USED = 91;
constexpr int TEXT_COUPON_FULL = 92;
constexpr int TEXT_COUPON_OFFLINE = 93;
constexpr int TEXT_COUPON_UNKNOWN = 94;
constexpr int TEXT_EXPORTED = 464;
constexpr int TEXT_EXPORT_FAILED = 465;
constexpr int TEXT_IMPORTED = 466;
constexpr int TEXT_NOT_A_RECORD = 467;
constexpr int TEXT_NOW = 468;
constexpr int TEXT_LOADED = 469;
constexpr int TEXT_DAY = 470;
constexpr int TEXT_GOLD = 471;
constexpr int TEXT_WEAPON = 472;
constexpr int TEXT_TOWER = 473;
constexpr int TEXT_PLAYED = 474;
constexpr int TEXT_IMPORT_UNREADABLE = 475;
constexpr int TEXT_REASON_READ_ONLY = 476;
constexpr int TEXT_REASON_FULL = 477;
constexpr int TEXT_REASON_NOT_A_FILE = 478;
constexpr int TEXT_REASON_OTHER = 479;
constexpr int TEXT_PLAYED_TIME = 480;

const std::string& text(int id) {
    return ScreenText(id, names::kGooglePlay);
}

// The entry itself is the format string, and args fill its places. A translation has to keep the
// places its callers fill.
std::string textWith(int id, std::initializer_list<platform::FormatArg> args) {
    return ScreenFormat(text(id), args, names::kGooglePlay);
}

// The name a notice shows for a record file: its last part, as the player typed or picked it.
std::string shownFileName(const std::string& path) {
    return platform::printable(std::filesystem::path(path).filename().string());
}

// The number tells where the coupon chain stopped: 1 opening the slot, 2 reading it, 3 writing it,
// 4 a code that was saved but is no longer in the list.
std::string couponError(int step) {
    return text(TEXT_COUPON_ERROR) + "(" + std::to_string(step) + ")";
}

// "2026-12-25 14:45:33" from clock ticks counted from 0001-01-01.
std::string dateTimeText(std::int64_t ticks) {
    const std::int64_t seconds = ticks / platform::kTicksPerSecond;
    // Whole days go to the calendar steps below, and the seconds left over in the day give the
    // time.
    std::int64_t days = seconds / 86400;
    const std::int64_t rest = seconds % 86400;
    // Days from 0001-01-01 to 1970-01-01, then the civil calendar from the epoch.
    days -= 719162;
    // The second shift moves day 0 to March 1 of year 0, which puts the leap day at the end of a
    // counted year. Together the two add 306: ticks of 0 give day 306, which comes out as
    // 0001-01-01.
    days += 719468;
    // The calendar repeats every 400 years, which are 146097 days. The other branch makes the
    // division round down for days before the starting point.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    // Takes the leap days out before dividing by 365, which gives a year from 0 to 399 within the
    // era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March as 0, and five of them in a row take 153 days. Day 299 gives
    // mp 9, then day 299 - 275 + 1 = 25 and month 12: December 25.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the counted year that began the March before, so they belong to
    // the next calendar year.
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char buf[40];
    // A rest of 53133 seconds gives 53133 / 3600 = 14 hours, 885 % 60 = 45 minutes and 33 seconds.
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day),
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60),
                  static_cast<long long>(rest % 60));
    return buf;
}

// Capital letters are refused because EnterCoupon lowers what the player types before comparing; a
// code with a capital in the settings could not be matched.
bool isCouponCode(const std::string& code) {
    return code.size() >= 5 && code.size() <= 10 && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

// Changes A to Z and leaves all other bytes alone, whatever the locale, so UTF-8 text stays
// intact.
std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

// Looks up the partners the other methods use without testing for null, so this has to run before
// any of them. Without settings the coupon lists stay empty and each code is answered as unknown.
void GooglePlayController::OnCreate() {
    engine::Scene& s = scene();
    m_bIsLogin = false;
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_BattleController = &s.require<BattleFace>(names::kBattle);
    m_GoogleIGAWorks = &s.require<GoogleIGAWorksFace>(names::kAnalytics);
    m_Connection = &s.require<ConnectionFace>(names::kConnection);
    m_UIMainTabController = &s.require<TabMainUIFace>(names::kMainTab);
    if (s.services().settings)
        SetCoupons(*s.services().settings);
    // The payloads are placeholders until a save or a load replaces them, but the time counts at
    // once: slot0 measures the playing time of a new game from this moment.
    slot0 = GameData("New game", nowTicks());
    slot1 = GameData("New coupon", nowTicks());

    auto c = s.console().scope(object().name());
    c.readOnly("m_bIsLogin", &m_bIsLogin);
    c.getter("IsAuthenticated", [this] { return IsAuthenticated(); });
    c.getter("GetUserID", [this] { return GetUserID(); });
    c.getter("GetProfileName", [this] { return GetProfileName(); });
    c.operation("Login", [this] { Login(); });
    c.operation("Logout", [this] { Logout(); });
    c.operation("SaveGame", [this] { SaveGame(); });
    c.operation("LoadGame", [this] { LoadGame(); });
    // The console command goes through EnterCoupon, so a code given there meets the same checks as
    // one the player types.
    c.operation("UseCoupon", [this](const std::string& code) { EnterCoupon(code); });
    c.operation("ExportGame", [this](const std::string& path) { return ExportGame(path); });
    c.operation("ImportGame", [this](const std::string& path) { return ImportGame(path); });
    c.getter("HasLoadWaiting", [this] { return HasLoadWaiting(); });
    c.operation("ConfirmLoad", [this] { ConfirmLoad(); });
    c.operation("CancelLoad", [this] { CancelLoad(); });
}

void GooglePlayController::OnUpdate(float) {
    auto* gs = services();
    if (gs)
        gs->Poll();
    if (m_files)
        m_files->poll();
    // A scene keeps its services for life: without a game-services component, nothing comes
    // in until the first file job makes the worker (files() wakes the gateway then).
    if (!gs && !m_files)
        setNeedsUpdate(false);
}

// The worker is made on first use. Callers have to come through here and not use m_files directly,
// because OnUpdate may have switched itself off, and without updates nobody would poll the worker.
RecordFileWorker& GooglePlayController::files() {
    if (!m_files) {
        m_files = std::make_unique<RecordFileWorker>(scene().services().settleBackgroundWork);
        setNeedsUpdate(true);
    }
    return *m_files;
}

// Coupons are all or nothing. With no coupon key at all the game runs without them and logs a
// warning; as soon as one key is there, the full set is read and checked.
void GooglePlayController::SetCoupons(const platform::Settings& settings) {
    m_coupons.clear();
    m_specialCoupon.clear();
    bool any = settings.has("coupon.special");
    for (int i = 1; i <= MAX_COUPONS && !any; ++i)
        any = settings.has("coupon.code." + std::to_string(i));
    if (!any) {
        platform::log::warning(
            "GooglePlayController: the settings hold no coupon codes; none can be redeemed");
        return;
    }
    for (int i = 1; i <= MAX_COUPONS; ++i) {
        const std::string key = "coupon.code." + std::to_string(i);
        std::string code = settings.require(key);
        if (!isCouponCode(code))
            throw platform::SettingsError("settings key " + key +
                                          ": a coupon code is 5 to 10 lower-case letters and digits");
        // A code listed twice would pass every other check, so it is reported here with the key of
        // its second place.
        if (std::find(m_coupons.begin(), m_coupons.end(), code) != m_coupons.end())
            throw platform::SettingsError("settings key " + key + ": the same code is listed twice");
        m_coupons.push_back(std::move(code));
    }
    m_specialCoupon = settings.require("coupon.special");
    // EnterCoupon looks into m_coupons alone. A special code missing from that list would be
    // turned away as unknown before its own reward could be reached.
    if (std::find(m_coupons.begin(), m_coupons.end(), m_specialCoupon) == m_coupons.end())
        throw platform::SettingsError(
            "settings key coupon.special: the code is not one of coupon.code.1 .. " +
            std::to_string(MAX_COUPONS));
}

// Null when the scene has no game services. A caller tests the result, or first makes sure that
// IsAuthenticated() or readyForCloud() returned true.
platform::GameServices* GooglePlayController::services() const {
    return scene().services().gameServices;
}

// Without a clock every moment is 0, so playing times stand still at the value their record
// carries.
std::int64_t GooglePlayController::nowTicks() const {
    const auto* clock = scene().services().clock;
    return clock ? clock->nowTicks() : 0;
}

// True also means that services() is not null; the methods below rely on that when they use the
// pointer without a test.
bool GooglePlayController::IsAuthenticated() const {
    const auto* gs = services();
    return gs && gs->IsSignedIn();
}

std::string GooglePlayController::GetUserID() const {
    return IsAuthenticated() ? services()->PlayerId() : std::string();
}

std::string GooglePlayController::GetProfileName() const {
    return IsAuthenticated() ? services()->DisplayName() : std::string();
}

std::string GooglePlayController::GetProfileImage() const {
    return IsAuthenticated() ? services()->PictureSprite() : std::string();
}

// ---- sign-in ----

void GooglePlayController::Login() {
    // Does nothing without game services, without a connection or when the player is already
    // signed in. The answer comes through LoginCallBack.
    auto* gs = services();
    if (!gs || !m_Connection->IsConnected() || gs->IsSignedIn())
        return;
    gs->Authenticate([this](bool bResult) { LoginCallBack(bResult); });
}

void GooglePlayController::LoginCallBack(bool bResult) {
    m_bIsLogin = bResult;
    if (bResult) {
        std::string& stored = m_BalanceController->data.m_sUserID;
        const std::string id = GetUserID();
        // The first player to sign in is written into the live game and travels with it from the
        // next save on. A different player later on is logged, and the stored id stays.
        if (stored.empty())
            stored = id;
        else if (stored != id)
            platform::log::info(
                "GooglePlayController: the saved game's user id differs from the signed-in player's");
    }
    RefreshUserID();
}

void GooglePlayController::Logout() {
    auto* gs = services();
    if (gs && gs->IsSignedIn()) {
        gs->SignOut();
        m_bIsLogin = false;
    }
    // Runs even when nobody was signed in, so the menu is brought in line with the actual state
    // either way.
    RefreshUserID();
}

// Shows the login or the logout entry, not both. The label and the menus may each be missing, so
// each is tested by itself.
void GooglePlayController::RefreshUserID() {
    const bool signedIn = IsAuthenticated();
    if (auto* label = m_UIMainTabController->GetUserIDLabel())
        label->text = signedIn ? text(TEXT_USER_ID) + GetUserID() : text(TEXT_SIGNED_OUT);
    if (auto* login = m_UIMainTabController->GetLoginMenu())
        login->setActive(!signedIn);
    if (auto* logout = m_UIMainTabController->GetLogoutMenu())
        logout->setActive(signedIn);
}

// ---- achievements and leaderboards ----

void GooglePlayController::UnlockAchievement(const std::string& achievement_id) {
    // Signed out, a report is dropped and not kept for later; the same holds for the two methods
    // that follow.
    if (IsAuthenticated())
        services()->ReportProgress(achievement_id, 100.0);
}

void GooglePlayController::IncreaseAchievement(const std::string& achievement_id, int steps) {
    if (IsAuthenticated())
        services()->IncrementAchievement(achievement_id, steps);
}

void GooglePlayController::ReportRanking(const std::string& board, std::int64_t score) {
    if (!IsAuthenticated())
        return;
    // The lambda takes its own copy of board, since the answer may come after the caller's string
    // is gone.
    services()->ReportScore(score, board, [board](bool ok) {
        platform::log::info("GooglePlayController: score for " + platform::printable(board) +
                            (ok ? " reported" : " not reported"));
    });
}

void GooglePlayController::ShowRanking(const std::string&) {
    if (!IsAuthenticated())
        return;
    // The score is handed over before the boards are opened. The name passed to this method is not
    // used, and the general view opens in each case.
    m_BalanceController->ReportFortuneRanking();
    services()->ShowLeaderboards();
}

void GooglePlayController::ShowAchievement() {
    if (IsAuthenticated())
        services()->ShowAchievements();
}

// ---- the game-save slot ----

bool GooglePlayController::readyForCloud() {
    // The gate in front of each cloud request. On false the player has already been told why, so
    // the caller just returns; on true services() can be used without a test. The connection comes
    // first, as signing in would need it as well.
    if (!m_Connection->IsConnected()) {
        m_PopupController->ClosePopup(false);
        m_PopupController->ShowPopup(GENERIC_NOTICE, 0, text(TEXT_NO_NETWORK));
        return false;
    }
    if (!IsAuthenticated()) {
        m_PopupController->ClosePopup(false);
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
        return false;
    }
    return true;
}

// Closes the current window before showing the message, so a notice also takes the place of a
// waiting window.
void GooglePlayController::notice(const std::string& message) {
    m_PopupController->ClosePopup(false);
    m_PopupController->ShowPopup(GENERIC_NOTICE, 0, message);
}

platform::SlotUpdate GooglePlayController::slotUpdate(const GameData& record) const {
    platform::SlotUpdate update;
    // The slot takes whole milliseconds, so the fraction of the playing time is cut off.
    update.playedTime =
        std::chrono::milliseconds(static_cast<std::int64_t>(record.TotalPlayingTime(nowTicks())));
    update.description = "Saved Game at " + dateTimeText(nowTicks());
    return update;
}

void GooglePlayController::SaveGame() {
    if (!readyForCloud())
        return;
    // The game is turned into text now, before the slot opens, so the save holds the moment of the
    // request. SetData leaves the times of slot0 alone, and the playing time runs on.
    slot0.SetData(objectToString(m_BalanceController->data));
    // Must be set before OpenSlot, because OnSavedGameOpened reads it to tell a save from a load.
    isSaving = true;
    services()->OpenSlot(
        kGameSlot, platform::SlotSource::Network,
        [this](platform::GameServiceStatus st, platform::SlotHandle h) { OnSavedGameOpened(st, h); });
}

void GooglePlayController::LoadGame() {
    if (!readyForCloud())
        return;
    // Nothing in the live game changes from here up to the player's yes; the record is fetched,
    // checked and shown first.
    isSaving = false;
    services()->OpenSlot(
        kGameSlot, platform::SlotSource::Network,
        [this](platform::GameServiceStatus st, platform::SlotHandle h) { OnSavedGameOpened(st, h); });
}

void GooglePlayController::OnSavedGameOpened(platform::GameServiceStatus status,
                                             platform::SlotHandle handle) {
    if (status != platform::GameServiceStatus::Ok) {
        platform::log::warning(std::string("Error opening game: ") + platform::statusName(status));
        notice(text(TEXT_OPEN_FAILED));
        return;
    }
    // Asked for again, since this runs as a callback and not within the request that tested it.
    auto* gs = services();
    if (!gs) {
        notice(text(TEXT_OPEN_FAILED));
        return;
    }
    if (isSaving) {
        slot0.state = "Opened, now writing";
        // The playing time is worked out here, at the time of writing, while the payload dates
        // from SaveGame.
        gs->CommitSlot(handle, slotUpdate(slot0), slot0.ToBytes(nowTicks()),
                       [this](platform::GameServiceStatus st) { SavedGameWritten(st); });
    } else {
        slot0.state = "Opened, reading...";
        gs->ReadSlot(handle, [this](platform::GameServiceStatus st, std::vector<std::uint8_t> bytes) {
            SavedGameLoaded(st, bytes);
        });
    }
}

void GooglePlayController::SavedGameWritten(platform::GameServiceStatus status) {
    if (status != platform::GameServiceStatus::Ok) {
        platform::log::warning(std::string("Error saving game: ") + platform::statusName(status));
        notice(text(TEXT_SAVE_FAILED));
        return;
    }
    slot0.state = "Saved!";
    notice(text(TEXT_SAVED));
}

void GooglePlayController::SavedGameLoaded(platform::GameServiceStatus status,
                                           const std::vector<std::uint8_t>& bytes) {
    if (status != platform::GameServiceStatus::Ok) {
        platform::log::warning(std::string("Error reading game: ") + platform::statusName(status));
        notice(text(TEXT_READ_FAILED));
        return;
    }
    // An opened slot without content means that no game was saved yet, which is told apart from a
    // record that cannot be read.
    if (bytes.empty()) {
        notice(text(TEXT_NO_SAVED_GAME));
        return;
    }
    // Both parts are read before the player is asked. A broken tag or payload throws here, so no
    // question appears and the live game stays as it is.
    try {
        GameData record = GameData::FromBytes(bytes, nowTicks());
        GameSaveData loaded = stringToObject(record.data);
        askToLoad(std::move(record), std::move(loaded));
    } catch (const RecordError& e) {
        platform::log::warning(std::string("Error reading game: cloud slot ") + kGameSlot + ": " + e.what());
        notice(text(TEXT_READ_FAILED));
    }
}

// Common end of a cloud load and a file import; an empty fileName marks the cloud. The question
// and its kind have to be worked out first, because the arguments are moved away right after. A
// load still waiting is replaced by the new one.
void GooglePlayController::askToLoad(GameData record, GameSaveData loaded, std::string fileName) {
    const std::string question = LoadQuestion(loaded, record.playingTime);
    const int kind = fileName.empty() ? kLoadQuestionBothSides : kLoadQuestionFromFile;
    m_waitingLoad = WaitingLoad{std::move(record), std::move(loaded), std::move(fileName)};
    m_PopupController->ClosePopup(false);
    m_PopupController->ShowPopup(LOAD_GAME, kind, question);
}

void GooglePlayController::ConfirmLoad() {
    if (!m_waitingLoad)
        return;
    // The waiting load is taken out and cleared before anything else happens, so a second yes
    // finds nothing and the game is not loaded twice.
    WaitingLoad load = std::move(*m_waitingLoad);
    m_waitingLoad.reset();
    slot0 = std::move(load.record);
    // The playing time runs on from the moment the player said yes.
    slot0.loadedTime = nowTicks();
    // The live data has to hold the loaded values before the two calls after it, which bring the
    // running game and the battle in line with them.
    m_BalanceController->data.SetValue(load.data);
    m_BalanceController->GameLoadResetPlayData();
    m_BattleController->LoadGame();
    if (!load.fileName.empty())
        m_PopupController->ShowPopup(GENERIC_NOTICE, 0, textWith(TEXT_IMPORTED, {load.fileName}));
}

namespace {

// Hours and minutes in the language's own words; without the text, "3h 01m".
std::string playedText(double milliseconds) {
    // Whole minutes, rounded down, and a negative time counts as 0. 10860000 ms are 181 minutes,
    // which the fallback shows as "3h 01m".
    const auto minutes = static_cast<std::int64_t>(std::max(0.0, milliseconds) / 60000.0);
    const std::string& composite = text(TEXT_PLAYED_TIME);
    if (!composite.empty())
        return textWith(TEXT_PLAYED_TIME, {minutes / 60, minutes % 60});
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lldh %02lldm", static_cast<long long>(minutes / 60),
                  static_cast<long long>(minutes % 60));
    return buf;
}

} // namespace

// Sets the live game beside the loaded one. The live playing time is taken up to now, the loaded
// one as its record carries it, without the time since it was read.
std::string GooglePlayController::LoadQuestion(const GameSaveData& loaded, double loadedMilliseconds) const {
    const GameSaveData& live = m_BalanceController->data;
    // row("Day", "12", "30") gives "Day  12  |  30". With an empty second argument that column is
    // left out, which the heading uses: its name is already the title of the live side.
    auto row = [](const std::string& name, const std::string& now, const std::string& then) {
        return name + (now.empty() ? "" : "  " + now) + "  |  " + then + "\n";
    };
    // Five lines: what the tall window holds below its picture.
    std::string out = row(text(TEXT_NOW), "", text(TEXT_LOADED));
    out += row(text(TEXT_DAY), std::to_string(live.m_iDay), std::to_string(loaded.m_iDay));
    out += row(text(TEXT_GOLD), std::to_string(live.m_lMoney), std::to_string(loaded.m_lMoney));
    out += row(text(TEXT_WEAPON) + " / " + text(TEXT_TOWER),
               std::to_string(live.m_iWeaponLevel) + " / " + std::to_string(live.m_iTowerLevel),
               std::to_string(loaded.m_iWeaponLevel) + " / " + std::to_string(loaded.m_iTowerLevel));
    out += row(text(TEXT_PLAYED), playedText(slot0.TotalPlayingTime(nowTicks())),
               playedText(loadedMilliseconds));
    // Drops the line break after the last row, so the window gets no empty sixth line.
    out.pop_back();
    return out;
}

// ---- coupons ----

void GooglePlayController::EnterCoupon(const std::string& entry) {
    // Empty entries are ignored without a message. Otherwise connection, sign-in and the list of
    // codes are checked in that order, and a code that is not listed causes no cloud request.
    if (entry.empty())
        return;
    if (!m_Connection->IsConnected()) {
        m_PopupController->ShowPopup(USE_COUPON_FAILED, 0, text(TEXT_COUPON_OFFLINE));
    } else if (IsAuthenticated()) {
        const std::string code = lowerAscii(entry);
        if (std::find(m_coupons.begin(), m_coupons.end(), code) != m_coupons.end()) {
            // The waiting window has to be up before UseCoupon starts. That call can fail at once,
            // and its failure window then replaces this one.
            m_PopupController->ShowPopup(WAIT_FOR_USE_COUPON, 0, {});
            UseCoupon(code);
        } else {
            m_PopupController->ShowPopup(USE_COUPON_FAILED, 0, text(TEXT_COUPON_UNKNOWN));
        }
    } else {
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    }
}

// Closes the waiting window first, then says why the code was not taken.
void GooglePlayController::failCoupon(int textId) {
    m_PopupController->ClosePopup(false);
    m_PopupController->ShowPopup(USE_COUPON_FAILED, 0, text(textId));
}

namespace {
bool alreadyUsed(const UsedCouponList& list, const std::string& code) {
    // The count is held within the array, so begin() + n stays a valid end whatever the list says.
    // Entries behind the count are unused and not compared.
    const int n = std::clamp(list.m_iNumCoupons, 0, UsedCouponList::MAX_COUPONS);
    return std::find(list.m_Coupons.begin(), list.m_Coupons.begin() + n, code) != list.m_Coupons.begin() + n;
}
} // namespace

void GooglePlayController::UseCoupon(const std::string& coupon) {
    if (!readyForCloud())
        return;
    test_coupon = coupon;
    // A first look at the list in memory, which spares a cloud request for a code already known as
    // used. SaveCouponLoaded looks again once the cloud's list is in. The code stays in
    // test_coupon for the callbacks.
    if (alreadyUsed(m_BalanceController->coupon, test_coupon)) {
        failCoupon(TEXT_COUPON_USED);
        return;
    }
    LoadCouponInfo();
}

void GooglePlayController::LoadCouponInfo() {
    if (!readyForCloud())
        return;
    // Sends OnSaveCouponOpened down its reading branch; SaveCoupon sets the flag the other way for
    // the second opening.
    isSavingCoupon = false;
    services()->OpenSlot(
        kCouponSlot, platform::SlotSource::Network,
        [this](platform::GameServiceStatus st, platform::SlotHandle h) { OnSaveCouponOpened(st, h); });
}

void GooglePlayController::OnSaveCouponOpened(platform::GameServiceStatus status,
                                              platform::SlotHandle handle) {
    auto* gs = services();
    if (status != platform::GameServiceStatus::Ok || !gs) {
        platform::log::warning(std::string("Error opening coupons: ") + platform::statusName(status));
        // When saving, the code is already marked as used in the live list, so the mark is taken
        // back. When reading, nothing has been changed yet.
        if (isSavingCoupon)
            m_BalanceController->coupon.SetValue(backup);
        notice(couponError(1));
        return;
    }
    if (isSavingCoupon) {
        slot1.state = "Opened, now writing";
        gs->CommitSlot(handle, slotUpdate(slot1), slot1.ToBytes(nowTicks()),
                       [this](platform::GameServiceStatus st) { SaveCouponWritten(st); });
    } else {
        slot1.state = "Opened, reading...";
        gs->ReadSlot(handle, [this](platform::GameServiceStatus st, std::vector<std::uint8_t> bytes) {
            SaveCouponLoaded(st, bytes);
        });
    }
}

void GooglePlayController::SaveCouponLoaded(platform::GameServiceStatus status,
                                            const std::vector<std::uint8_t>& bytes) {
    if (status != platform::GameServiceStatus::Ok) {
        platform::log::warning(std::string("Error reading coupons: ") + platform::statusName(status));
        notice(couponError(2));
        return;
    }
    UsedCouponList& live = m_BalanceController->coupon;
    // No content means that no coupon list was saved to the cloud yet, and the chain goes on with
    // the list in memory.
    if (!bytes.empty()) {
        try {
            GameData record = GameData::FromBytes(bytes, nowTicks());
            const UsedCouponList stored = CouponStringToObject(record.data);
            // Done after both parts have been read, so a record that fails halfway changes neither
            // slot1 nor the live list.
            slot1 = std::move(record);
            live.SetValue(stored);
        } catch (const RecordError& e) {
            platform::log::warning(std::string("Error reading coupons: cloud slot ") + kCouponSlot + ": " +
                                   e.what());
            notice(couponError(2));
            return;
        }
    }
    if (alreadyUsed(live, test_coupon)) {
        failCoupon(TEXT_COUPON_USED);
    } else if (live.m_iNumCoupons >= UsedCouponList::MAX_COUPONS) {
        failCoupon(TEXT_COUPON_FULL);
    } else {
        // The copy must be taken before the code is entered; it is what each later failure puts
        // back.
        backup.SetValue(live);
        live.UseCoupon(test_coupon);
        SaveCoupon();
    }
}

void GooglePlayController::SaveCoupon() {
    // Time has passed since the last check, so connection and sign-in are tested again. If one is
    // gone the entry is undone, and readyForCloud is called just for the window it shows.
    if (!m_Connection->IsConnected() || !IsAuthenticated()) {
        m_BalanceController->coupon.SetValue(backup);
        readyForCloud();
        return;
    }
    slot1.SetData(CouponObjectToString(m_BalanceController->coupon));
    isSavingCoupon = true;
    services()->OpenSlot(
        kCouponSlot, platform::SlotSource::Network,
        [this](platform::GameServiceStatus st, platform::SlotHandle h) { OnSaveCouponOpened(st, h); });
}

// The last step and the one that pays out. The stones come after the cloud has confirmed the list,
// so a failed write gives no reward and leaves the code free for another try.
void GooglePlayController::SaveCouponWritten(platform::GameServiceStatus status) {
    UsedCouponList& live = m_BalanceController->coupon;
    if (status != platform::GameServiceStatus::Ok) {
        platform::log::warning(std::string("Error saving coupons: ") + platform::statusName(status));
        live.SetValue(backup);
        notice(couponError(3));
        return;
    }
    slot1.state = "Saved!";
    m_PopupController->ClosePopup(false);
    // Tested before the general list, because the special code is in that list too and would
    // otherwise earn the ordinary amount.
    if (!m_specialCoupon.empty() && test_coupon == m_specialCoupon) {
        m_BalanceController->AddRewardStone(SPECIAL_COUPON_STONES);
        m_PopupController->ShowPopup(USE_COUPON, SPECIAL_COUPON_STONES, {});
    } else if (std::find(m_coupons.begin(), m_coupons.end(), test_coupon) != m_coupons.end()) {
        m_BalanceController->AddRewardStone(COUPON_STONES);
        m_PopupController->ShowPopup(USE_COUPON, COUPON_STONES, {});
    } else {
        m_PopupController->ShowPopup(GENERIC_NOTICE, 0, couponError(4));
    }
    // The new list is now the one to go back to, and the finished code is forgotten.
    backup.SetValue(live);
    test_coupon.clear();
}

// ---- record files ----

std::string GooglePlayController::exportBytes() const {
    // Works on a copy, so an export changes neither the payload nor the state of slot0, while the
    // file still carries the playing time counted there.
    GameData record = slot0;
    record.SetData(objectToString(m_BalanceController->data));
    return record.ToString(nowTicks());
}

void GooglePlayController::exportFailed(const std::string& path, const RecordFileError& e) {
    platform::log::warning("ExportGame " + platform::printable(path) + ": " + e.what());
    // The log gets the full error text and the player one of four reasons. A problem without its
    // own entry keeps this general one.
    int reason = TEXT_REASON_OTHER;
    switch (e.problem) {
    case RecordFileProblem::ReadOnly:
        reason = TEXT_REASON_READ_ONLY;
        break;
    case RecordFileProblem::Full:
        reason = TEXT_REASON_FULL;
        break;
    case RecordFileProblem::NotAFile:
        reason = TEXT_REASON_NOT_A_FILE;
        break;
    case RecordFileProblem::Other:
        break;
    }
    notice(textWith(TEXT_EXPORT_FAILED, {shownFileName(path), text(reason)}));
}

// With read set, the file itself could not be read; otherwise it was read but is not a usable
// record. The player gets a different text for each.
void GooglePlayController::importFailed(const std::string& path, const RecordError& e, bool read) {
    platform::log::warning("ImportGame " + platform::printable(path) + ": " + e.what());
    notice(textWith(read ? TEXT_IMPORT_UNREADABLE : TEXT_NOT_A_RECORD, {shownFileName(path)}));
}

// True means that the record was good and the question is on the screen, not that the game was
// loaded. That is left to ConfirmLoad.
bool GooglePlayController::importBytes(const std::string& path, const std::string& bytes) {
    try {
        GameData record = GameData::FromString(bytes, nowTicks());
        GameSaveData loaded = stringToObject(record.data);
        platform::log::info("ImportGame: the game was read from " + platform::printable(path));
        askToLoad(std::move(record), std::move(loaded), shownFileName(path));
    } catch (const RecordError& e) {
        importFailed(path, e, false);
        return false;
    }
    return true;
}

// Writes on the calling thread and returns when the file is done. ExportGameFile does the same
// through the worker.
bool GooglePlayController::ExportGame(const std::string& path) {
    try {
        writeRecordFile(path, exportBytes());
    } catch (const RecordFileError& e) {
        exportFailed(path, e);
        return false;
    }
    platform::log::info("ExportGame: the game was written to " + platform::printable(path));
    notice(textWith(TEXT_EXPORTED, {shownFileName(path)}));
    return true;
}

bool GooglePlayController::ImportGame(const std::string& path) {
    std::string bytes;
    try {
        bytes = readRecordFile(path);
    } catch (const RecordFileError& e) {
        // This handler has to stand first: RecordFileError is also a RecordError, and the general
        // handler would report an unreadable file as one that is no record.
        importFailed(path, e, true);
        return false;
    } catch (const RecordError& e) {
        importFailed(path, e, false);
        return false;
    }
    return importBytes(path, bytes);
}

// Tries the folders in the given order and stops at the first that can be listed. If none can,
// done gets the listing of the last one with its problem; with no folders at all it gets an empty
// listing.
void GooglePlayController::ListRecordFolder(std::vector<std::string> folders,
                                            std::function<void(RecordFolderListing)> done) {
    files().post([folders = std::move(folders),
                  done = std::move(done)]() mutable -> RecordFileWorker::Completion {
        RecordFolderListing listing;
        for (const std::string& folder : folders) {
            listing = listRecordFolder(folder);
            if (listing.problem.empty())
                break;
        }
        // Only the folder the player is left with is worth a line: the start's fallbacks
        // (a documents folder nobody made) are not problems.
        if (!listing.problem.empty())
            platform::log::warning("FileChooser " + platform::printable(listing.folder) + ": " +
                                   listing.problem);
        // The job hands back a completion that owns the listing, so nothing is shared with the job
        // once it has ended.
        return [listing = std::move(listing), done = std::move(done)]() mutable { done(std::move(listing)); };
    });
}

void GooglePlayController::ExportGameFile(const std::string& path, std::function<void(bool)> done) {
    // The record is made now, from the game as the player sees it; only the disk waits.
    files().post([this, path, bytes = exportBytes(),
                  done = std::move(done)]() mutable -> RecordFileWorker::Completion {
        // The job keeps the error instead of reporting it. Notices use the popup controller, so
        // they are left to the completion below.
        std::optional<RecordFileError> problem;
        try {
            writeRecordFile(path, bytes);
        } catch (const RecordFileError& e) {
            problem = e;
        }
        return [this, path, problem = std::move(problem), done = std::move(done)] {
            if (problem) {
                exportFailed(path, *problem);
            } else {
                platform::log::info("ExportGame: the game was written to " + platform::printable(path));
                notice(textWith(TEXT_EXPORTED, {shownFileName(path)}));
            }
            // Called after the notice on both outcomes, with true when the file was written.
            done(!problem);
        };
    });
}

void GooglePlayController::ImportGameFile(const std::string& path, std::function<void(bool)> done) {
    // The job captures this but uses it just to hand it on; reading touches the path and local
    // values, and the members come into play in the completion.
    files().post([this, path, done = std::move(done)]() mutable -> RecordFileWorker::Completion {
        std::string bytes;
        std::optional<RecordError> problem;
        bool unreadable = false;
        try {
            bytes = readRecordFile(path);
        } catch (const RecordFileError& e) {
            // Storing the error as a RecordError keeps its message but loses that it was a file
            // error, so unreadable carries that fact to importFailed.
            problem = e;
            unreadable = true;
        } catch (const RecordError& e) {
            problem = e;
        }
        return [this, path, bytes = std::move(bytes), problem = std::move(problem), unreadable,
                done = std::move(done)] {
            if (problem) {
                importFailed(path, *problem, unreadable);
                done(false);
                return;
            }
            // The bytes are checked here, in the completion, because importBytes opens the
            // question window. As with ImportGame, true means that the player is being asked.
            done(importBytes(path, bytes));
        };
    });
}

} // namespace hs

namespace hs {

// The object's name matters beyond the lookup: OnCreate uses it as the scope of the console
// commands. The scene owns the component, and the caller gets a reference to it.
GooglePlayController& AddGameServicesGateway(engine::Scene& scene) {
    return scene.createObject(names::kGooglePlay).addComponent<GooglePlayController>();
}

} // namespace hs
