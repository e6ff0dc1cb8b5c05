#pragma once

#include <QString>

namespace Orders {

// The key a code is matched by: upper case under Turkish rules with İ and I alike, without
// blanks, dots, dashes and slashes.
QString quickOrderKey(const QString &code);
// The same key of a catalogue column as an SQL expression, for both servers (through the
// dialect on SQLite): what the lookup compares the pasted keys with.
QString quickOrderKeySql(const QString &column);

} // namespace Orders
