#pragma once

#include <QHash>
#include <QString>

namespace Orders {

// What the dealer has chosen for his next order apart from its rows: the note and the delivery
// method (a GRUP.ID, -1 for none chosen yet).
struct OrderDraft
{
    QString note;
    int deliveryMethod = -1;
};

// The drafts of this session, per customer: the basket window is made anew whenever the dealer
// comes back to it, and a typed note must not go with it. Nothing is stored; a sent order clears
// its note so that it cannot slip into the next one.
class OrderDrafts
{
public:
    OrderDraft draft(int customerId) const { return m_drafts.value(customerId); }
    void setNote(int customerId, const QString &note) { m_drafts[customerId].note = note; }
    void setDeliveryMethod(int customerId, int method)
    {
        m_drafts[customerId].deliveryMethod = method;
    }
    // The order went: its note is done with; the delivery method stays the dealer's choice.
    void orderSent(int customerId) { m_drafts[customerId].note.clear(); }

private:
    QHash<int, OrderDraft> m_drafts;
};

} // namespace Orders
