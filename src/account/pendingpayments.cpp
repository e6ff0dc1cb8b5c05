/*
 * Keeps unfinished card payments in a JSON file that holds an object with a "payments" array. No
 * list is cached: add() and remove() read the file through all(), change the list and write it
 * back through save(). With an empty path nothing is stored, reads give an empty list and changes
 * report success.
 */
#include "pendingpayments.h"

#include "data/datalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

// Far above what a dealer could start in one session: a file grown past it is not ours.
constexpr qint64 MaxFileSize = 1 << 20;

} // namespace

PendingPayments::PendingPayments(QString path)
    : m_path(std::move(path))
{}

QList<PendingPayment> PendingPayments::all() const
{
    QList<PendingPayment> payments;
    if (m_path.isEmpty())
        return payments;
    QFile file(m_path);
    if (!file.exists())
        return payments;
    // The size is checked before readAll(), so a file above 1 MiB is never loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
        qCWarning(lcData).noquote() << "pending payments" << m_path << "unreadable";
        return payments;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(lcData).noquote()
            << "pending payments" << m_path << "unreadable:" << parseError.errorString();
        return payments;
    }
    // A missing or mistyped key yields an empty array, an empty string or 0 instead of an error,
    // so damaged entries surface as values the check below can drop.
    for (const QJsonValue &value : document.object().value(u"payments"_s).toArray()) {
        const QJsonObject object = value.toObject();
        PendingPayment payment{object.value(u"number"_s).toString(),
                               {object.value(u"customerId"_s).toInt(),
                                object.value(u"customerName"_s).toString()}};
        if (!payment.number.isEmpty() && payment.payer.id > 0)
            payments << payment;
    }
    return payments;
}

QList<PendingPayment> PendingPayments::of(int customerId) const
{
    QList<PendingPayment> payments = all();
    payments.removeIf([customerId](const PendingPayment &p) { return p.payer.id != customerId; });
    return payments;
}

bool PendingPayments::add(const PendingPayment &payment)
{
    if (m_path.isEmpty())
        return true;
    QList<PendingPayment> payments = all();
    // An entry with the same number is replaced and moves to the end, so a number is listed once
    // after an add.
    payments.removeIf([&](const PendingPayment &p) { return p.number == payment.number; });
    payments << payment;
    return save(payments);
}

bool PendingPayments::remove(const QString &number)
{
    if (m_path.isEmpty())
        return true;
    QList<PendingPayment> payments = all();
    // An unknown number counts as removed already, and the file is not rewritten.
    if (payments.removeIf([&](const PendingPayment &p) { return p.number == number; }) == 0)
        return true;
    return save(payments);
}

bool PendingPayments::save(const QList<PendingPayment> &payments) const
{
    QJsonArray array;
    for (const PendingPayment &payment : payments) {
        array.append(QJsonObject{{u"number"_s, payment.number},
                                 {u"customerId"_s, payment.payer.id},
                                 {u"customerName"_s, payment.payer.name}});
    }
    const QByteArray bytes = QJsonDocument(QJsonObject{{u"payments"_s, array}})
                                 .toJson(QJsonDocument::Indented);
    QSaveFile file(m_path);
    // The data goes to a temporary file that replaces the real one only in commit(). A failed open
    // or a short write skips the commit, and the previous file stays as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    qCWarning(lcData).noquote() << "pending payments" << m_path
                                << "not written:" << file.errorString();
    return false;
}

} // namespace Account
