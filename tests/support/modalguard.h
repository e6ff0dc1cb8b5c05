#pragma once

#include <QPointer>
#include <QWidget>

// Closes a modal window when the handler that works on it ends, however it ends. A test runs
// its checks from a timer while the window's exec() waits; a failed ASSERT returns from that
// handler early, and without this guard exec() would wait until CTest kills the test.
//
// Build it first thing in the handler, while the window is up. At the end of the scope, if the
// window is still shown, the top modal window (the window itself, or a box opened over it) is
// closed now and again every few milliseconds from the event loop until the window is gone.
class ModalGuard
{
public:
    // window: the modal window to close; by default the one up now.
    explicit ModalGuard(QWidget *window = nullptr);
    ~ModalGuard();

    Q_DISABLE_COPY_MOVE(ModalGuard)

private:
    QPointer<QWidget> m_window;
};
