#include "pagehost.h"

namespace Shell {

PageHost::PageHost(QWidget &area)
    : m_area(area)
{
}

QWidget *PageHost::open(Page page, const std::function<QWidget *()> &create, Opening opening,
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
    return window;
}

void PageHost::fitAll()
{
    for (const QPointer<QWidget> &window : m_pages) {
        if (window && !window->isHidden())
            window->resize(m_area.size());
    }
}

} // namespace Shell
