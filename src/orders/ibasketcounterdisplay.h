#pragma once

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
};

} // namespace Orders
