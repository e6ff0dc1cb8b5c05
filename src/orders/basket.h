#pragma once

#include "common/error.h"
#include "data/tablewriter.h"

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
class TDM;
} // namespace Data

namespace Orders {

class BasketEvents;

// One call of the basket procedure: the full new state of a customer's row for one product.
// Unset optional values are passed as NULL, which the procedure's update leaves as stored.
struct BasketRowWrite
{
    enum class Mode { Update = 0, Insert = 1 };

    Mode mode = Mode::Insert;
    int customerId = 0;
    int productId = 0;
    double quantity = 0;
    double price = 0; // unit price including VAT
    double amount = 0;
    int marked = 1;               // ONAY
    QDateTime moment;             // @tarih is its date, @saat itself; unset: the moment of writing
    std::optional<bool> vatState; // @KDVDURUM
    QList<std::optional<double>> discounts; // @ISKONTO1..5, as many as given
    std::optional<double> campaignPrice;
    std::optional<double> discountedPrice;
    std::optional<double> vatRate;
};

struct DeliveryMethod
{
    QString caption; // GRUP.IZAH
    int tag = 0;     // GRUP.ID
};

// The basket: the customer's rows of TVK_BASKET through the shared BasketGet dataset, and the
// only way rows are written (the basket procedure) or edited (by ID). Every window that shows
// or changes the basket goes through here. Failures are shown through Dialogs; each operation
// returns false when it did not complete.
class Basket : public QObject
{
    Q_OBJECT
public:
    enum class Rows { All, MarkedOnly };

    Basket(Common::Dialogs &dialogs,
           Data::TDM &dm,
           BasketEvents *basketEvents = nullptr,
           QObject *parent = nullptr);

    Data::Dataset &dataset() const;

    // Reopens BasketGet for the login context's customer.
    bool reopen(Rows rows = Rows::All);
    // Rewrites every row of the current opening with its own quantity and price, today's
    // date and the current moment, in one transaction, then reopens the rows asked for.
    bool recalculate(Rows reopenAs = Rows::All);
    // "İşaretle" / "İşareti Kaldır" on a row of the current opening.
    bool setMarked(int row, bool marked);
    // "Sil": asks first; only Yes deletes.
    bool removeRow(int row);
    // Deletes a row of the current opening by its ID without asking (the caller asked its own
    // question) and without reopening; false with the error shown.
    bool deleteRow(int row);
    // A cell edited in a grid ("Miktar" text or "Onay?" 1/0), written to the row at once. A
    // quantity that is not a number is refused and nothing is written; a row that another user
    // removed meanwhile is reported and the basket reopened.
    bool postEdit(int row, const QString &field, const QVariant &value);

    // The basket procedure; false with the error shown. A update that finds no row (the row was
    // removed meanwhile) is an error too.
    bool write(const BasketRowWrite &row);
    // The same for the rows of one customer, BasketWritesPerRequest calls and one read-back of
    // their rows per request; stops at the first failure. With a progress, each request is a
    // step of it, and a stop asked for there ends the writing (false, nothing shown: the caller
    // rolls back and says so).
    enum class WriteOutcome { Written, Failed, Cancelled };
    WriteOutcome write(const QList<BasketRowWrite> &rows,
                       Common::IProgress *progress = nullptr,
                       const QString &progressText = {});
    QList<DeliveryMethod> deliveryMethods();

    std::optional<int> customerId() const;

    // Tells changed() and the program's BasketEvents that the table changed. The operations
    // above call it themselves; a write made inside a caller's transaction is not announced
    // until the caller, having committed, calls it.
    void announceChange();

Q_SIGNALS:
    // After every completed change of the table.
    void changed();

private:
    bool fail(const QString &text);
    // write() without showing the failure, which `error` holds.
    WriteOutcome writeRows(const QList<BasketRowWrite> &rows,
                           Common::IProgress *progress,
                           const QString &progressText,
                           Common::Error &error);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    BasketEvents *m_basketEvents;
    Data::TableWriter m_writer;
};

} // namespace Orders
