#pragma once

#include "common/error.h"
#include "data/resultset.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

namespace Common {
class Dialogs;
class IProgress;
} // namespace Common
namespace Data {
class Dataset;
class StatementBatch;
class TDM;
} // namespace Data

namespace Orders {

class Basket;

// One marked basket row as the order takes it from the basket query. The basket's price is the
// dealer's net price, already after the discount matrix's ISKONTO1 and ISKONTO2; the order carries
// the price before them and the two discounts, so that price less discounts is the basket's price
// without VAT and the order comes to the total the basket showed.
struct OrderRow
{
    int basketId = 0;              // TVK_BASKET.ID: the row that leaves the basket with the order
    int productId = 0;             // STOKID
    QString code;                  // KODU, for messages
    double quantity = 0;           // MIKTAR
    double netPrice = 0;           // KDVSIZFIYAT: the basket's unit price without VAT
    double discount1 = 0;          // ISKONTO1, percent
    double discount2 = 0;          // ISKONTO2, percent
    double containedVat = 0;       // KDVTOPLAM: the VAT the basket price contains
    std::optional<double> vatRate; // ORAN; none when the product has no VAT row

    static OrderRow fromBasket(const Data::Dataset &basket, int row);

    // Whether the rates can be taken back out of the net price: not when together they leave
    // nothing (a 100 % discount); such a row goes at its net price without discounts.
    bool discountsApply() const;
    double rate1() const { return discountsApply() ? discount1 : 0.0; } // @ISKONTO1
    double rate2() const { return discountsApply() ? discount2 : 0.0; } // @ISKONTO2
    // @FIYAT: net / ((1 - rate1/100)(1 - rate2/100)), the unit price before the discounts.
    double grossPrice() const;
    double lineAmount() const { return grossPrice() * quantity; }             // @TUTAR
    double discount1Amount() const { return lineAmount() * rate1() / 100.0; } // @ISKONTO1TUTAR
    // The second discount is taken on what the first leaves.
    double discount2Amount() const { return (lineAmount() - discount1Amount()) * rate2() / 100.0; }
    double discountTotal() const { return discount1Amount() + discount2Amount(); }
    // @KDVMATRAHI: the basket's amount without VAT, which the gross amount less the discounts is.
    double vatBase() const { return netPrice * quantity; }
    // @KDVTUTARI: the VAT the basket's price contains, at the product's own rate.
    double lineVat() const { return containedVat; }
};

// The header's totals over the marked rows.
struct OrderTotals
{
    double stock = 0;    // S: the amounts before discounts
    double discount = 0; // D: both discounts of every row
    double subtotal = 0; // A: the net amounts without VAT (S - D)
    double vat = 0;      // V: the VAT the basket's prices contain
    double total = 0;    // G = A + V, the basket's total
};

OrderTotals orderTotals(const QList<OrderRow> &rows);

// "3 kalem, 23.688,23 TL tutarındaki siparişiniz gönderilsin mi?": the lines and the total the
// order will carry.
QString sendOrderQuestion(const QList<OrderRow> &rows);
// "Sipariş Tamamlandı" and the number the order was given.
QString orderCompletedText(const QString &number);

// How many numbers past the newest one an order tries before it gives up: orders entered out of
// sequence may have taken the next few.
inline constexpr int MaxOrderNumberProbes = 100;

// The number after the customer's newest "B2B-<ID>-" order (`lastNumber`, null when there is
// none): the sequence plus one, at least four digits, more after 9999 while the number fits
// SIPARIS.FISNO. When it cannot be formed, `number` is empty and `error` says why in Turkish.
struct OrderNumber
{
    QString number;
    QString error;
};
OrderNumber nextOrderNumber(int customerId, const QVariant &lastNumber);

// The note field's text as the order stores it: every line followed by a line break.
QString orderNoteText(const QString &plainText);

// "Sipariş Gönder": the customer's marked basket rows become one order of the ERP (header,
// note, lines) and leave the basket. Everything the order writes runs in one transaction: a
// failure leaves neither a header nor lines and the basket rows where they were, and is shown
// through Dialogs once the transaction is rolled back.
class OrderSubmission : public QObject
{
    Q_OBJECT
public:
    OrderSubmission(Common::Dialogs &dialogs,
                    Data::TDM &dm,
                    Basket &basket,
                    QObject *parent = nullptr);

    // `deliveryMethod`: the GRUP.ID of the chosen "Teslimat Şekli", negative when none is
    // chosen; `note`: the note field's plain text. Returns the new order's SIPARIS.ID.
    std::optional<int> submit(int deliveryMethod, const QString &note);

    // Shows the writing of an order of more than ProgressLineThreshold lines; a stop asked for
    // there before the commit sends nothing.
    void setProgress(Common::IProgress *progress) { m_progress = progress; }

Q_SIGNALS:
    void submitted(int orderId, const QString &number);

private:
    // The writing steps, inside the transaction; false with `error` set.
    bool write(int customerId,
               const QList<OrderRow> &rows,
               int deliveryMethod,
               const QString &note,
               int &orderId,
               QString &number,
               Common::Error &error);
    bool writeHeader(int customerId,
                     const QString &number,
                     const QList<OrderRow> &rows,
                     int deliveryMethod,
                     int &orderId,
                     Common::Error &error);
    // The product's base unit: BIRIMID and KATSAYI, 0 and 0 when it has none.
    struct BaseUnit
    {
        int unit = 0;
        double factor = 0;
    };
    bool readBaseUnits(const QList<OrderRow> &rows, QList<BaseUnit> &units, Common::Error &error);
    bool writeLines(int orderId, int customerId, const QList<OrderRow> &rows, Common::Error &error);
    void writeLine(Data::StatementBatch &batch,
                   int orderId,
                   int lineNumber,
                   const OrderRow &row,
                   const BaseUnit &base);
    bool takeFreeNumber(int customerId, QString &number, Common::Error &error);
    void removeSentRows(Data::StatementBatch &batch, int customerId, const QList<OrderRow> &rows);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Basket &m_basket;
    Common::IProgress *m_progress = nullptr;
    bool m_cancelled = false;
    Data::ResultSet m_address; // the customer's ADRES row read with the order number
    // The moment of the submission: every date of the order is its own. Its day and the planned
    // delivery the day after are made once for all the lines.
    QDateTime m_now;
    QDateTime m_today;
    QDateTime m_tomorrow;
};

} // namespace Orders
