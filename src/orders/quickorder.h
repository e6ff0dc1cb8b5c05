#pragma once

#include "quickorderkey.h"
#include "quickorderlist.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace Common {
class Dialogs;
class IProgress;
} // namespace Common
namespace Data {
class TDM;
}

namespace Orders {

class Basket;

// A product a code matched.
struct QuickOrderProduct
{
    int id = 0;
    QString code;
    QString name;
};

// The priced row of a product for the customer, as the product search gives it.
struct QuickOrderPrice
{
    double price = 0;   // ISKONTOLUSU: the net price with VAT after the dealer's discounts
    double vatRate = 0; // ORAN
    QString stockState; // MIKTAR of the main depot: VAR, SINIRLI, TEDARİK, YOK
    QString unit;       // BIRIM
};

// One way to read a line: its code and its quantity.
struct QuickOrderReading
{
    QString code;
    QString quantityText; // empty: 1
};

struct QuickOrderLine
{
    enum class State { Found, NotFound, Ambiguous, BadQuantity, Unreadable };

    QuickOrderEntry entry;
    std::optional<double> quantity; // when valid
    QString quantityNote;           // why it is not
    QList<QuickOrderProduct> candidates;
    // A line read two ways, each finding products: the reading of each candidate.
    QList<QuickOrderReading> readings;
    int chosen = -1; // index into candidates
    std::optional<QuickOrderPrice> price;

    State state() const;
    QString stateText() const;
    QString note() const; // the message on the line; empty when found
    const QuickOrderProduct *product() const;
    double amount() const; // basket amount of the line (price rounded to the cent)
    bool addable() const { return state() == State::Found; }
    // A fraction of a product sold in whole pieces.
    bool fractionRefused() const;
};

// The quick order: a list of codes and quantities looked up in the catalogue in a few
// set-based statements, priced for the customer as the product detail prices a found product,
// and put into the basket in one transaction. Lines that were not added stay for the dealer to
// correct. It is the table model of the preview grid.
class QuickOrder : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ColLine,
        ColTyped,
        ColCode,
        ColName,
        ColQuantity,
        ColUnit,
        ColPrice,
        ColAmount,
        ColStock,
        ColState,
        ColNote,
        ColumnCount
    };
    enum class AddOutcome { Added, NothingToAdd, Cancelled, Failed };
    // The quantity column of a file where none is known: not chosen yet, or none at all.
    static constexpr int QuantityColumnUnchosen = -1;
    static constexpr int NoQuantityColumn = -2;

    QuickOrder(Common::Dialogs &dialogs, Data::TDM &dm, Basket &basket, QObject *parent = nullptr);

    // Replaces the list: a message for the whole list is shown and nothing changes.
    bool setList(const QuickOrderList &list);
    // Adds lines to the list (a scan, another paste); the new ones are looked up.
    bool append(const QuickOrderList &list);
    bool setText(const QString &text);
    bool loadFile(const QString &fileName);
    void clear();

    const QList<QuickOrderLine> &lines() const { return m_lines; }
    // What the list was read from (a file, its sheet), and what is said for all of it.
    const QString &source() const { return m_source; }
    const QString &notice() const { return m_notice; }
    // The columns the dealer may name as the quantity's; empty when the list left no doubt.
    const QList<QuickOrderColumn> &quantityColumns() const { return m_quantityColumns; }
    int quantityColumn() const { return m_quantityColumn; }
    // Takes the quantities of every line from the column named (or 1 with NoQuantityColumn).
    void setQuantityColumn(int column);
    // Picks one of a line's products; false when the index is not one of them.
    bool choose(int line, int candidate);
    // Removes lines (by row), for the dealer who gives up on them.
    void removeLine(int line);
    // The dealer's own quantity for a line (a number, or his text in his own separators).
    bool setQuantity(int line, const QVariant &quantity);
    // A code the dealer typed again for a line that found nothing: looked up and priced anew.
    bool correctCode(int line, const QString &code);

    int addableCount() const;
    double addableTotal() const;
    QString summary() const;

    // "Sepete Ekle": every found line, in one transaction. A product already in the basket asks
    // once for all such lines whether to add to its quantity or replace it.
    AddOutcome addToBasket();
    // Shows the adding of more than ProgressLineThreshold products; a stop asked for there adds
    // nothing.
    void setProgress(Common::IProgress *progress) { m_progress = progress; }

    // --- model ----------------------------------------------------------------------------
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The quantity of every line, and the typed code of a line that found nothing, are edited
    // in the grid.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    static QString fieldName(Column column);

Q_SIGNALS:
    void summaryChanged();
    // A new list (or none): its source, notice and quantity columns are new.
    void listReplaced();

private:
    // Looks up and prices the lines from `first` on.
    bool resolve(int first);
    bool lookUp(QList<QuickOrderLine> &lines);
    bool priceChosen(QList<QuickOrderLine> &lines);
    std::optional<QHash<int, double>> basketQuantities(const QList<int> &products);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    Basket &m_basket;
    Common::IProgress *m_progress = nullptr;
    QList<QuickOrderLine> m_lines;
    QString m_source;
    QString m_notice;
    QList<QuickOrderColumn> m_quantityColumns;
    int m_quantityColumn = QuantityColumnUnchosen;
    QHash<int, std::optional<QuickOrderPrice>> m_prices; // by product; nullopt: no price
};

} // namespace Orders
