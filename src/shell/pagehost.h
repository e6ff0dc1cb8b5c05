#pragma once

#include "ishellwindows.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

namespace Shell {

// The pages of the main window's work area: each is shown over the whole area, replaced by a
// new one at the next opening (the old one goes, shown or not), and follows the area's size.
class PageHost
{
public:
    using Page = IShellWindows::Page;

    enum class Opening {
        New,       // always a new page
        KeepShown, // the page on show stays; a hidden one is replaced
    };

    explicit PageHost(QWidget &area);

    // Shows the page `create` makes (or the one kept) in the area, raised over the others;
    // fitted to the area unless it keeps its own size, with the keyboard on its first control
    // unless it is already inside. nullptr when `create` made none.
    QWidget *open(Page page,
                  const std::function<QWidget *()> &create,
                  Opening opening,
                  bool fitToArea = true);
    // The current instance of a page, shown or not; nullptr when none was made.
    QWidget *page(Page page) const { return m_pages[int(page)]; }
    // Every page on show takes the area's size.
    void fitAll();

private:
    static void takeFocus(QWidget &window);

    QWidget &m_area;
    std::array<QPointer<QWidget>, IShellWindows::PageCount> m_pages;
};

} // namespace Shell
