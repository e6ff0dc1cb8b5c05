#pragma once

#include "orders/basketevents.h"

#include <QStringList>

// The program's basket news as the basket operations tell it, counted.
class RecordingBasketEvents : public Orders::BasketEvents
{
public:
    RecordingBasketEvents()
    {
        connect(this, &BasketEvents::changed, this, [this] { ++changes; });
        connect(this, &BasketEvents::added, this, [this](const QString &text) { notices << text; });
        connect(this, &BasketEvents::recountAsked, this, [this] { ++recounts; });
    }

    int changes = 0;     // rows written, removed or reread
    int recounts = 0;    // a count asked for without a change
    QStringList notices; // the status bar's words, in order
};
