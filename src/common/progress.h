#pragma once

#include "iprogress.h"

namespace Common {

// One piece of work reported to a progress that may be absent; ended when it goes.
class ProgressScope
{
public:
    ProgressScope(IProgress *progress, const QString &text, int total)
        : m_progress(progress)
    {
        if (m_progress)
            m_progress->begin(text, total);
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->end();
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

    // False when the user asked to stop.
    bool advance(int done) { return !m_progress || m_progress->advance(done); }

private:
    IProgress *m_progress;
};

} // namespace Common
