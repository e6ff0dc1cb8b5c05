#pragma once

#include <QString>

namespace Reports {

// The progress window of an export, shown while its pages are written. Logic classes get one
// injected, so they never include a widget header; tests pass a scripted one.
class IExportProgress
{
public:
    virtual ~IExportProgress() = default;

    // The export begins; `caption` names what is written.
    virtual void start(const QString &caption) = 0;
    // Page `page` of `pageCount` is about to be written; false when the user cancelled.
    virtual bool advance(int page, int pageCount) = 0;
    // The export ended, whichever way: the window goes.
    virtual void finish() = 0;
};

} // namespace Reports
