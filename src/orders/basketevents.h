#pragma once

#include <QObject>
#include <QString>

namespace Orders {

// What happens to the customer's basket, for whoever shows it. One per program, handed to every
// basket operation; the main window subscribes once and counts the basket again. The operations
// only say what happened: none of them chooses how or when the counter is refreshed.
class BasketEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Rows were written, removed or reread after another user's change.
    void announceChange() { Q_EMIT changed(); }
    // Something went into the basket: a short word to show where it takes no focus.
    void announceAdded(const QString &notice) { Q_EMIT added(notice); }
    // Nothing changed here, but the count should be taken again a moment later (the product
    // detail window closing, however it closes).
    void askRecount() { Q_EMIT recountAsked(); }

Q_SIGNALS:
    void changed();
    void added(const QString &notice);
    void recountAsked();
};

} // namespace Orders
