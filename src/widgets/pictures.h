#pragma once

#include <QIcon>
#include <QPixmap>

namespace Widgets {

// The program's own pictures: the distributor's header picture and the toolbar icons.
class Pictures
{
public:
    enum class Icon {
        CustomerSelection,
        Search,
        Campaign,
        Basket,
        Statement,
        BankAccounts,
        VirtualPos,
        MyOrders,
        Suggestions,
        About,
        Themes,
        Exit,
        Close,
    };

    // The header picture of the login window, also the main window's background and the
    // about window's picture.
    static QPixmap header();
    static QIcon icon(Icon icon);
};

} // namespace Widgets
