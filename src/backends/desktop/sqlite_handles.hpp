#pragma once
// Owning handles of an SQLite connection and statement, so no early return leaks either.

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace hs::desktop {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
    void operator()(sqlite3_stmt* stmt) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStmt = std::unique_ptr<sqlite3_stmt, SqliteCloser>;

} // namespace hs::desktop
