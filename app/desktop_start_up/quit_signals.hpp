#pragma once
// QuitSignals: SIGINT and SIGTERM end a desktop program the way the player's own quit does.
// The handler only notes the signal; the program sees it on its main thread, saves there and
// ends. A second signal while the save runs is noted the same way, so it waits for the save.

namespace hs::desktop {

// Installs the handlers (once is enough; again does no harm). They do not restart an
// interrupted read, so a console blocked reading its script sees the end of it at once.
void installQuitSignals();

// True once SIGINT or SIGTERM has arrived.
bool quitSignalled();

} // namespace hs::desktop
