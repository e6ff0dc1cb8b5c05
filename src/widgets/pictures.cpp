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

namespace {
// The sizes each icon is rendered at from its SVG (src/resources/icons): the toolbar's, and
// twice that for a screen scaled to 200 %. Smaller uses are scaled down from them.
constexpr int IconSizes[] = {32, 64};
} // namespace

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
    case Icon::CustomerSelection:
        file = "customers";
        break;
    case Icon::Search:
        file = "search";
        break;
    case Icon::Campaign:
        file = "campaign";
        break;
    case Icon::Basket:
        file = "basket";
        break;
    case Icon::Statement:
        file = "statement";
        break;
    case Icon::BankAccounts:
        file = "bank";
        break;
    case Icon::VirtualPos:
        file = "card";
        break;
    case Icon::MyOrders:
        file = "orders";
        break;
    case Icon::Suggestions:
        file = "messages";
        break;
    case Icon::About:
        file = "about";
        break;
    case Icon::Themes:
        file = "themes";
        break;
    case Icon::Exit:
        file = "exit";
        break;
    case Icon::Close:
        file = "close";
        break;
    }
    // Pictures, not SVG: the Windows toolkit has no SVG reader, and an icon it cannot read is
    // not null, it only draws nothing.
    QIcon result;
    for (const int size : IconSizes)
        result.addFile(u":/icons/%1-%2.png"_s.arg(QLatin1StringView(file)).arg(size),
                       QSize(size, size));
    return result;
}

} // namespace Widgets
