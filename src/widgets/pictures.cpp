#include "pictures.h"

#include <QString>

using namespace Qt::StringLiterals;

// Resources of a static library are registered only when asked for by name.
static void initResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(b2b);
        return true;
    }();
    Q_UNUSED(done);
}

namespace Widgets {

QPixmap Pictures::header()
{
    initResources();
    return QPixmap(u":/images/header.png"_s);
}

QIcon Pictures::icon(Icon icon)
{
    initResources();
    const char *file = "";
    switch (icon) {
    case Icon::CustomerSelection: file = "customers"; break;
    case Icon::Search: file = "search"; break;
    case Icon::Campaign: file = "campaign"; break;
    case Icon::Basket: file = "basket"; break;
    case Icon::Statement: file = "statement"; break;
    case Icon::BankAccounts: file = "bank"; break;
    case Icon::VirtualPos: file = "card"; break;
    case Icon::MyOrders: file = "orders"; break;
    case Icon::Suggestions: file = "messages"; break;
    case Icon::About: file = "about"; break;
    case Icon::Themes: file = "themes"; break;
    case Icon::Exit: file = "exit"; break;
    case Icon::Close: file = "close"; break;
    }
    return QIcon(u":/icons/"_s + QLatin1StringView(file) + u".svg"_s);
}

} // namespace Widgets
