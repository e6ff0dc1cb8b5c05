#pragma once

#include "common/error.h"

#include <QDate>
#include <QString>

#include <optional>

namespace Data {
class TDM;
}

namespace Account {

// Where an approved card payment ends: one "Kredi Kartıyla Tahsilat" voucher (section 13160,
// kind 18) in the ERP ledger, its header in CARI_FIS_BRD and its line in CARI_FIS, moving the
// amount from the customer to the bank account the payment went through.
class PaymentPosting
{
public:
    enum class Outcome {
        Posted,        // header and line written
        AlreadyPosted, // a voucher with the number is in the ledger: nothing written
        NoBankAccount, // no bank account has the service's bank number: nothing written
        Failed,        // a database error: nothing written
    };

    // Who paid: taken when the payment starts, so that a customer chosen meanwhile does not
    // receive it.
    struct Payer
    {
        int id = 0;
        QString name;
    };

    explicit PaymentPosting(Data::TDM &dm);

    // The voucher's number: the last 15 characters of the payment number.
    static QString voucherNumber(const QString &paymentNumber);
    // "<payment number> Nolu B2B Sanal Pos İşlemi"
    static QString description(const QString &paymentNumber);

    // The whole posting of an approved payment, in one transaction: the duplicate check, the
    // bank account found by the service's bank number, then header and line. Two checks of one
    // payment cannot both post, and a failure leaves neither row. amount is in lira, to the
    // kuruş. error is set with Failed.
    Outcome postApproved(const QString &paymentNumber,
                         const Payer &payer,
                         int serviceBank,
                         double amount,
                         Common::Error &error);

    // Whether the ledger holds a voucher with the payment number's voucher number.
    bool hasVoucher(const QString &paymentNumber, bool &posted, Common::Error &error);

    // For tests: "today" of the voucher (the current date otherwise).
    void setToday(const QDate &today) { m_today = today; }

private:
    struct BankAccount
    {
        int id = 0;
        QString name;
    };
    bool findBankAccount(int serviceBank, std::optional<BankAccount> &account, Common::Error &error);
    bool post(const QString &paymentNumber,
              const Payer &payer,
              const BankAccount &account,
              double amount,
              Common::Error &error);

    Data::TDM &m_dm;
    QDate m_today;
};

} // namespace Account
