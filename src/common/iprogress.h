#pragma once

#include <QString>

namespace Common {

// The progress of a long piece of work on the window thread, shown by the window that started
// it (a bar and "İptal"); the window stays responsive between the steps.
class IProgress
{
public:
    virtual ~IProgress() = default;
    // The work has `total` steps; `text` says what is being done.
    virtual void begin(const QString &text, int total) = 0;
    // `done` steps are done; false once the user has asked to stop.
    virtual bool advance(int done) = 0;
    virtual void end() = 0;
};

} // namespace Common
