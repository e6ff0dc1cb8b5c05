/*
 * Writes an approved card payment to the ledger as a header row and a line row that points back to
 * it. postApproved() drives the work inside one transaction: it looks for an existing voucher,
 * finds the bank account, lets post() insert both rows and commits last. The column lists fix the
 * order in which post() must stream its values, because parameters are matched by position alone.
 * The helpers return false only for database errors and report what they found through reference
 * arguments, so "not found" and "failed" stay apart.
 */
#include "paymentposting.h"

#include "data/tdm.h"
#include "data/transaction.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

constexpr int VoucherNumberLength = 15;
constexpr int LedgerSection = 13160; // the ERP's customer ledger
constexpr int CardCollection = 18;   // "Kredi Kartıyla Tahsilat"
// Bound as the currency of both sides, together with a rate of 1, which is why the amount and the
// local amount are the same figure.
constexpr int LocalCurrency = 1;
constexpr int MainBranch = 1;
constexpr int DaysInYear = 360;
// Written as the value -1 wherever a voucher refers to nothing; it is not a database NULL.
constexpr int None = -1;

// What header and line both carry first: owner, voucher, bank account side, customer side.
const QStringList &voucherColumns()
{
    static const QStringList columns{u"OWN_BOLUMID"_s,  u"OWN_FISTIP"_s,    u"OWNERID"_s,
                                     u"BOLUMID"_s,      u"FISTIP"_s,        u"FISNO"_s,
                                     u"FISTAR"_s,       u"KARTID"_s,        u"ADI"_s,
                                     u"TUTAR"_s,        u"DOVIZID"_s,       u"KUR_YEREL"_s,
                                     u"YEREL_TUTAR"_s,  u"KUR_RAPOR"_s,     u"CI_KARTID"_s,
                                     u"CI_ADI"_s,       u"CI_TUTAR"_s,      u"CI_DOVIZID"_s,
                                     u"CI_KUR_YEREL"_s, u"CI_YEREL_TUTAR"_s};
    return columns;
}

// The 20 shared columns come first, then 22 of the header's own. A column added or moved here
// needs the same change in the values post() streams.
const QStringList &headerColumns()
{
    static const QStringList columns
        = voucherColumns()
          + QStringList{u"MUHFISID"_s,   u"BASIMYAPILDI"_s, u"OZELGRUP1"_s,     u"OZELGRUP2"_s,
                        u"OZELALAN1"_s,  u"OZELALAN2"_s,    u"HAREKET_ADEDI"_s, u"ORT_VADE"_s,
                        u"ORT_GUN"_s,    u"IZAH"_s,         u"NOTLAR"_s,        u"T_YUV_TABANI"_s,
                        u"T_YUV_TIPI"_s, u"ISLEMTAR"_s,     u"SUBEID"_s,        u"YETKIKODID"_s,
                        u"GENELGRUP1"_s, u"GENELGRUP2"_s,   u"GENELGRUP3"_s,    u"GENELGRUP4"_s,
                        u"GENELGRUP5"_s, u"PLASIYERID"_s};
    return columns;
}

// Again the 20 shared columns first, followed by 31 that belong to the line, in the order post()
// binds them.
const QStringList &lineColumns()
{
    static const QStringList columns = voucherColumns() + QStringList{u"POSAKTARFISID"_s,
                                                                      u"MUHFISID"_s,
                                                                      u"BASIMYAPILDI"_s,
                                                                      u"KDV_MATRAHI"_s,
                                                                      u"KDV_TUTARI"_s,
                                                                      u"KDVORANI"_s,
                                                                      u"KKISLEMTAR"_s,
                                                                      u"KKVADE"_s,
                                                                      u"OZELGRUP1"_s,
                                                                      u"OZELGRUP2"_s,
                                                                      u"OZELALAN1"_s,
                                                                      u"OZELALAN2"_s,
                                                                      u"HAREKET_TIPI"_s,
                                                                      u"FAIZ_TIPI"_s,
                                                                      u"YILDA_GUN"_s,
                                                                      u"VF_YILLIK_ORANI"_s,
                                                                      u"VF_TOPLAMI"_s,
                                                                      u"VF_TAHSIL_EDILEN"_s,
                                                                      u"VF_TAHSIL_EDILEN_YT"_s,
                                                                      u"SUBRECID"_s,
                                                                      u"IZAH"_s,
                                                                      u"NOTLAR"_s,
                                                                      u"PLASIYERID"_s,
                                                                      u"SUBEID"_s,
                                                                      u"CI_SUBEID"_s,
                                                                      u"YETKIKODID"_s,
                                                                      u"GENELGRUP1"_s,
                                                                      u"GENELGRUP2"_s,
                                                                      u"GENELGRUP3"_s,
                                                                      u"GENELGRUP4"_s,
                                                                      u"GENELGRUP5"_s};
    return columns;
}

// Builds the placeholders for a VALUES list: a count of 3 gives ":P1, :P2, :P3". Numbering starts
// at 1 to agree with Parameters.
QString parameterList(qsizetype count)
{
    QStringList names;
    for (qsizetype i = 1; i <= count; ++i)
        names << u":P%1"_s.arg(i);
    return names.join(u", "_s);
}

QString headerStatement()
{
    // The SELECT in the same batch returns the identity of the row just inserted. SCOPE_IDENTITY()
    // ignores identities generated by triggers, so it cannot pick up the id of some other table.
    return u"INSERT INTO CARI_FIS_BRD ("_s + headerColumns().join(u", "_s) + u") VALUES ("_s
           + parameterList(headerColumns().size()) + u")"_s + u"; SELECT SCOPE_IDENTITY()"_s;
}

QString lineStatement()
{
    return u"INSERT INTO CARI_FIS ("_s + lineColumns().join(u","_s) + u") values ("_s
           + parameterList(lineColumns().size()) + u")"_s + u"; SELECT SCOPE_IDENTITY()"_s;
}

// Binds values to P1, P2 … in order.
class Parameters
{
public:
    explicit Parameters(Data::Dataset &dataset)
        : m_dataset(dataset)
    {}
    Parameters &operator<<(const QVariant &value)
    {
        // The count is raised before use, so the first value goes to P1. Numbering never restarts,
        // hence each new statement needs a new Parameters object.
        m_dataset.setParam(u"P%1"_s.arg(++m_count), value);
        return *this;
    }
    int count() const { return m_count; }

private:
    Data::Dataset &m_dataset;
    int m_count = 0;
};

// The voucher's own values, the same in header and line but for the owner.
struct Voucher
{
    QString number;
    QDateTime day;
    int bankAccountId;
    QString bankName;
    double amount;
    int customerId;
    QString customerName;
};

void bindVoucher(Parameters &parameters, int ownSection, int ownKind, int owner, const Voucher &v)
{
    // The order follows voucherColumns(). The bank account fills KARTID and ADI, the customer
    // CI_KARTID and CI_ADI, and the one amount is bound four times: as amount and local amount of
    // each side.
    parameters << ownSection << ownKind << owner << LedgerSection << CardCollection << v.number
               << v.day << v.bankAccountId << v.bankName << v.amount << LocalCurrency << 1
               << v.amount << 1 << v.customerId << v.customerName << v.amount << LocalCurrency << 1
               << v.amount;
}

// Fails the posting with the statement's error.
bool refuse(Common::Error &error, const Common::Error &cause)
{
    error = cause;
    return false;
}

} // namespace

PaymentPosting::PaymentPosting(Data::TDM &dm)
    : m_dm(dm)
{}

QString PaymentPosting::voucherNumber(const QString &paymentNumber)
{
    // A shorter number is kept whole. "AB1234567890123456" has 18 characters and becomes
    // "234567890123456". Payments whose last 15 characters agree count as the same voucher.
    return paymentNumber.right(VoucherNumberLength);
}

QString PaymentPosting::description(const QString &paymentNumber)
{
    return paymentNumber + u" Nolu B2B Sanal Pos İşlemi"_s;
}

PaymentPosting::Outcome PaymentPosting::postApproved(const QString &paymentNumber,
                                                     const Payer &payer,
                                                     int serviceBank,
                                                     double amount,
                                                     Common::Error &error)
{
    // The transaction must begin before the duplicate check, because the lock taken there lasts
    // only as long as the transaction around it.
    Data::Transaction transaction(m_dm, error);
    if (!transaction.isActive())
        return Outcome::Failed;
    bool posted = false;
    if (!hasVoucher(paymentNumber, posted, error))
        return Outcome::Failed;
    // This return and the one for a missing bank account leave without a commit; up to here the
    // work has only read.
    if (posted)
        return Outcome::AlreadyPosted;
    std::optional<BankAccount> account;
    if (!findBankAccount(serviceBank, account, error))
        return Outcome::Failed;
    if (!account)
        return Outcome::NoBankAccount;
    // The commit is tried only after both inserts succeeded, and a failed commit is reported as
    // Failed too.
    if (!post(paymentNumber, payer, *account, amount, error) || !transaction.commit(error))
        return Outcome::Failed;
    return Outcome::Posted;
}

bool PaymentPosting::hasVoucher(const QString &paymentNumber, bool &posted, Common::Error &error)
{
    // The lock hint holds the number against another connection posting it meanwhile.
    Data::ResultSet rows;
    // Searches for the shortened number, since that is what post() stores in FISNO. HOLDLOCK also
    // covers the gap when no row exists yet, so a second posting of the number waits for the first
    // to finish and then finds its row. Called outside a transaction, the method still answers,
    // but the lock ends with the statement.
    if (!m_dm.run(u"SELECT ID FROM CARI_FIS_BRD WITH (UPDLOCK, HOLDLOCK) WHERE FISNO = :FISNO"_s,
                  {{u"FISNO"_s, voucherNumber(paymentNumber)}},
                  rows,
                  error))
        return false;
    // posted is assigned only after a successful query; on an error it keeps its old value.
    posted = rows.rowCount() > 0;
    return true;
}

// The account the service named: two accounts at one bank share a name, never a number.
bool PaymentPosting::findBankAccount(int serviceBank,
                                     std::optional<BankAccount> &account,
                                     Common::Error &error)
{
    Data::ResultSet rows;
    // If several accounts carry the same WEBID, the ordering makes the one with the lowest ID win
    // each time.
    if (!m_dm.run(u"SELECT ID, BANKAADI FROM BANKA_HESAP WHERE WEBID = :WEBID ORDER BY ID"_s,
                  {{u"WEBID"_s, serviceBank}},
                  rows,
                  error))
        return false;
    // An empty account together with a true result means that the query worked but nothing
    // matched.
    account.reset();
    if (rows.rowCount() > 0)
        account = BankAccount{rows.at(0, 0).toInt(), rows.at(0, 1).toString()};
    return true;
}

bool PaymentPosting::post(const QString &paymentNumber,
                          const Payer &payer,
                          const BankAccount &account,
                          double amount,
                          Common::Error &error)
{
    Data::ResultSet groups;
    if (!m_dm.run(u"SELECT ID FROM GRUP WHERE TIP=1018 AND IZAH LIKE '%B2B%'"_s, {}, groups, error))
        return false;
    // A missing group does not stop the posting; the header then carries -1 in OZELGRUP1.
    const int b2bGroup = groups.rowCount() > 0 ? groups.at(0, 0).toInt() : None;

    const QDate day = m_today.isValid() ? m_today : QDate::currentDate();
    // Midnight, so the voucher's date fields carry the day without a time.
    const QDateTime today(day, QTime(0, 0));
    const Voucher voucher{voucherNumber(paymentNumber),
                          today,
                          account.id,
                          account.name,
                          amount,
                          payer.id,
                          payer.name};
    const QString izah = description(paymentNumber);

    // Header and line go through this one shared dataset in turn, so it is closed before each
    // change of its SQL.
    Data::Dataset &statement = *m_dm.Cari_Fis_Brd;
    statement.close();
    statement.setSql(headerStatement());
    Parameters header(statement);
    // The header is the top of the voucher, so its three owner fields stay at -1.
    bindVoucher(header, None, None, None, voucher);
    // Values are matched by position after the shared 20: the third, b2bGroup, lands in OZELGRUP1,
    // the seventh, 1, in HAREKET_ADEDI for the single line, and the typed null in NOTLAR.
    header << None << 0 << b2bGroup << None << QString(u""_s) << QString(u""_s) << 1 << today << 0
           << izah << QVariant(QMetaType::fromType<QString>()) << 0 << 0 << today << MainBranch
           << None << None << None << None << None << None << None;
    // 20 shared plus 22 own values make 42. The check runs in debug builds and catches a missing
    // or extra value, not two that were swapped.
    Q_ASSERT(header.count() == headerColumns().size());
    // Opened rather than merely executed, because the batch returns a row with the new id.
    if (!statement.open())
        return refuse(error, statement.lastError());
    bool identityRead = false;
    // The id has to be read before the dataset is closed. A NULL or non-numeric result leaves
    // identityRead false, and the posting stops rather than write a line without an owner.
    const int headerId = statement.field(0).toInt(&identityRead);
    statement.close();
    if (!identityRead)
        return refuse(error, {u"Ödeme fişi kaydedilemedi."_s, u"CARI_FIS_BRD: no identity"_s});

    statement.setSql(lineStatement());
    Parameters line(statement);
    // The owner fields name the header by section, kind and id; this is the link from line to
    // header, so the header has to be inserted first.
    bindVoucher(line, LedgerSection, CardCollection, headerId, voucher);
    // These 31 values bring the total to 51. DaysInYear is the fifteenth and so falls on
    // YILDA_GUN, while the rate and the totals after it are 0.
    line << None << None << 0 << 0 << 0 << 0 << today << today << None << None << QString(u"0"_s)
         << QString(u"0"_s) << 0 << 0 << DaysInYear << 0 << 0 << 0 << 0 << None << izah
         << QString(u"0"_s) << None << MainBranch << MainBranch << None << None << None << None
         << None << None;
    Q_ASSERT(line.count() == lineColumns().size());
    const bool written = statement.open();
    statement.close();
    if (!written)
        return refuse(error, statement.lastError());
    return true;
}

} // namespace Account
