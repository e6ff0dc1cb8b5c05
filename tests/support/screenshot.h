#pragma once

#include <QString>
#include <QStringList>

class QImage;
class QWidget;

// Saves a picture of the window as <folder>/<name>, where folder is the test's temporary
// folder; when B2B_SCREENSHOTS names a folder the picture goes there instead, for a person to
// look at. Returns the path written, or an empty text (and a test failure naming each fault)
// when the picture shows what a person would call a fault: screenshotFaults().
QString saveScreenshot(QWidget &window, const QString &folder, const QString &name);

// What a person looking at the picture of the shown window would call a fault: a window that is
// not on screen or has no size, a picture of one colour (nothing drawn), and a caption cut
// short: a label, button, check box, radio button or group box narrower than its text needs
// (or, when it wraps, lower).
QStringList screenshotFaults(const QWidget &window, const QImage &picture);
