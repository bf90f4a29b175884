#pragma once
// QuitSignals: SIGINT and SIGTERM end a desktop program the way the player's own quit does.
// The handler only notes the signal; the program sees it on its main thread, saves there and
// ends. A second signal while the save runs is noted the same way, so it waits for the save.

namespace hs::desktop {

// Installs the handlers (once is enough; again does no harm). They do not restart an
// interrupted read, so a console blocked reading its script sees the end of it at once.
// Call it from the main thread: the signals are delivered there, whichever thread they hit.
void installQuitSignals();

// True once SIGINT or SIGTERM has arrived.
bool quitSignalled();

// Waits up to `ms` milliseconds for standard input to be readable (or at its end); false when
// it is not, or when a signal cut the wait short.
bool inputReady(int ms);

} // namespace hs::desktop
