#pragma once

#include "orders/basketcounter.h"

#include <QStringList>

// The main window's basket button as the basket operations see it, counting what they ask.
class RecordingBasketCounter : public Orders::IBasketCounterDisplay
{
public:
    void refreshBasketCounter() override { ++refreshed; }
    void startBasketCounter() override { ++started; }
    void showBasketNotice(const QString &text) override { notices << text; }

    int refreshed = 0;   // counted at once
    int started = 0;     // the one-shot counter timer started
    QStringList notices; // the status bar's words, in order
};
