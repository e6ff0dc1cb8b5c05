#pragma once

#include "iprocessstarter.h"

namespace App {

// Starts the program detached from this process, shown normally, with no working directory
// of its own. Only the verb "open" is known.
class ProcessStarter : public IProcessStarter
{
public:
    bool start(const QString &verb, const QString &file, const QStringList &arguments) override;
};

} // namespace App
