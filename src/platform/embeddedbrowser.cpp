/*
 * Sets a Qt attribute and, for a process run as root, an environment variable for Qt WebEngine.
 */
#include "embeddedbrowser.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#  include <unistd.h>
#endif

namespace Platform {

void prepareEmbeddedBrowser()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifdef Q_OS_UNIX
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

} // namespace Platform
