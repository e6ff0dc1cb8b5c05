/*
 * Turns typed text into a URL and gives it to the desktop's handler for its scheme.
 */
#include "shellopen.h"

#include <QDesktopServices>
#include <QUrl>

namespace Platform {

bool ShellOpen::open(const QString &address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid() || url.isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace Platform
