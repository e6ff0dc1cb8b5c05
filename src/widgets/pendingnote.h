#pragma once

#include <QString>

class QWidget;

namespace Widgets {

// Fills a window whose content comes with a later release with a centred note, so the window
// exists with its class and caption from the start.
void addPendingNote(QWidget *window, const QString &heading = {});

} // namespace Widgets
