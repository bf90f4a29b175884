#include "desktop_start_up/quit_signals.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace hs::desktop {

namespace {

volatile std::sig_atomic_t g_signalled = 0;
#if defined(__unix__) || defined(__APPLE__)
pthread_t g_mainThread;

// The kernel may hand a process signal to any thread (the store's, the mixer's); the main
// thread is the one that may be blocked reading commands, so the signal is passed on to it,
// where it interrupts that read.
void noteQuitSignal(int sig) {
    g_signalled = 1;
    if (!pthread_equal(pthread_self(), g_mainThread))
        pthread_kill(g_mainThread, sig);
}
#else
void noteQuitSignal(int) {
    g_signalled = 1;
}
#endif

} // namespace

void installQuitSignals() {
#if defined(__unix__) || defined(__APPLE__)
    g_mainThread = pthread_self();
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

bool inputReady(int ms) {
#if defined(__unix__) || defined(__APPLE__)
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int n = poll(&in, 1, ms);
    // An error other than a signal (stdin closed under us) is left to the read to report.
    return n > 0 || (n < 0 && errno != EINTR);
#else
    (void)ms;
    return true;
#endif
}

} // namespace hs::desktop
