#pragma once
// The device's own connectivity and brightness bridge, as the game's connection object calls
// it: three calls by the names the device side knows, and the answers handed back on the
// frame's thread as ConnectionResult texts addressed to the object named at Init.

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace hs::platform {

// One call's answer for the receiver named at Init: the text of a ConnectionResult
// ("mobile", "wifi" or "disconnected").
using ConnectionDelivery = std::function<void(const std::string& receiver, const std::string& result)>;

class NativeConnection {
public:
    virtual ~NativeConnection() = default;
    // "Init": later results go to the scene object of this name.
    virtual void Init(std::string_view receiver) = 0;
    // "CheckConnection": soon after, one result.
    virtual void CheckConnection() = 0;
    // "SetBrightness": 0.1 dims the screen, -1 gives it back to the system.
    virtual void SetBrightness(float fBrightness) = 0;
    // Hands over, oldest first, the results that arrived; the frame calls it once with the
    // frame's time, so a bridge may also look again on its own.
    virtual void Poll(float dt, const ConnectionDelivery& deliver) = 0;
};

// The queue of answers every bridge keeps: filled from any thread, emptied by Poll.
class ConnectionResults {
public:
    void push(std::string receiver, std::string result) {
        std::lock_guard lock(m_mutex);
        m_queue.emplace_back(std::move(receiver), std::move(result));
        m_waiting.store(true, std::memory_order_release);
    }
    void deliver(const ConnectionDelivery& to) {
        // The frame asks every time and an answer comes once in many seconds: a look at the
        // flag spares the lock (and the handing over stays out of line, so the look is all
        // the frame pays). A push racing this look is seen at the next frame.
        if (m_waiting.load(std::memory_order_acquire))
            deliverWaiting(to);
    }

private:
    [[gnu::noinline]] void deliverWaiting(const ConnectionDelivery& to) {
        std::unique_lock lock(m_mutex);
        m_waiting.store(false, std::memory_order_relaxed);
        if (m_queue.empty())
            return;
        // Made only when there is something to hand over: an empty deque still allocates,
        // and the frame asks every time.
        std::deque<std::pair<std::string, std::string>> ready;
        ready.swap(m_queue);
        lock.unlock();
        for (const auto& [receiver, result] : ready)
            to(receiver, result);
    }

    std::mutex m_mutex;
    std::deque<std::pair<std::string, std::string>> m_queue;
    std::atomic<bool> m_waiting{false};
};

// A bridge whose answer is fixed: "disconnected" for a run without a network, "wifi" for
// one told to be online. Replays and tests use it so that they never depend on the
// machine's network. Keeps the last brightness asked for.
class FixedConnection : public NativeConnection {
public:
    explicit FixedConnection(std::string answer) : m_answer(std::move(answer)) {}
    void Init(std::string_view receiver) override { m_receiver = receiver; }
    void CheckConnection() override { m_results.push(m_receiver, m_answer); }
    void SetBrightness(float fBrightness) override { m_fBrightness = fBrightness; }
    void Poll(float, const ConnectionDelivery& deliver) override { m_results.deliver(deliver); }

    // Sends an answer of the test's choosing, as if the device had changed.
    void Report(std::string result) { m_results.push(m_receiver, std::move(result)); }
    float brightness() const { return m_fBrightness; }
    const std::string& receiver() const { return m_receiver; }

private:
    std::string m_answer;
    std::string m_receiver;
    ConnectionResults m_results;
    float m_fBrightness = -1.0f;
};

} // namespace hs::platform
