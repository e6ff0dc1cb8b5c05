#pragma once

#include <QString>

struct sqlite3;

// Another program holding an SQLite file locked: an exclusive transaction on a connection of
// its own, from construction until release() or the end of the object. Nobody else can read
// the file meanwhile; a reader waits for the lock until its time-out.
class SqliteLock
{
public:
    explicit SqliteLock(const QString &file);
    ~SqliteLock();
    SqliteLock(const SqliteLock &) = delete;
    SqliteLock &operator=(const SqliteLock &) = delete;

    bool isHeld() const { return m_held; }
    void release();

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};
