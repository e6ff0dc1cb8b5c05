#pragma once

#include "paymentposting.h"

#include <QList>
#include <QString>

namespace Account {

// A card payment whose status check has not been concluded.
struct PendingPayment
{
    QString number;
    PaymentPosting::Payer payer;

    friend bool operator==(const PendingPayment &, const PendingPayment &) = default;
};

// The payments whose status check has not ended yet, kept in a small file so that a program
// that ends meanwhile (closed, crashed, the computer switched off) checks them at its next
// start instead of dropping an approved payment without a word. Every call reads or writes the
// file whole; a write replaces it atomically.
class PendingPayments
{
public:
    // An empty path keeps nothing.
    explicit PendingPayments(QString path = {});

    const QString &path() const { return m_path; }
    QList<PendingPayment> all() const;
    QList<PendingPayment> of(int customerId) const;
    // False when the file cannot be written (logged).
    bool add(const PendingPayment &payment);
    bool remove(const QString &number);

private:
    bool save(const QList<PendingPayment> &payments) const;

    QString m_path;
};

} // namespace Account
