#include "sqlitestatementcache.h"

#include <QHash>
#include <QMutex>

#include <sqlite3.h>

#include <vector>

namespace Data::SqliteStatementCache {

namespace {

// Enough for every statement of the embedded procedures and the client's own; beyond it the
// texts used longest ago go.
constexpr int MaxIdle = 256;
// The same text is rarely open more than twice at once (a procedure within a procedure).
constexpr std::size_t MaxIdlePerText = 4;

// A text's idle statements; a slot without any is removed.
struct Slot
{
    std::vector<sqlite3_stmt *> idle;
    quint64 lastUse = 0;
};

struct Connection
{
    QHash<QByteArray, Slot> texts;
    int idleCount = 0;
    quint64 clock = 0;

    void evictOldest()
    {
        auto oldest = texts.end();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            if (oldest == texts.end() || it->lastUse < oldest->lastUse)
                oldest = it;
        }
        if (oldest == texts.end())
            return;
        idleCount -= int(oldest->idle.size());
        for (sqlite3_stmt *stmt : oldest->idle)
            sqlite3_finalize(stmt);
        texts.erase(oldest);
    }
};

QMutex mutex;

QHash<sqlite3 *, Connection> &connections()
{
    static QHash<sqlite3 *, Connection> all;
    return all;
}

} // namespace

void enable(sqlite3 *db)
{
    if (!db)
        return;
    QMutexLocker lock(&mutex);
    connections().insert(db, Connection{});
}

void release(sqlite3 *db)
{
    QMutexLocker lock(&mutex);
    const auto it = connections().constFind(db);
    if (it == connections().cend())
        return;
    for (const Slot &slot : it->texts) {
        for (sqlite3_stmt *stmt : slot.idle)
            sqlite3_finalize(stmt);
    }
    connections().erase(it);
}

bool isEnabled(sqlite3 *db)
{
    QMutexLocker lock(&mutex);
    return connections().contains(db);
}

sqlite3_stmt *take(sqlite3 *db, const QByteArray &sql)
{
    QMutexLocker lock(&mutex);
    const auto connection = connections().find(db);
    if (connection == connections().end())
        return nullptr;
    const auto slot = connection->texts.find(sql);
    if (slot == connection->texts.end() || slot->idle.empty())
        return nullptr;
    sqlite3_stmt *stmt = slot->idle.back();
    slot->idle.pop_back();
    if (slot->idle.empty())
        connection->texts.erase(slot);
    --connection->idleCount;
    return stmt;
}

bool keep(sqlite3 *db, const QByteArray &sql, sqlite3_stmt *stmt)
{
    if (!stmt)
        return false;
    QMutexLocker lock(&mutex);
    const auto connection = connections().find(db);
    if (connection == connections().end())
        return false;
    Slot &slot = connection->texts[sql];
    if (slot.idle.size() >= MaxIdlePerText)
        return false;
    // A statement left mid-way would hold its read lock while idle.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    slot.idle.push_back(stmt);
    slot.lastUse = ++connection->clock;
    if (++connection->idleCount > MaxIdle)
        connection->evictOldest();
    return true;
}

int idleCount(sqlite3 *db)
{
    QMutexLocker lock(&mutex);
    const auto it = connections().constFind(db);
    return it == connections().cend() ? 0 : it->idleCount;
}

} // namespace Data::SqliteStatementCache
