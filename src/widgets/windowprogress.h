#pragma once

#include "common/progress.h"

#include <QPointer>

class QProgressDialog;
class QWidget;

namespace Widgets {

// A progress bar with "İptal" over a window while its long work runs on the window thread: the
// window's own controls wait (the bar is modal to it), repaints and the button are served at
// every step.
class WindowProgress : public Common::IProgress
{
public:
    explicit WindowProgress(QWidget *window);
    ~WindowProgress() override;

    void begin(const QString &text, int total) override;
    bool advance(int done) override;
    void end() override;

private:
    QWidget *m_window;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace Widgets
