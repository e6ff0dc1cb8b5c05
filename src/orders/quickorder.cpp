/*
 * Builds the priced lines of a quick order and moves the finished ones into the basket. A list
 * from text or a file passes through setList to append, where new lines have their quantity
 * checked, their code looked up and their product priced before they join m_lines. Later edits to
 * a line run again the steps they affect, then signal the grid and the summary. addToBasket
 * gathers the addable lines by product, settles what happens to products already in the basket,
 * writes them in one transaction and drops those lines here only after the commit.
 */
#include "quickorder.h"
#include "quickorder_p.h"

#include "basket.h"
#include "orderconstants.h"
#include "quickorderconstants.h"

#include "common/dialogs.h"
#include "common/formats.h"
#include "data/dataset.h"
#include "data/errorreport.h"
#include "data/logincontext.h"
#include "data/tdm.h"
#include "data/transaction.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orders {

using QuickOrderDetail::checkQuantity;
using QuickOrderDetail::placeholders;

// --- quick order -----------------------------------------------------------------------------

QuickOrder::QuickOrder(Common::Dialogs &dialogs, Data::TDM &dm, Basket &basket, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_basket(basket)
{}

bool QuickOrder::setList(const QuickOrderList &list)
{
    // Checked before anything is cleared, so an unreadable list leaves the present lines, source
    // and notice in place.
    if (!list.ok()) {
        m_dialogs.message(list.error);
        return false;
    }
    beginResetModel();
    m_lines.clear();
    endResetModel();
    m_source = list.source;
    m_notice = list.notice;
    m_quantityColumns = list.quantityColumns;
    m_quantityColumn = QuantityColumnUnchosen;
    // Sent while the model is still empty: listeners can read the new source, notice and quantity
    // columns before append inserts the lines.
    Q_EMIT listReplaced();
    return append(list);
}

// Each line keeps the cells of its possible quantity columns, so the choice can be changed again
// and again without reading the file anew.
void QuickOrder::setQuantityColumn(int column)
{
    m_quantityColumn = column;
    for (QuickOrderLine &line : m_lines) {
        // No cells means the quantity did not come from a doubtful column, or was typed over in
        // setQuantity; such a line keeps what it has.
        if (line.entry.quantityCells.isEmpty())
            continue;
        QuickOrderEntry &entry = line.entry;
        if (column == QuantityColumnUnchosen) {
            entry.quantityText.clear();
            entry.quantityValue.reset();
            entry.quantityProblem = QuantityColumnNotChosenNote;
        } else {
            // NoQuantityColumn is -2 and matches no cell; value() then gives a default-constructed
            // quantity instead of failing, as at() would on a bad index.
            const QuickOrderQuantity cell = entry.quantityCells.value(column);
            entry.quantityText = cell.text;
            entry.quantityValue = cell.value;
            entry.quantityProblem = cell.problem;
        }
        checkQuantity(line);
    }
    // An empty model has no first or last index to name, so only the summary signal goes out.
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_lines.size()) - 1, ColumnCount - 1));
    Q_EMIT summaryChanged();
}

bool QuickOrder::append(const QuickOrderList &list)
{
    if (!list.ok()) {
        m_dialogs.message(list.error);
        return false;
    }
    // Present and new lines count together, and a list that would pass the limit is refused whole,
    // before any statement is run for it.
    if (m_lines.size() + list.entries.size() > MaxQuickOrderLines) {
        m_dialogs.message(
            TooManyLinesMessage.arg(m_lines.size() + list.entries.size()).arg(MaxQuickOrderLines));
        return false;
    }
    // The new lines are prepared in a local list, so a failed lookup or pricing leaves m_lines and
    // the grid as they were.
    QList<QuickOrderLine> added;
    for (const QuickOrderEntry &entry : list.entries) {
        QuickOrderLine line;
        line.entry = entry;
        checkQuantity(line);
        added << line;
    }
    // The order matters: pricing needs the product that the lookup settles on. The short circuit
    // skips pricing when the lookup fails.
    if (!lookUp(added) || !priceChosen(added))
        return false;
    // Both row numbers are inclusive: 3 lines added to 5 take rows 5 to 7.
    beginInsertRows({}, int(m_lines.size()), int(m_lines.size() + added.size() - 1));
    m_lines << added;
    endInsertRows();
    Q_EMIT summaryChanged();
    return true;
}

bool QuickOrder::setText(const QString &text)
{
    return setList(QuickOrderReader::fromText(text));
}

bool QuickOrder::loadFile(const QString &fileName)
{
    return setList(QuickOrderReader::fromFile(fileName));
}

void QuickOrder::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
    m_source.clear();
    m_notice.clear();
    m_quantityColumns.clear();
    m_quantityColumn = QuantityColumnUnchosen;
    Q_EMIT listReplaced();
    Q_EMIT summaryChanged();
}

bool QuickOrder::choose(int line, int candidate)
{
    if (line < 0 || line >= m_lines.size() || candidate < 0
        || candidate >= m_lines.at(line).candidates.size())
        return false;
    // Works on a copy of the line, put back only once pricing succeeds; otherwise the earlier
    // choice and its price stay together.
    QList<QuickOrderLine> one{m_lines.at(line)};
    one.first().chosen = candidate;
    // readings runs parallel to candidates, so the same index serves both. Picking a product here
    // also settles which code and quantity the line was meant to have, and the quantity is checked
    // again.
    if (!one.first().readings.isEmpty()) {
        const QuickOrderReading reading = one.first().readings.at(candidate);
        one.first().entry.code = reading.code;
        one.first().entry.quantityText = reading.quantityText;
        checkQuantity(one.first());
    }
    if (!priceChosen(one))
        return false;
    m_lines[line] = one.constFirst();
    Q_EMIT dataChanged(index(line, 0), index(line, ColumnCount - 1));
    Q_EMIT summaryChanged();
    return true;
}

bool QuickOrder::setQuantity(int line, const QVariant &quantity)
{
    if (line < 0 || line >= m_lines.size())
        return false;
    QuickOrderEntry &entry = m_lines[line].entry;
    // Typed in the grid by the dealer himself, in his own separators: no file to doubt.
    const std::optional<double> value = quantity.typeId() == QMetaType::Double
                                                || quantity.typeId() == QMetaType::Int
                                            ? std::optional<double>(quantity.toDouble())
                                            : Common::quantityFromText(quantity.toString());
    // A readable quantity is rewritten in the common format; unreadable text stays as typed, with
    // no value, so the dealer sees what to correct. Both cases return true, because the line did
    // change.
    entry.quantityText = value ? Common::quantityText(*value) : quantity.toString();
    entry.quantityValue = value;
    entry.quantityProblem.clear();
    // Without its cells the line is skipped by setQuantityColumn, so a later choice of column does
    // not overwrite the typed quantity.
    entry.quantityCells.clear();
    checkQuantity(m_lines[line]);
    Q_EMIT dataChanged(index(line, 0), index(line, ColumnCount - 1));
    Q_EMIT summaryChanged();
    return true;
}

bool QuickOrder::correctCode(int line, const QString &code)
{
    if (line < 0 || line >= m_lines.size() || code.trimmed().isEmpty())
        return false;
    // Everything derived from the old code is cleared on a copy: candidates, readings, choice,
    // price and notes. The quantity is kept. If the lookup or pricing fails, the stored line is
    // untouched.
    QList<QuickOrderLine> one{m_lines.at(line)};
    QuickOrderLine &corrected = one.first();
    corrected.entry.code = code.trimmed();
    corrected.entry.wholeLine.clear();
    corrected.entry.productId.reset();
    corrected.entry.problem.clear();
    corrected.entry.codeNote.clear();
    corrected.candidates.clear();
    corrected.readings.clear();
    corrected.chosen = -1;
    corrected.price.reset();
    checkQuantity(corrected);
    if (!lookUp(one) || !priceChosen(one))
        return false;
    m_lines[line] = corrected;
    Q_EMIT dataChanged(index(line, 0), index(line, ColumnCount - 1));
    Q_EMIT summaryChanged();
    return true;
}

void QuickOrder::removeLine(int line)
{
    if (line < 0 || line >= m_lines.size())
        return;
    beginRemoveRows({}, line, line);
    m_lines.removeAt(line);
    endRemoveRows();
    Q_EMIT summaryChanged();
}

int QuickOrder::addableCount() const
{
    return int(std::count_if(m_lines.cbegin(), m_lines.cend(), [](const QuickOrderLine &line) {
        return line.addable();
    }));
}

double QuickOrder::addableTotal() const
{
    double total = 0;
    for (const QuickOrderLine &line : m_lines) {
        // Uses the same test as addableCount and addToBasket, so the total shown covers the lines
        // that would be added.
        if (line.addable())
            total += line.amount();
    }
    return total;
}

QString QuickOrder::summary() const
{
    // Lines that are not addable, whatever the cause: 10 lines with 7 addable leave 3 to correct.
    // At zero that part of the text is left out.
    const int waiting = int(m_lines.size()) - addableCount();
    QString text = u"Sepete eklenecek satır: %1   Toplam: %2"_s.arg(addableCount())
                       .arg(
                           // The user's separators, as the grid's amounts above it have them.
                           Common::formatFloat(Common::MoneyPattern, addableTotal(), QLocale()));
    if (waiting > 0)
        text += u"   Düzeltilecek satır: %1"_s.arg(waiting);
    return text;
}

// Maps product to quantity for the products the customer already has in the basket; absent
// products are simply missing. An empty map is a valid answer, while nullopt means a statement
// failed and its error has already been shown.
std::optional<QHash<int, double>> QuickOrder::basketQuantities(const QList<int> &products)
{
    QHash<int, double> quantities;
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    // Split into batches to bound the parameters of one statement. Names restart at P0 in each
    // batch, and the last batch may be shorter, so the placeholders are built from its real size.
    for (qsizetype first = 0; first < products.size(); first += QuickOrderProductsPerStatement) {
        const QList<int> batch = products.mid(first, QuickOrderProductsPerStatement);
        QList<QPair<QString, QVariant>> params{{u"CARIID"_s, customer.value_or(0)}};
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"P%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Common::Error error;
        if (!m_dm.run(BasketRowsOfProducts + placeholders(u"P"_s, int(batch.size())) + u')',
                      params,
                      rows,
                      error)) {
            Data::report(error, m_dialogs);
            return std::nullopt;
        }
        for (int r = 0; r < rows.rowCount(); ++r)
            quantities.insert(rows.at(r, 0).toInt(), rows.at(r, 1).toDouble());
    }
    return quantities;
}

QuickOrder::AddOutcome QuickOrder::addToBasket()
{
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    if (!customer) {
        m_dialogs.error(u"Cari seçilmeden sepete ürün eklenemez."_s);
        return AddOutcome::Failed;
    }
    // One write per product: lines of the same product are added up.
    QList<int> order;
    // `order` keeps the products in the sequence they first appear, which a hash would not;
    // `quantities` holds their sums. Lines of 2 and 3 pieces of one product become a single write
    // of 5.
    QHash<int, double> quantities;
    QHash<int, QuickOrderPrice> prices;
    for (const QuickOrderLine &line : std::as_const(m_lines)) {
        if (!line.addable())
            continue;
        const int id = line.product()->id;
        if (!quantities.contains(id))
            order << id;
        quantities[id] += *line.quantity;
        prices.insert(id, *line.price);
    }
    if (order.isEmpty()) {
        m_dialogs.message(NothingToAddMessage);
        return AddOutcome::NothingToAdd;
    }
    const std::optional<QHash<int, double>> inBasket = basketQuantities(order);
    if (!inBasket)
        return AddOutcome::Failed;
    // Matters only for products found in the basket; when there are none, the question is skipped
    // and every write is an insert.
    bool addUp = true;
    if (!inBasket->isEmpty()) {
        switch (m_dialogs.choose(AlreadyInBasketQuestion.arg(inBasket->size()),
                                 ConfirmCaption,
                                 Common::Dialogs::Icon::Question,
                                 AlreadyInBasketAnswers)) {
        case AddToQuantity:
            addUp = true;
            break;
        case ReplaceQuantity:
            addUp = false;
            break;
        // Any other answer, such as closing the dialog, cancels before a transaction has begun.
        default:
            return AddOutcome::Cancelled;
        }
    }
    const Data::Dataset &cari = *m_dm.Cari;
    const double discount1 = cari.fieldByName(u"ISKONTO"_s).toDouble();
    const double discount2 = cari.fieldByName(u"ISKONTO2"_s).toDouble();
    const QDateTime now = QDateTime::currentDateTime();

    QList<BasketRowWrite> writes;
    for (int id : std::as_const(order)) {
        const QuickOrderPrice &price = prices.value(id);
        BasketRowWrite write;
        write.customerId = *customer;
        write.productId = id;
        write.price = price.price;
        write.marked = 1;
        write.moment = now;
        if (const auto stored = inBasket->constFind(id); stored != inBasket->cend()) {
            // As the product detail increases a row: quantity, price, amount and mark.
            write.mode = BasketRowWrite::Mode::Update;
            // With 5 in the list and 4 in the basket, adding writes 9 and replacing writes 5. The
            // stored value is the full new quantity, not a difference.
            write.quantity = quantities.value(id) + (addUp ? *stored : 0.0);
        } else {
            write.mode = BasketRowWrite::Mode::Insert;
            write.quantity = quantities.value(id);
            write.vatState = false;
            // The customer's two discounts go only into new rows; an update leaves these fields of
            // the write at their defaults.
            write.discounts = {discount1, discount2, 0.0, 0.0, 0.0};
            write.campaignPrice = price.price;
            write.discountedPrice = price.price;
            write.vatRate = price.vatRate;
        }
        // Computed after the branch, because the amount must cover the final quantity, including
        // what the basket already held.
        write.amount = Common::basketAmount(price.price, write.quantity);
        writes << write;
    }

    Common::Error error;
    // Begun only after the question is answered, so no transaction stays open while the dealer
    // decides.
    Data::Transaction transaction(m_dm, error);
    if (!transaction.isActive()) {
        Data::report(error, m_dialogs);
        return AddOutcome::Failed;
    }
    const Basket::WriteOutcome written = m_basket.write(writes,
                                                        writes.size() > ProgressLineThreshold
                                                            ? m_progress
                                                            : nullptr,
                                                        AddProgressText);
    // The commit is tried only when every row was written; a cancelled or failed write goes
    // straight to the rollback.
    if (written != Basket::WriteOutcome::Written || !transaction.commit(error)) {
        // Rolled back before anything is shown: no dialog waits while the rows stay locked.
        transaction.rollback(error);
        if (written == Basket::WriteOutcome::Cancelled) {
            m_dialogs.message(AddCancelledMessage);
            return AddOutcome::Cancelled;
        }
        // m_basket.write is not handed `error`, so it is reported here only when the commit was
        // what failed.
        if (written == Basket::WriteOutcome::Written)
            Data::report(error, m_dialogs);
        m_dialogs.error(BasketUnchangedMessage);
        return AddOutcome::Failed;
    }
    // The added lines may lie scattered among those that stay, so the model is reset instead of
    // announcing each removed row.
    beginResetModel();
    m_lines.removeIf([](const QuickOrderLine &line) { return line.addable(); });
    endResetModel();
    Q_EMIT summaryChanged();
    m_basket.announceChange();
    m_basket.reopen();
    return AddOutcome::Added;
}

} // namespace Orders
