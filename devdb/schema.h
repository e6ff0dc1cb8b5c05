#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

namespace DevDb {

// The development ERP's tables, views, triggers and the product search index.
//
// Every table and view the client reads or writes is here, with the columns the system names
// and the lengths it states, plus the few a real ERP keeps beside them. SQL Server refuses a
// text longer than its column, and the client relies on that (an order line note of more than
// 100 characters fails in the database), so every text column carries a CHECK on its length.
// Exact decimals are FLOAT: SQLite would store a whole DECIMAL as an integer, and the
// client's "KDV.ORAN/100" would then divide as integers.
class Schema
{
public:
    // Creates everything in an empty database. False with the failing statement's error.
    static bool create(sqlite3 *db, QString *error = nullptr);

    // create() in two steps, for loading many products in between: the tables, views and
    // ledger triggers first; then the search index, filled from the products already there, with
    // the triggers that keep it current. (Index triggers during a bulk load would write an index
    // segment per product.)
    static bool createTables(sqlite3 *db, QString *error = nullptr);
    static bool createSearchIndex(sqlite3 *db, QString *error = nullptr);

    // The statements create() runs, in order (the CHECK constraints already added). The tables,
    // indexes, views and triggers come from the scripts in sql/, one per family (catalogue,
    // ledger, orders, users and add-ons); empty when they cannot be read.
    static QStringList statements();
    static QStringList tableStatements();

    // Name of the FTS5 table over the folded product texts (columns KOD, ADI, OEM1, OEM2,
    // OEM3, MARKA; rowid = STOK.ID), kept current by triggers on STOK and GRUP.
    static constexpr char16_t SearchIndex[] = u"STOK_ARAMA";
};

} // namespace DevDb
