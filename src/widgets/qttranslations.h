#pragma once

#include <QString>
#include <QStringList>

namespace Widgets {

// Qt's own texts in Turkish whatever the system's language: standard buttons, the file, print
// and page setup dialogs, the print preview, input dialogs, the text boxes' context menu. Loads
// the toolkit's Turkish catalogues from `folder` (empty: the toolkit's translations folder) in
// place of those installed by an earlier call. A missing catalogue is logged, and Qt's texts
// stay English. Returns the files loaded.
QStringList installQtTranslations(const QString &folder = {});

} // namespace Widgets
