/*
 * Shows the quick order's lines as a flat, partly editable table, one row a line. data() works out
 * each cell from the line on request, so nothing is stored for display. flags() alone decides what
 * may be edited; setData() asks it first and then hands the value to setQuantity() or
 * correctCode().
 */
#include "quickorder.h"

using namespace Qt::StringLiterals;

namespace Orders {

QString QuickOrder::fieldName(Column column)
{
    // These names are what headerData() gives as headings. ColumnCount is listed so that the
    // switch names it too, and it falls through to the empty name.
    switch (column) {
    case ColLine:
        return u"SATIR"_s;
    case ColTyped:
        return u"GIRILENKOD"_s;
    case ColCode:
        return u"KOD"_s;
    case ColName:
        return u"ADI"_s;
    case ColQuantity:
        return u"MIKTAR"_s;
    case ColUnit:
        return u"BIRIM"_s;
    case ColPrice:
        return u"FIYAT"_s;
    case ColAmount:
        return u"TUTAR"_s;
    case ColStock:
        return u"STOKDURUMU"_s;
    case ColState:
        return u"DURUM"_s;
    case ColNote:
        return u"ACIKLAMA"_s;
    case ColumnCount:
        break;
    }
    return {};
}

int QuickOrder::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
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
    // Display and edit roles get the same value, so an editor opens with what the cell shows.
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
        // Without a product the name cell tells an ambiguous line, where the dealer has to choose,
        // from one that found nothing.
        return line.state() == QuickOrderLine::State::Ambiguous ? u"(ürün seçin)"_s : QVariant();
    case ColQuantity:
        // A quantity that could not be read is shown as its text, so the dealer sees what to
        // correct.
        return line.quantity ? QVariant(*line.quantity) : QVariant(line.entry.quantityText);
    case ColUnit:
        return line.price ? QVariant(line.price->unit) : QVariant();
    case ColPrice:
        return line.price ? QVariant(line.price->price) : QVariant();
    case ColAmount:
        // An amount needs both factors; with either missing the cell stays empty rather than
        // showing 0.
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
    // The quantity can be edited in every line. The typed code can be edited only while it has led
    // to no product, and not for a known product, which is looked up by its ID and not by this
    // text.
    const bool editable = index.column() == ColQuantity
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
    // flags() lets just two columns through, so this is the typed code.
    return correctCode(index.row(), value.toString());
}

QVariant QuickOrder::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return fieldName(Column(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace Orders
