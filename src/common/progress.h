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
