#include "desktop_start_up/quit_signals.hpp"

#include <csignal>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <signal.h>
#endif

namespace hs::desktop {

namespace {

volatile std::sig_atomic_t g_signalled = 0;

void noteQuitSignal(int) {
    g_signalled = 1;
}

} // namespace

void installQuitSignals() {
#if defined(__unix__) || defined(__APPLE__)
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a blocked read returns
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#else
    std::signal(SIGINT, noteQuitSignal);
    std::signal(SIGTERM, noteQuitSignal);
#endif
}

bool quitSignalled() {
    return g_signalled != 0;
}

} // namespace hs::desktop
