#pragma once

#include <QString>

namespace Orders {

// The main window's basket button, as the basket operations see it.
class IBasketCounterDisplay
{
public:
    virtual ~IBasketCounterDisplay() = default;

    // Counts now and shows "Sepetim(n)".
    virtual void refreshBasketCounter() = 0;
    // Starts the one-shot counter timer (a change that does not refresh directly).
    virtual void startBasketCounter() = 0;
    // A short word that something went into the basket, shown for a few seconds where it takes
    // no focus and needs no click.
    virtual void showBasketNotice(const QString &text) { Q_UNUSED(text) }
};

} // namespace Orders
