#include "modalguard.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

constexpr auto CloseInterval = std::chrono::milliseconds{20};
// A window that is still up after this long refuses even to hide; give up and say so.
constexpr auto CloseLimit = std::chrono::seconds{10};

// Rejects the top modal dialog (or closes another window); one that refuses is hidden, which
// also ends its exec().
void closeTopModal(QWidget *window)
{
    QPointer<QWidget> top = QApplication::activeModalWidget();
    if (!top)
        top = window;
    if (auto *dialog = qobject_cast<QDialog *>(top.data()))
        dialog->reject();
    else
        top->close();
    if (top && top->isVisible())
        top->hide();
}

bool isUp(const QPointer<QWidget> &window)
{
    return window && window->isVisible();
}

} // namespace

ModalGuard::ModalGuard(QWidget *window)
    : m_window(window ? window : QApplication::activeModalWidget())
{}

ModalGuard::~ModalGuard()
{
    if (!isUp(m_window))
        return;
    closeTopModal(m_window);
    if (!isUp(m_window))
        return;
    // A box opened over the window (a confirmation on close) needs closing first: keep going
    // from the event loop until the window itself is gone.
    auto *timer = new QTimer(qApp);
    const QPointer<QWidget> window = m_window;
    const auto deadline = std::chrono::steady_clock::now() + CloseLimit;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, window, deadline] {
        if (isUp(window) && std::chrono::steady_clock::now() < deadline) {
            closeTopModal(window);
            return;
        }
        if (isUp(window))
            std::fprintf(stderr,
                         "ModalGuard: %s would not close\n",
                         window->metaObject()->className());
        timer->deleteLater();
    });
    timer->start(CloseInterval);
}
