#include "processstarter.h"

#include <QProcess>

using namespace Qt::StringLiterals;

namespace App {

QStringList ProcessStarter::arguments(const QString &parameters)
{
    return parameters.split(u' ', Qt::SkipEmptyParts);
}

bool ProcessStarter::start(const QString &verb, const QString &file, const QString &parameters)
{
    if (verb != u"open"_s)
        return false;
    QProcess process;
    process.setProgram(file);
#ifdef Q_OS_WIN
    // The text goes to the program exactly as given, the way the shell passes it.
    process.setNativeArguments(parameters);
#else
    process.setArguments(arguments(parameters));
#endif
    return process.startDetached();
}

} // namespace App
