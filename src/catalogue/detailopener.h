/*
 * Keeps what a detail window needs, so that callers only have to name an origin and a product.
 * Other windows can receive the opening as a plain callable through function() and need not know
 * this class.
 */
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
struct SignInContext;
class TDM;
} // namespace Data
namespace Orders {
class BasketEvents;
}

namespace Catalogue {

// Opens a new detail window for every request, destroying a still visible earlier one.
class DetailOpener
{
public:
    DetailOpener(Common::Dialogs &dialogs,
                 Data::TDM &dm,
                 const Data::SignInContext &signIn,
                 Orders::BasketEvents *basketEvents,
                 std::function<int()> advertisementPicture,
                 QWidget *parent);

    bool open(DetailOrigin origin, const ProductRow &product);
    // The callable captures this object's address, so the opener must outlive every window that
    // holds it.
    OpenProductDetail function()
    {
        return [this](DetailOrigin origin, const ProductRow &product) {
            return open(origin, product);
        };
    }
    TStokIncele *current() const { return m_current; }

private:
    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    // Kept as a reference like the two above: the objects must live longer than the opener.
    const Data::SignInContext &m_signIn;
    Orders::BasketEvents *m_basketEvents;
    std::function<int()> m_advertisementPicture;
    QWidget *m_parent;
    // Becomes null by itself when the window is destroyed, for instance by its parent, so
    // current() can return null.
    QPointer<TStokIncele> m_current;
};

} // namespace Catalogue
