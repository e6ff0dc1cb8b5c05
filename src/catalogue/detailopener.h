#pragma once

#include "productdetail.h"
#include "stokincele.h"

#include <QPointer>

#include <functional>

class QWidget;

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
}
namespace Orders {
class BasketEvents;
}

namespace Catalogue {

// Opens a new detail window for every request, destroying a still visible earlier one.
class DetailOpener
{
public:
    DetailOpener(Common::Dialogs &dialogs, Data::TDM &dm, std::function<int()> userNumber,
                 Orders::BasketEvents *basketEvents, std::function<int()> advertisementPicture,
                 QWidget *parent);

    bool open(DetailOrigin origin, Data::Dataset &source);
    OpenProductDetail function() { return [this](DetailOrigin o, Data::Dataset &s) { return open(o, s); }; }
    TStokIncele *current() const { return m_current; }

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    std::function<int()> m_userNumber;
    Orders::BasketEvents *m_basketEvents;
    std::function<int()> m_advertisementPicture;
    QWidget *m_parent;
    QPointer<TStokIncele> m_current;
};

} // namespace Catalogue
