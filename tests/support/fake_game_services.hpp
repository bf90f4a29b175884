/*
 * Each asynchronous call logs a line in calls at once and queues a closure through later; the
 * closure does the work and reports the result when Poll runs it. A slot goes through OpenSlot,
 * which gives a handle, then optional ReadSlot calls, then CommitSlot, which stores the bytes and
 * ends the handle. The public status fields are read when the closure runs, so a test can still
 * change an outcome between the call and the Poll.
 */
#pragma once
// A game-services component in memory for tests: the slots are byte vectors a test can read
// and fill, every result waits for the next Poll, and each step can be made to fail.

#include "platform/game_services.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hs::test {

class FakeGameServices : public platform::GameServices {
public:
    using Status = platform::GameServiceStatus;

    void Poll() override {
        std::vector<std::function<void()>> due;
        // Taking the queue out first keeps the loop valid when a callback queues more work; that
        // work waits for the next Poll.
        due.swap(m_pending);
        for (auto& fn : due)
            fn();
    }
    // Polls until nothing is waiting (a result may start another operation).
    void settle() {
        // The limit of 32 rounds ends the loop even if each result starts another operation;
        // pending() is then still above 0.
        for (int i = 0; i < 32 && !m_pending.empty(); ++i)
            Poll();
    }
    std::size_t pending() const { return m_pending.size(); }

    bool IsSignedIn() const override { return signedIn; }
    void Authenticate(std::function<void(bool)> done) override {
        calls.push_back("authenticate");
        later([this, done] {
            // Set before done runs, so the callback already sees the new state. A failed sign-in
            // also clears an earlier one.
            signedIn = signInSucceeds;
            done(signInSucceeds);
        });
    }
    void SignOut() override {
        calls.push_back("sign out");
        signedIn = false;
    }
    std::string PlayerId() const override { return signedIn ? playerId : std::string(); }
    std::string DisplayName() const override { return signedIn ? displayName : std::string(); }
    std::string PictureSprite() const override { return signedIn ? "profile" : std::string(); }

    void ReportProgress(std::string_view id, double progress) override {
        // The cast drops the fraction: 99.9 is logged as 99.
        calls.push_back("progress " + std::string(id) + " " + std::to_string(static_cast<int>(progress)));
    }
    void IncrementAchievement(std::string_view id, int steps) override {
        calls.push_back("increment " + std::string(id) + " " + std::to_string(steps));
    }
    void ReportScore(std::int64_t score, std::string_view board, std::function<void(bool)> done) override {
        calls.push_back("score " + std::string(board) + " " + std::to_string(score));
        // Without a callback nothing is queued, so pending() doesn't change.
        if (done)
            later([done] { done(true); });
    }
    void ShowAchievements() override { calls.push_back("show achievements"); }
    void ShowLeaderboards() override { calls.push_back("show leaderboards"); }

    void OpenSlot(std::string_view name, platform::SlotSource,
                  std::function<void(Status, platform::SlotHandle)> done) override {
        calls.push_back("open " + std::string(name));
        // An owned copy, because the view's text may be gone by the time of the Poll.
        const std::string slot(name);
        later([this, slot, done] {
            if (openStatus != Status::Ok)
                return done(openStatus, 0);
            // Incremented before use, so the first handle is 1 and 0 goes only with a failed open.
            const platform::SlotHandle h = ++m_lastHandle;
            m_open[h] = slot;
            done(Status::Ok, h);
        });
    }
    void ReadSlot(platform::SlotHandle handle,
                  std::function<void(Status, std::vector<std::uint8_t>)> done) override {
        calls.push_back("read");
        later([this, handle, done] {
            auto it = m_open.find(handle);
            if (it == m_open.end())
                return done(Status::NotFound, {});
            if (readStatus != Status::Ok)
                return done(readStatus, {});
            // A slot never filled is added here as an empty one and read as Ok with no bytes. The
            // handle stays open for a commit.
            done(Status::Ok, slots[it->second]);
        });
    }
    void CommitSlot(platform::SlotHandle handle, platform::SlotUpdate update, std::vector<std::uint8_t> bytes,
                    std::function<void(Status)> done) override {
        calls.push_back("commit");
        later([this, handle, update = std::move(update), bytes = std::move(bytes), done]() mutable {
            auto it = m_open.find(handle);
            if (it == m_open.end())
                return done(Status::NotFound);
            // A failed commit leaves the slot, lastUpdate and the handle as they were, so the same
            // handle can be tried again.
            if (commitStatus != Status::Ok)
                return done(commitStatus);
            slots[it->second] = std::move(bytes);
            lastUpdate = std::move(update);
            // Erased before done runs; a second commit or a read with this handle gives NotFound.
            m_open.erase(it);
            done(Status::Ok);
        });
    }

    std::string slotText(const std::string& name) const {
        auto it = slots.find(name);
        // A missing slot and an empty one both give an empty string; look in slots to tell them
        // apart.
        return it == slots.end() ? std::string() : std::string(it->second.begin(), it->second.end());
    }
    void setSlotText(const std::string& name, std::string_view text) {
        slots[name] = std::vector<std::uint8_t>(text.begin(), text.end());
    }

    bool signedIn = false;
    bool signInSucceeds = true;
    std::string playerId = "player-1";
    std::string displayName = "Player One";
    Status openStatus = Status::Ok;
    Status readStatus = Status::Ok;
    Status commitStatus = Status::Ok;
    std::map<std::string, std::vector<std::uint8_t>> slots;
    platform::SlotUpdate lastUpdate;
    std::vector<std::string> calls;

private:
    void later(std::function<void()> fn) { m_pending.push_back(std::move(fn)); }
    std::vector<std::function<void()>> m_pending;
    std::map<platform::SlotHandle, std::string> m_open;
    platform::SlotHandle m_lastHandle = 0;
};

} // namespace hs::test
