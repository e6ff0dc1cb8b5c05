#pragma once

// Shared by the quick order's own source files; not part of its interface.

#include "quickorder.h"

#include <QLocale>
#include <QString>

namespace Orders::QuickOrderDetail {

// Quantities and codes are read as a Turkish dealer writes them, whatever the desktop's locale.
const QLocale &turkish();
// ":P0,:P1,…" for a statement's list of bound values.
QString placeholders(const QString &prefix, int count);
// The line's quantity from what the dealer gave, or the note that says why it cannot be taken.
void checkQuantity(QuickOrderLine &line);

} // namespace Orders::QuickOrderDetail
