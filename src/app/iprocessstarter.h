#pragma once

#include <QString>
#include <QStringList>

namespace App {

// Starts another program the way the desktop shell does: a verb, the program file and its
// arguments, each of which reaches the program whole, blanks and quotes included. Tests install
// a recording starter so nothing is started.
class IProcessStarter
{
public:
    virtual ~IProcessStarter() = default;
    // false when the program could not be started.
    virtual bool start(const QString &verb, const QString &file, const QStringList &arguments) = 0;
};

} // namespace App
