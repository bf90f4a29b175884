/*
 * Closes a connection or finalizes a statement when its owning handle lets go.
 */
#include "backends/desktop/sqlite_handles.hpp"

#include <sqlite3.h>

namespace hs::desktop {

void SqliteCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteCloser::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

} // namespace hs::desktop
