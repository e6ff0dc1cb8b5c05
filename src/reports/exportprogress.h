#pragma once

#include <QString>

#include <functional>

namespace Reports {

// Asked before each page of a file or a print is written (1-based page, pages in all); false
// stops the output and nothing is written.
using PageProgress = std::function<bool(int page, int pageCount)>;

// How writing a file ended.
enum class WriteResult {
    Written,     // the whole file, in place of any earlier one
    Cancelled,   // stopped through the progress: nothing written, an earlier file as it was
    Failed,      // an error, with its reason: nothing written, an earlier file as it was
};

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
