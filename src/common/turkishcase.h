#pragma once

#include <QString>

namespace Common {

// Upper and lower case the Turkish way, whatever the system's language and whether or not the
// toolkit has ICU (without it, the toolkit cases "i" as English does): i <-> İ and ı <-> I,
// then the toolkit's own locale-free casing for every other letter.
QString turkishUpper(const QString &text);
QString turkishLower(const QString &text);

} // namespace Common
