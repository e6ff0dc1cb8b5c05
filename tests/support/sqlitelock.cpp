/*
 * Locks a database file through a connection of its own and rolls back on release, leaving the
 * contents unchanged.
 */
#include "sqlitelock.h"

#include <sqlite3.h>

SqliteLock::SqliteLock(const QString &file)
{
    // Without the create flag, a missing file fails to open.
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
        == SQLITE_OK)
        m_held = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteLock::~SqliteLock()
{
    release();
    sqlite3_close(m_db);
}

void SqliteLock::release()
{
    if (m_held)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_held = false;
}
