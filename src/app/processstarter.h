#pragma once

#include "iprocessstarter.h"

#include <QStringList>

namespace App {

// Starts the program detached from this process, shown normally, with no working directory
// of its own. Only the verb "open" is known.
class ProcessStarter : public IProcessStarter
{
public:
    bool start(const QString &verb, const QString &file, const QString &parameters) override;

    // How the parameter text reaches the program outside Windows: split at blanks, unquoted,
    // as a Windows program sees the same text.
    static QStringList arguments(const QString &parameters);
};

} // namespace App
