#pragma once

#include <data/sqlitestatement.h>

// The development ERP reads and writes SQLite through the data module's own statement, so the
// demo data and the client agree on every stored value.
namespace DevDb {

using FieldType = Data::FieldType;
using SqlStatement = Data::SqliteStatement;

} // namespace DevDb
