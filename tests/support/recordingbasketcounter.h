#pragma once

#include "orders/basketcounter.h"

// The main window's basket button as the basket operations see it, counting what they ask.
class RecordingBasketCounter : public Orders::IBasketCounterDisplay
{
public:
    void refreshBasketCounter() override { ++refreshed; }
    void startBasketCounter() override { ++started; }

    int refreshed = 0;   // counted at once
    int started = 0;     // the one-shot counter timer started
};
