/*
 * Opens the modal product detail window, first clearing away the one from the previous request,
 * and reports whether the user accepted it.
 */
#include "detailopener.h"

#include "stokincele.h"

namespace Catalogue {

DetailOpener::DetailOpener(Common::Dialogs &dialogs,
                           Data::TDM &dm,
                           const Data::SignInContext &signIn,
                           Orders::BasketEvents *basketEvents,
                           std::function<int()> advertisementPicture,
                           QWidget *parent)
    : m_dialogs(dialogs)
    , m_dm(dm)
    , m_signIn(signIn)
    , m_basketEvents(basketEvents)
    , m_advertisementPicture(std::move(advertisementPicture))
    , m_parent(parent)
{}

bool DetailOpener::open(DetailOrigin origin, const ProductRow &product)
{
    if (product.isEmpty())
        return false;
    // A window left from an earlier request goes first: one still on screen is destroyed at once,
    // a hidden one when the event loop next gets to it.
    if (m_current && m_current->isVisible())
        delete m_current.data();
    else if (m_current)
        m_current->deleteLater();
    auto *window = new TStokIncele(m_dialogs, m_dm, m_signIn, m_basketEvents, m_parent);
    m_current = window;
    // The advertisement's number is asked for at each opening, so it is the current one; without a
    // callback it is 0.
    window->setProduct(origin, product, m_advertisementPicture ? m_advertisementPicture() : 0);
    return window->exec() == QDialog::Accepted;
}

} // namespace Catalogue
