#pragma once

#include <QString>

namespace App {

// Starts another program the way the desktop shell does: a verb, the program file and one
// parameter text. Tests install a recording starter so nothing is started.
class IProcessStarter
{
public:
    virtual ~IProcessStarter() = default;
    // false when the program could not be started.
    virtual bool start(const QString &verb, const QString &file, const QString &parameters) = 0;
};

} // namespace App
