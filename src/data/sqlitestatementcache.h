#pragma once

#include <QByteArray>

struct sqlite3;
struct sqlite3_stmt;

namespace Data {

// Statements prepared on a connection, kept idle for the next use of the same text. Preparing
// costs more than running for the short statements the embedded procedures run per line, and an
// order of 500 lines runs each of them 500 times. Only connections enabled here are served; their
// owner releases them before closing the handle, which SQLite refuses while statements are left.
// Safe to call from any thread; a handle itself is used by one thread at a time.
namespace SqliteStatementCache {

void enable(sqlite3 *db);
// Finalizes every statement kept for the handle and serves it no more.
void release(sqlite3 *db);
bool isEnabled(sqlite3 *db);
// An idle statement prepared from exactly `sql`, reset and without bindings; nullptr when there
// is none (or the handle is not enabled).
sqlite3_stmt *take(sqlite3 *db, const QByteArray &sql);
// Keeps a statement prepared from `sql` once it is reset; false when it is not kept and the
// caller finalizes it.
bool keep(sqlite3 *db, const QByteArray &sql, sqlite3_stmt *stmt);
// How many statements are kept idle for the handle.
int idleCount(sqlite3 *db);

} // namespace SqliteStatementCache

} // namespace Data
