#include "quickorder.h"

#include "basket.h"
#include "ibasketcounterdisplay.h"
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
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

const QLocale &turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// The separators a stored code may carry; a pasted code loses every blank besides.
constexpr std::array<char16_t, 4> Separators{u' ', u'.', u'-', u'/'};

QString withoutSeparators(const QString &code)
{
    QString result;
    result.reserve(code.size());
    for (const QChar c : code) {
        const bool separator =
            std::find(Separators.cbegin(), Separators.cend(), c.unicode()) != Separators.cend();
        if (!c.isSpace() && !separator)
            result += c;
    }
    return result;
}

QString placeholders(const QString &prefix, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << u":%1%2"_s.arg(prefix).arg(i);
    return names.join(u',');
}

const QString ProductColumns = u"SELECT S.ID,S.KOD,S.ADI,S.BARKOD,S.OZELALAN1,S.OZELALAN6 FROM STOK S "
                               "WHERE S.DURUM=1 AND "_s;

// Codes of one statement: each normalised column against the same list of bound codes.
QString lookupStatement(int count)
{
    const QString list = placeholders(u"K"_s, count);
    QStringList checks;
    for (const QString &column : {u"S.KOD"_s, u"S.BARKOD"_s, u"S.OZELALAN1"_s, u"S.OZELALAN6"_s})
        checks << u"%1 IN (%2)"_s.arg(quickOrderKeySql(column), list);
    return ProductColumns + u'(' + checks.join(u" OR "_s) + u')';
}

enum class MatchKind { Code, Barcode, Oem };

struct Catalogue
{
    QHash<int, QuickOrderProduct> products;
    QHash<QString, QList<int>> byKey[3];   // by MatchKind

    void add(const Data::ResultSet &rows)
    {
        for (int r = 0; r < rows.rowCount(); ++r) {
            const int id = rows.at(r, 0).toInt();
            if (products.contains(id))
                continue;
            products.insert(id, {id, rows.at(r, 1).toString(), rows.at(r, 2).toString()});
            index(MatchKind::Code, rows.at(r, 1), id);
            index(MatchKind::Barcode, rows.at(r, 3), id);
            index(MatchKind::Oem, rows.at(r, 4), id);
            index(MatchKind::Oem, rows.at(r, 5), id);
        }
    }
    void index(MatchKind kind, const QVariant &value, int id)
    {
        const QString key = quickOrderKey(value.toString());
        if (key.isEmpty())
            return;
        QList<int> &ids = byKey[int(kind)][key];
        if (!ids.contains(id))
            ids << id;
    }
    // Products of the first kind that matches: code before barcode before OEM number.
    QList<QuickOrderProduct> match(const QString &code) const
    {
        const QString key = quickOrderKey(code);
        QList<QuickOrderProduct> found;
        if (key.isEmpty())
            return found;
        for (const auto &kind : byKey) {
            const QList<int> ids = kind.value(key);
            if (ids.isEmpty())
                continue;
            for (int id : ids)
                found << products.value(id);
            std::sort(found.begin(), found.end(),
                      [](const auto &a, const auto &b) { return a.code < b.code; });
            return found;
        }
        return found;
    }
};

void checkQuantity(QuickOrderLine &line)
{
    const QString text = line.entry.quantityText.trimmed();
    line.quantity.reset();
    line.quantityNote.clear();
    if (!line.entry.quantityProblem.isEmpty()) {
        line.quantityNote = line.entry.quantityProblem;
        return;
    }
    std::optional<double> value = line.entry.quantityValue;
    if (!value) {
        if (text.isEmpty()) {
            line.quantity = 1;
            return;
        }
        // One separator and three digits after it: "1.000" is a thousand to one dealer and one
        // to another.
        static const QRegularExpression grouped(u"^(\\d{1,3})[.,](\\d{3})$"_s);
        if (const QRegularExpressionMatch match = grouped.match(text); match.hasMatch()) {
            const QString whole = match.captured(1) + match.captured(2);
            const double decimal = QString(match.captured(1) + u'.' + match.captured(2)).toDouble();
            line.quantityNote = QuantityThousandsNote.arg(
                text, whole, Common::quantityText(decimal, turkish()));
            return;
        }
        value = Common::quantityFromText(text, turkish());
    }
    if (!value)
        line.quantityNote = QuantityNotNumberNote.arg(text);
    else if (!Common::isOrderQuantity(*value))
        line.quantityNote = QuantityNotPositiveNote.arg(text);
    else if (*value > MaxQuickOrderQuantity)
        line.quantityNote = QuantityTooLargeNote.arg(text, Common::quantityText(MaxQuickOrderQuantity, turkish()));
    else
        line.quantity = value;
}

} // namespace

QString quickOrderKey(const QString &code)
{
    return withoutSeparators(code).toUpper().replace(u'İ', u'I');
}

QString quickOrderKeySql(const QString &column)
{
    QString sql = column;
    for (const char16_t separator : Separators)
        sql = u"REPLACE(%1,'%2','')"_s.arg(sql, QString(QChar(separator)));
    // Upper case under the Turkish collation, whatever the column's: "ışık" is "IŞIK" and "i" is
    // "İ", which the key then takes as I. N'': Unicode whatever the database's code page.
    return u"REPLACE(UPPER(%1 COLLATE Turkish_CI_AS),N'İ',N'I')"_s.arg(sql);
}

// --- line ------------------------------------------------------------------------------------

QuickOrderLine::State QuickOrderLine::state() const
{
    if (!entry.problem.isEmpty())
        return State::Unreadable;
    if (candidates.isEmpty())
        return State::NotFound;
    if (chosen < 0)
        return State::Ambiguous;
    if (!quantity || fractionRefused())
        return State::BadQuantity;
    if (!price)
        return State::NotFound;
    return State::Found;
}

bool QuickOrderLine::fractionRefused() const
{
    return quantity && price && std::floor(*quantity) != *quantity
           && !Common::unitTakesFractions(price->unit);
}

QString QuickOrderLine::stateText() const
{
    switch (state()) {
    case State::Found:
        return LineFound;
    case State::NotFound:
        return LineNotFound;
    case State::Ambiguous:
        return LineAmbiguous;
    case State::BadQuantity:
        return LineBadQuantity;
    case State::Unreadable:
        return LineUnreadable;
    }
    return {};
}

QString QuickOrderLine::note() const
{
    switch (state()) {
    case State::Found:
        return {};
    case State::NotFound:
        if (!candidates.isEmpty())
            return NoPriceNote;
        return entry.codeNote.isEmpty() ? NotFoundNote : entry.codeNote;
    case State::Ambiguous:
        return readings.isEmpty() ? AmbiguousNote.arg(candidates.size()) : TwoReadingsNote;
    case State::BadQuantity:
        if (quantityNote.isEmpty() && quantity)
            return FractionForPieceNote.arg(price->unit, Common::quantityText(*quantity, turkish()));
        return quantityNote;
    case State::Unreadable:
        return entry.problem;
    }
    return {};
}

const QuickOrderProduct *QuickOrderLine::product() const
{
    return chosen >= 0 && chosen < candidates.size() ? &candidates.at(chosen) : nullptr;
}

double QuickOrderLine::amount() const
{
    return price && quantity ? Common::basketAmount(price->price, *quantity) : 0.0;
}

// --- quick order -----------------------------------------------------------------------------

QuickOrder::QuickOrder(Common::Dialogs &dialogs, Data::TDM &dm, Basket &basket,
                       IBasketCounterDisplay *counter, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_basket(basket)
    , m_counter(counter)
{
}

bool QuickOrder::setList(const QuickOrderList &list)
{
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
    Q_EMIT listReplaced();
    return append(list);
}

void QuickOrder::setQuantityColumn(int column)
{
    m_quantityColumn = column;
    for (QuickOrderLine &line : m_lines) {
        if (line.entry.quantityCells.isEmpty())
            continue;
        QuickOrderEntry &entry = line.entry;
        if (column == QuantityColumnUnchosen) {
            entry.quantityText.clear();
            entry.quantityValue.reset();
            entry.quantityProblem = QuantityColumnNotChosenNote;
        } else {
            const QuickOrderQuantity cell = entry.quantityCells.value(column);
            entry.quantityText = cell.text;
            entry.quantityValue = cell.value;
            entry.quantityProblem = cell.problem;
        }
        checkQuantity(line);
    }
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
    if (m_lines.size() + list.entries.size() > MaxQuickOrderLines) {
        m_dialogs.message(TooManyLinesMessage.arg(m_lines.size() + list.entries.size())
                              .arg(MaxQuickOrderLines));
        return false;
    }
    QList<QuickOrderLine> added;
    for (const QuickOrderEntry &entry : list.entries) {
        QuickOrderLine line;
        line.entry = entry;
        checkQuantity(line);
        added << line;
    }
    if (!lookUp(added) || !priceChosen(added))
        return false;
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

// All lines' codes in a few statements (one per QuickOrderCodesPerStatement codes), every code
// a bound value; products of a known key (a reorder) in one more.
bool QuickOrder::lookUp(QList<QuickOrderLine> &lines)
{
    QStringList keys;
    QSet<QString> seen;
    QList<int> ids;
    for (const QuickOrderLine &line : std::as_const(lines)) {
        if (line.entry.productId) {
            ids << *line.entry.productId;
            continue;
        }
        for (const QString &code : {line.entry.wholeLine, line.entry.code}) {
            const QString key = quickOrderKey(code);
            if (!key.isEmpty() && !seen.contains(key)) {
                seen.insert(key);
                keys << key;
            }
        }
    }
    Catalogue catalogue;
    for (qsizetype first = 0; first < keys.size(); first += QuickOrderCodesPerStatement) {
        const QStringList batch = keys.mid(first, QuickOrderCodesPerStatement);
        QList<QPair<QString, QVariant>> params;
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"K%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Data::DbError error;
        if (!m_dm.run(lookupStatement(int(batch.size())), params, rows, error)) {
            Data::report(error, m_dialogs);
            return false;
        }
        catalogue.add(rows);
    }
    for (qsizetype first = 0; first < ids.size(); first += QuickOrderProductsPerStatement) {
        const QList<int> batch = ids.mid(first, QuickOrderProductsPerStatement);
        QList<QPair<QString, QVariant>> params;
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"P%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Data::DbError error;
        const QString sql = ProductColumns + u"S.ID IN ("_s
                            + placeholders(u"P"_s, int(batch.size())) + u')';
        if (!m_dm.run(sql, params, rows, error)) {
            Data::report(error, m_dialogs);
            return false;
        }
        catalogue.add(rows);
    }
    for (QuickOrderLine &line : lines) {
        line.chosen = -1;
        if (line.entry.productId) {
            const auto it = catalogue.products.constFind(*line.entry.productId);
            line.candidates = it == catalogue.products.cend() ? QList<QuickOrderProduct>{}
                                                              : QList<QuickOrderProduct>{*it};
        } else {
            // The whole line as one code ("82 00 314 431") before code and quantity.
            const QList<QuickOrderProduct> whole = line.entry.wholeLine.isEmpty()
                                                       ? QList<QuickOrderProduct>{}
                                                       : catalogue.match(line.entry.wholeLine);
            const QList<QuickOrderProduct> split = catalogue.match(line.entry.code);
            if (!whole.isEmpty() && !split.isEmpty()) {
                // Both readings find products: the dealer says which one he meant.
                line.candidates = whole + split;
                for (qsizetype i = 0; i < line.candidates.size(); ++i) {
                    line.readings << (i < whole.size()
                                          ? QuickOrderReading{line.entry.wholeLine, {}}
                                          : QuickOrderReading{line.entry.code, line.entry.quantityText});
                }
            } else if (!whole.isEmpty()) {
                line.entry.code = line.entry.wholeLine;
                line.entry.quantityText.clear();
                checkQuantity(line);
                line.candidates = whole;
            } else {
                line.candidates = split;
            }
            line.entry.wholeLine.clear();
        }
        if (line.candidates.size() == 1 && line.readings.isEmpty())
            line.chosen = 0;
    }
    return true;
}

// The price rule of the product detail for a searched product: the net price with VAT after the
// dealer's discounts (ISKONTOLUSU), as the advertised product's procedure gives it, for every
// product not priced yet in one statement per QuickOrderProductsPerStatement products.
bool QuickOrder::priceChosen(QList<QuickOrderLine> &lines)
{
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    if (!customer) {
        m_dialogs.error(u"Cari seçilmeden sepete ürün eklenemez."_s);
        return false;
    }
    QList<int> unpriced;
    for (const QuickOrderLine &line : std::as_const(lines)) {
        const QuickOrderProduct *product = line.product();
        if (product && !m_prices.contains(product->id) && !unpriced.contains(product->id))
            unpriced << product->id;
    }
    for (qsizetype first = 0; first < unpriced.size(); first += QuickOrderProductsPerStatement) {
        const QList<int> batch = unpriced.mid(first, QuickOrderProductsPerStatement);
        QList<QPair<QString, QVariant>> params{{u"GRUP"_s, *customer}, {u"CARI"_s, *customer}};
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"P%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Data::DbError error;
        if (!m_dm.run(ProductPricesQuery + placeholders(u"P"_s, int(batch.size())) + u')', params, rows,
                      error)) {
            Data::report(error, m_dialogs);
            return false;
        }
        for (int id : batch)
            m_prices[id].reset();   // no row, or no price: not priced
        const int priceField = rows.fieldIndex(u"ISKONTOLUSU"_s);
        for (int r = rows.rowCount() - 1; r >= 0; --r) {   // a product's first row wins
            if (rows.at(r, priceField).isNull())
                continue;
            m_prices[rows.at(r, 0).toInt()] =
                QuickOrderPrice{rows.at(r, priceField).toDouble(), rows.at(r, rows.fieldIndex(u"ORAN"_s)).toDouble(),
                                rows.at(r, rows.fieldIndex(u"MIKTAR"_s)).toString(),
                                rows.at(r, rows.fieldIndex(u"BIRIM"_s)).toString()};
        }
    }
    for (QuickOrderLine &line : lines) {
        const QuickOrderProduct *product = line.product();
        if (product)
            line.price = m_prices.value(product->id);
        else
            line.price.reset();
    }
    return true;
}

bool QuickOrder::choose(int line, int candidate)
{
    if (line < 0 || line >= m_lines.size() || candidate < 0
        || candidate >= m_lines.at(line).candidates.size())
        return false;
    QList<QuickOrderLine> one{m_lines.at(line)};
    one.first().chosen = candidate;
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
    const std::optional<double> value =
        quantity.typeId() == QMetaType::Double || quantity.typeId() == QMetaType::Int
            ? std::optional<double>(quantity.toDouble())
            : Common::quantityFromText(quantity.toString());
    entry.quantityText = value ? Common::quantityText(*value) : quantity.toString();
    entry.quantityValue = value;
    entry.quantityProblem.clear();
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
    return int(std::count_if(m_lines.cbegin(), m_lines.cend(),
                             [](const QuickOrderLine &line) { return line.addable(); }));
}

double QuickOrder::addableTotal() const
{
    double total = 0;
    for (const QuickOrderLine &line : m_lines) {
        if (line.addable())
            total += line.amount();
    }
    return total;
}

QString QuickOrder::summary() const
{
    const int waiting = int(m_lines.size()) - addableCount();
    QString text = u"Sepete eklenecek satır: %1   Toplam: %2"_s.arg(addableCount()).arg(
        // The user's separators, as the grid's amounts above it have them.
        Common::formatFloat(Common::MoneyPattern, addableTotal(), QLocale()));
    if (waiting > 0)
        text += u"   Düzeltilecek satır: %1"_s.arg(waiting);
    return text;
}

std::optional<QHash<int, double>> QuickOrder::basketQuantities(const QList<int> &products)
{
    QHash<int, double> quantities;
    const std::optional<int> customer = Data::currentCustomerId(m_dm);
    for (qsizetype first = 0; first < products.size(); first += QuickOrderProductsPerStatement) {
        const QList<int> batch = products.mid(first, QuickOrderProductsPerStatement);
        QList<QPair<QString, QVariant>> params{{u"CARIID"_s, customer.value_or(0)}};
        for (qsizetype i = 0; i < batch.size(); ++i)
            params.append({u"P%1"_s.arg(i), batch.at(i)});
        Data::ResultSet rows;
        Data::DbError error;
        if (!m_dm.run(BasketRowsOfProducts + placeholders(u"P"_s, int(batch.size())) + u')',
                      params, rows, error)) {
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
    bool addUp = true;
    if (!inBasket->isEmpty()) {
        switch (m_dialogs.choose(AlreadyInBasketQuestion.arg(inBasket->size()), ConfirmCaption,
                                 Common::Dialogs::Icon::Question, AlreadyInBasketAnswers)) {
        case AddToQuantity:
            addUp = true;
            break;
        case ReplaceQuantity:
            addUp = false;
            break;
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
            write.quantity = quantities.value(id) + (addUp ? *stored : 0.0);
        } else {
            write.mode = BasketRowWrite::Mode::Insert;
            write.quantity = quantities.value(id);
            write.vatState = false;
            write.discounts = {discount1, discount2, 0.0, 0.0, 0.0};
            write.campaignPrice = price.price;
            write.discountedPrice = price.price;
            write.vatRate = price.vatRate;
        }
        write.amount = Common::basketAmount(price.price, write.quantity);
        writes << write;
    }

    Data::DbError error;
    Data::Transaction transaction(m_dm, error);
    if (!transaction.isActive()) {
        Data::report(error, m_dialogs);
        return AddOutcome::Failed;
    }
    const Basket::WriteOutcome written =
        m_basket.write(writes, writes.size() > ProgressLineThreshold ? m_progress : nullptr, AddProgressText);
    if (written != Basket::WriteOutcome::Written || !transaction.commit(error)) {
        // Rolled back before anything is shown: no dialog waits while the rows stay locked.
        transaction.rollback(error);
        if (written == Basket::WriteOutcome::Cancelled) {
            m_dialogs.message(AddCancelledMessage);
            return AddOutcome::Cancelled;
        }
        if (written == Basket::WriteOutcome::Written)
            Data::report(error, m_dialogs);
        m_dialogs.error(BasketUnchangedMessage);
        return AddOutcome::Failed;
    }
    beginResetModel();
    m_lines.removeIf([](const QuickOrderLine &line) { return line.addable(); });
    endResetModel();
    Q_EMIT summaryChanged();
    m_basket.reopen();
    if (m_counter)
        m_counter->refreshBasketCounter();
    Q_EMIT m_basket.changed();
    return AddOutcome::Added;
}

// --- model -----------------------------------------------------------------------------------

QString QuickOrder::fieldName(Column column)
{
    switch (column) {
    case ColLine: return u"SATIR"_s;
    case ColTyped: return u"GIRILENKOD"_s;
    case ColCode: return u"KOD"_s;
    case ColName: return u"ADI"_s;
    case ColQuantity: return u"MIKTAR"_s;
    case ColUnit: return u"BIRIM"_s;
    case ColPrice: return u"FIYAT"_s;
    case ColAmount: return u"TUTAR"_s;
    case ColStock: return u"STOKDURUMU"_s;
    case ColState: return u"DURUM"_s;
    case ColNote: return u"ACIKLAMA"_s;
    case ColumnCount: break;
    }
    return {};
}

int QuickOrder::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

int QuickOrder::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuickOrder::data(const QModelIndex &index, int role) const
{
    // A long name or message is cut in its cell: the whole of it on hover.
    if (role == Qt::ToolTipRole && (index.column() == ColName || index.column() == ColNote))
        return data(index, Qt::DisplayRole);
    if (!index.isValid() || index.row() >= m_lines.size()
        || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QuickOrderLine &line = m_lines.at(index.row());
    const QuickOrderProduct *product = line.product();
    switch (Column(index.column())) {
    case ColLine:
        return line.entry.number;
    case ColTyped:
        return line.entry.code;
    case ColCode:
        return product ? product->code : QVariant();
    case ColName:
        if (product)
            return product->name;
        return line.state() == QuickOrderLine::State::Ambiguous ? u"(ürün seçin)"_s : QVariant();
    case ColQuantity:
        return line.quantity ? QVariant(*line.quantity) : QVariant(line.entry.quantityText);
    case ColUnit:
        return line.price ? QVariant(line.price->unit) : QVariant();
    case ColPrice:
        return line.price ? QVariant(line.price->price) : QVariant();
    case ColAmount:
        return line.price && line.quantity ? QVariant(line.amount()) : QVariant();
    case ColStock:
        return line.price ? QVariant(line.price->stockState) : QVariant();
    case ColState:
        return line.stateText();
    case ColNote:
        return line.note();
    case ColumnCount:
        break;
    }
    return {};
}

Qt::ItemFlags QuickOrder::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid() || index.row() >= m_lines.size())
        return flags;
    const QuickOrderLine &line = m_lines.at(index.row());
    const bool editable =
        index.column() == ColQuantity
        || (index.column() == ColTyped && !line.entry.productId
            && (line.state() == QuickOrderLine::State::NotFound
                || line.state() == QuickOrderLine::State::Unreadable));
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool QuickOrder::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (index.column() == ColQuantity)
        return setQuantity(index.row(), value);
    return correctCode(index.row(), value.toString());
}

QVariant QuickOrder::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return fieldName(Column(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Orders
