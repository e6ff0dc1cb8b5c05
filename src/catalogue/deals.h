#pragma once

#include <QColor>
#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Catalogue {

// "Fırsat Ürünleri": up to 500 products with a campaign price, the same list for every customer,
// on the data module's FirsatUrunleri.
class Deals
{
public:
    Deals(Common::Dialogs &dialogs, Data::TDM &dm);

    static const QString &query();
    Data::Dataset &dataset() const;
    bool open();

    // The row's colours by its "Stok Durumu" text: "VAR", "YOK", or invalid colours (the grid's).
    struct RowColours
    {
        QColor background;
        QColor foreground;
    };
    static RowColours coloursFor(const QString &stockState);

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
};

} // namespace Catalogue
