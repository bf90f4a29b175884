/*
 * Answers connectivity questions from a fixed mode or from the machine's interface list, and
 * queues each answer for the receiver. CheckConnection queues a result on every call, while Poll
 * queues one only when a timed second look differs from the last report. Both kinds leave through
 * the delivery at the end of Poll. Init has to come before the first check, because a result is
 * pushed with the receiver held at that moment.
 */
#include "backends/desktop/network_connection.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <utility>

namespace hs::desktop {

std::string probeNetworkInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return "disconnected";
    bool online = false;
    for (const ifaddrs* i = list; i != nullptr && !online; i = i->ifa_next) {
        // An interface can be listed without an address, so the pointer is tested before its
        // family is read.
        if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_LOOPBACK) != 0)
            continue;
        const int family = i->ifa_addr->sa_family;
        online = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return online ? "wifi" : "disconnected";
}

NetworkConnection::NetworkConnection(Mode mode, std::function<std::string()> probe)
    : m_mode(mode), m_probe(std::move(probe)) {}

void NetworkConnection::Init(std::string_view receiver) {
    m_receiver = receiver;
}

std::string NetworkConnection::answer() {
    switch (m_mode) {
    case Mode::Offline:
        return "disconnected";
    case Mode::Online:
        return "wifi";
    case Mode::Watch:
        break;
    }
    return m_probe ? m_probe() : "disconnected";
}

void NetworkConnection::CheckConnection() {
    // Asked for, the answer comes even when it is the same as before.
    m_lastReported = answer();
    // A requested check restarts the interval, so the next automatic look is a full
    // kRecheckSeconds away.
    m_fSinceCheck = 0.0f;
    m_results.push(m_receiver, m_lastReported);
}

void NetworkConnection::SetBrightness(float fBrightness) {
    m_brightness.store(fBrightness, std::memory_order_relaxed);
}

void NetworkConnection::Poll(float dt, const platform::ConnectionDelivery& deliver) {
    // Looking again is the bridge's own idea: only once a check was asked for, and only a
    // change is reported.
    if (m_mode == Mode::Watch && !m_lastReported.empty()) {
        m_fSinceCheck += dt;
        if (m_fSinceCheck >= kRecheckSeconds) {
            // Restarting from zero drops the excess: a single dt of 95 seconds causes one probe,
            // not three.
            m_fSinceCheck = 0.0f;
            std::string now = answer();
            if (now != m_lastReported) {
                m_lastReported = now;
                m_results.push(m_receiver, std::move(now));
            }
        }
    }
    m_results.deliver(deliver);
}

} // namespace hs::desktop
