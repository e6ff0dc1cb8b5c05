#include "processstarter.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace App {

bool ProcessStarter::start(const QString &verb, const QString &file, const QStringList &arguments)
{
    if (verb != u"open"_s)
        return false;
    QProcess process;
    process.setProgram(file);
    // Each argument is passed on its own; on Windows it is quoted into the command line so that
    // the program's own parsing gives it back whole.
    process.setArguments(arguments);
    return process.startDetached();
}

} // namespace App
