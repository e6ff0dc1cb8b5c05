#pragma once

#include <QString>

class QWidget;

// Saves a picture of the window as <folder>/<name>, where folder is the test's temporary
// folder; when B2B_SCREENSHOTS names a folder the picture goes there instead, for a person to
// look at. Returns the path written, or an empty text when the picture could not be saved.
QString saveScreenshot(QWidget &window, const QString &folder, const QString &name);
