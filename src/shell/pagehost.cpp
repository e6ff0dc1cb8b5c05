#include "pagehost.h"

#include <QApplication>

namespace Shell {

PageHost::PageHost(QWidget &area)
    : m_area(area)
{}

QWidget *PageHost::open(Page page,
                        const std::function<QWidget *()> &create,
                        Opening opening,
                        bool fitToArea)
{
    QPointer<QWidget> &current = m_pages[int(page)];
    const bool keep = opening == Opening::KeepShown && current && !current->isHidden();
    if (!keep) {
        if (current) {
            current->hide();
            current->deleteLater();
        }
        current = create ? create() : nullptr;
        if (!current)
            return nullptr;
    }
    QWidget *window = current;
    if (window->parentWidget() != &m_area)
        window->setParent(&m_area);
    if (fitToArea)
        window->resize(m_area.size());
    window->show();
    window->raise();
    takeFocus(*window);
    return window;
}

// Opened by a key, the page takes the keyboard, unless it already has it (a page that puts it
// on a control of its own choice when shown, or one shown again while in use).
void PageHost::takeFocus(QWidget &window)
{
    if (window.isAncestorOf(QApplication::focusWidget()))
        return;
    for (QWidget *w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (window.isAncestorOf(w) && w->isVisibleTo(&window) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PageHost::fitAll()
{
    for (const QPointer<QWidget> &window : m_pages) {
        if (window && !window->isHidden())
            window->resize(m_area.size());
    }
}

} // namespace Shell
