#pragma once

#include <QString>

namespace Widgets {

// A tool tip that shows the text exactly as it is. Qt takes a tool tip that looks like HTML for
// HTML, so a customer name or a driver message with "<" in it would be laid out (pictures
// fetched, parts hidden) instead of shown; texts from the database go through this.
QString plainToolTip(const QString &text);

} // namespace Widgets
