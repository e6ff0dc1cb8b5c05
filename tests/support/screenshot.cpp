#include "screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString saveScreenshot(QWidget &window, const QString &folder, const QString &name)
{
    const QString kept = qEnvironmentVariable("B2B_SCREENSHOTS");
    const QString target = kept.isEmpty() ? folder : kept;
    if (target.isEmpty() || !QDir().mkpath(target))
        return {};
    const QString path = QDir(target).filePath(name);
    return window.grab().save(path) ? path : QString();
}
