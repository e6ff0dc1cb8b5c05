/*
 * Presents a source model as a table of configured grid columns, filtered and sorted without
 * changing the source. Columns find their source column by header name, and a row map translates
 * grid rows to source rows. resolveFields() must come before rebuildRows(), because filters and
 * sorting read cells through the resolved columns; both run inside a reset or layout change opened
 * by the caller. Source signals are turned into resets, or passed straight through while grid and
 * source rows coincide. Reads go through sourceValue(), and edits are written back to the source
 * and announced with the source row.
 */
#include "gridfiltermodel.h"

#include "../plaintext.h"
#include "gridformat.h"

#include <common/formats.h>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace Widgets {

GridFilterModel::GridFilterModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

GridFilterModel::~GridFilterModel() = default;

void GridFilterModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Filters and sort order refer to column positions, so they do not survive a new column list.
    // One empty filter per column keeps m_filters the same length as m_columns, which
    // activeFilters() relies on.
    m_filters = QList<GridFilter>(columns.size());
    m_sortColumn = -1;
    resolveFields();
    rebuildRows();
    endResetModel();
    Q_EMIT filterChanged();
}

// Looks for an effective name first, ignoring case, and only then for an exact caption. A name
// match therefore wins over an earlier column whose caption is the same text. Returns -1 when
// neither matches.
int GridFilterModel::columnIndex(const QString &name) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).effectiveName().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).displayCaption() == name)
            return c;
    }
    return -1;
}

void GridFilterModel::setSourceModel(QAbstractItemModel *model)
{
    if (model == m_source)
        return;
    beginResetModel();
    // The old source may live on, so its connections are cut one by one; otherwise its signals
    // would still open and close resets here.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_source = model;
    connectSource();
    // Filters and sort order are kept across a change of source, so the new rows are selected by
    // them at once.
    resolveFields();
    rebuildRows();
    endResetModel();
}

void GridFilterModel::connectSource()
{
    if (!m_source)
        return;
    connectResets();
    connectRowChanges();
    connectValueChanges();
    QAbstractItemModel *source = m_source;
    // The connections end with the source, so the handles are just dropped. Setting the columns to
    // -1 makes sourceValue() return empty values, while the list keeps one entry per column for
    // the code that indexes it.
    m_connections << connect(source, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_connections.clear();
        m_fieldColumns.clear();
        m_sourceColumns = QList<int>(m_columns.size(), -1);
        m_rowMap.showAll();
        endResetModel();
    });
}

// Closes a reset that a matching "about to" signal has opened. The columns are resolved again
// because the source may have moved or renamed them, and the rows are rebuilt before
// endResetModel(), when views start reading again.
void GridFilterModel::endSourceReset()
{
    resolveFields();
    rebuildRows();
    endResetModel();
    Q_EMIT filterChanged();
}

// Whatever reshapes the source is a reset here.
void GridFilterModel::connectResets()
{
    QAbstractItemModel *source = m_source;
    // Each "about to" signal is paired with its completion signal, since beginResetModel() and
    // endResetModel() must balance. Layout changes are included because a reordered source makes
    // the stored row numbers point at other records.
    const auto beginReset = [this] { beginResetModel(); };
    const auto endReset = [this] { endSourceReset(); };
    m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this, beginReset);
    m_connections << connect(source, &QAbstractItemModel::modelReset, this, endReset);
    m_connections << connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, beginReset);
    m_connections << connect(source, &QAbstractItemModel::layoutChanged, this, endReset);
    m_connections << connect(source,
                             &QAbstractItemModel::columnsAboutToBeInserted,
                             this,
                             beginReset);
    m_connections << connect(source, &QAbstractItemModel::columnsInserted, this, endReset);
    m_connections << connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, beginReset);
    m_connections << connect(source, &QAbstractItemModel::columnsRemoved, this, endReset);
    m_connections << connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, beginReset);
    m_connections << connect(source, &QAbstractItemModel::rowsMoved, this, endReset);
}

// Fetched batches and removed rows pass straight through while rows map one to one.
void GridFilterModel::connectRowChanges()
{
    QAbstractItemModel *source = m_source;
    m_connections << connect(source,
                             &QAbstractItemModel::rowsAboutToBeInserted,
                             this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 // Decided before the change and kept for the completion signal,
                                 // so that the matching end call is made. Source row numbers serve
                                 // as grid rows only in the one-to-one state; with a filter or
                                 // sort, or for child rows, the whole model is reset.
                                 m_forwardingRows = m_rowMap.isIdentity() && !parent.isValid();
                                 if (m_forwardingRows)
                                     beginInsertRows({}, first, last);
                                 else
                                     beginResetModel();
                             });
    m_connections << connect(source, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_forwardingRows) {
            // The row map has to know the new count before endInsertRows(), because views ask for
            // rows as soon as it is called.
            m_rowMap.sourceRowsChanged();
            endInsertRows();
            // No filter has changed here, but the set of shown rows has, so listeners are told in
            // the same way.
            Q_EMIT filterChanged();
        } else {
            endSourceReset();
        }
    });
    m_connections << connect(source,
                             &QAbstractItemModel::rowsAboutToBeRemoved,
                             this,
                             [this](const QModelIndex &parent, int first, int last) {
                                 // Same decision as for insertion: first and last are valid grid
                                 // rows only while the two numberings coincide.
                                 m_forwardingRows = m_rowMap.isIdentity() && !parent.isValid();
                                 if (m_forwardingRows)
                                     beginRemoveRows({}, first, last);
                                 else
                                     beginResetModel();
                             });
    m_connections << connect(source, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_forwardingRows) {
            m_rowMap.sourceRowsChanged();
            endRemoveRows();
            Q_EMIT filterChanged();
        } else {
            endSourceReset();
        }
    });
}

// A changed value or header name; the rows stay where they are.
void GridFilterModel::connectValueChanges()
{
    QAbstractItemModel *source = m_source;
    m_connections << connect(source,
                             &QAbstractItemModel::dataChanged,
                             this,
                             [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                 // Changes below a parent index are ignored because the grid shows
                                 // top-level rows only.
                                 if (m_columns.isEmpty() || topLeft.parent().isValid())
                                     return;
                                 // The whole row is reported, whatever source columns changed:
                                 // several grid columns may show the same field, and the style
                                 // callbacks may depend on any value of the row.
                                 const int last = columnCount() - 1;
                                 if (m_rowMap.isIdentity()) {
                                     Q_EMIT dataChanged(index(topLeft.row(), 0),
                                                        index(bottomRight.row(), last));
                                 } else {
                                     // Neighbouring source rows can be far apart after sorting, so
                                     // each is looked up and reported separately; -1 means the row
                                     // is filtered out. Filter and sort are not evaluated again,
                                     // so a row edited to a value that no longer matches stays
                                     // visible until the next rebuildRows().
                                     for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
                                         const int row = rowOfSource(r);
                                         if (row >= 0)
                                             Q_EMIT dataChanged(index(row, 0), index(row, last));
                                     }
                                 }
                             });
    m_connections << connect(source,
                             &QAbstractItemModel::headerDataChanged,
                             this,
                             [this](Qt::Orientation orientation) {
                                 if (orientation != Qt::Horizontal)
                                     return;
                                 // A renamed header matters only if it leads some grid column to a
                                 // different source column. Comparing the mapping before and after
                                 // avoids a reset, and the loss of view state that comes with it,
                                 // for harmless changes.
                                 const QList<int> before = m_sourceColumns;
                                 resolveFields();
                                 if (before != m_sourceColumns) {
                                     beginResetModel();
                                     rebuildRows();
                                     endResetModel();
                                     Q_EMIT filterChanged();
                                 }
                             });
}

void GridFilterModel::resolveFields()
{
    // Header names are read once per opening; datasets build them on every call.
    m_fieldColumns.clear();
    if (m_source) {
        const int count = m_source->columnCount();
        // Counting down lets a lower column overwrite a higher one. With headers "Id", "Name",
        // "ID", key "ID" is first set to 2 and then to 0, so column 0 is used.
        for (int c = count - 1; c >= 0; --c) {
            const QString name = m_source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            m_fieldColumns.insert(name.toUpper(), c); // the first of equal names wins
        }
    }
    // Columns without a matching field, such as buttons with an empty field name, stay at -1 and
    // read as empty values.
    m_sourceColumns = QList<int>(m_columns.size(), -1);
    for (int c = 0; c < m_columns.size(); ++c)
        m_sourceColumns[c] = sourceColumnOf(m_columns.at(c).field);
}

int GridFilterModel::sourceColumn(int column) const
{
    return column >= 0 && column < m_sourceColumns.size() ? m_sourceColumns.at(column) : -1;
}

// Looks a field up without regard to case, since the keys were stored in upper case by
// resolveFields(). Returns -1 for an empty or unknown name, so callers must check before writing.
int GridFilterModel::sourceColumnOf(const QString &field) const
{
    if (!m_source || field.isEmpty())
        return -1;
    return m_fieldColumns.value(field.toUpper(), -1);
}

int GridFilterModel::sourceRowCount() const
{
    return m_source ? m_source->rowCount() : 0;
}

int GridFilterModel::sourceRow(int row) const
{
    return m_rowMap.sourceRow(row, sourceRowCount());
}

int GridFilterModel::rowOfSource(int sourceRow) const
{
    return m_rowMap.rowOfSource(sourceRow, sourceRowCount());
}

// Takes source coordinates, unlike rawValue(), which takes grid coordinates and translates them
// first. A column of -1 gives an empty value.
QVariant GridFilterModel::sourceValue(int sourceRow, int sourceColumn) const
{
    if (!m_source || sourceColumn < 0)
        return {};
    const QModelIndex index = m_source->index(sourceRow, sourceColumn);
    QVariant value = m_source->data(index, Qt::EditRole);
    // Falls back to the display value for models that do not answer EditRole. A typed null still
    // counts as valid and is returned as it is.
    if (!value.isValid())
        value = m_source->data(index, Qt::DisplayRole);
    return value;
}

QVariant GridFilterModel::rawValue(int row, int column) const
{
    return sourceValue(sourceRow(row), sourceColumn(column));
}

// The column must be in range here: rawValue() tolerates a bad one, but m_columns.at() does not.
QString GridFilterModel::text(int row, int column) const
{
    return GridFormat::display(m_columns.at(column), rawValue(row, column));
}

void GridFilterModel::setFilter(int column, const GridFilter &filter)
{
    if (column < 0 || column >= m_filters.size())
        return;
    beginResetModel();
    m_filters[column] = filter;
    rebuildRows();
    endResetModel();
    Q_EMIT filterChanged();
}

GridFilter GridFilterModel::filter(int column) const
{
    // value() gives an empty filter for a column out of range, which reads as "no filter".
    return m_filters.value(column);
}

bool GridFilterModel::hasFilter() const
{
    return std::any_of(m_filters.cbegin(), m_filters.cend(), [](const GridFilter &f) {
        return !f.isEmpty();
    });
}

void GridFilterModel::clearFilters()
{
    // Without this check, clearing nothing would still reset the model and the views on it. The
    // sort order is kept either way.
    if (!hasFilter())
        return;
    beginResetModel();
    for (GridFilter &f : m_filters)
        f = {};
    rebuildRows();
    endResetModel();
    Q_EMIT filterChanged();
}

// Prepares the filters once so that passes() can run them over many rows. A skipColumn of -1 skips
// nothing; distinctValues() passes its own column instead.
std::vector<GridFilterModel::ActiveFilter> GridFilterModel::activeFilters(int skipColumn) const
{
    std::vector<ActiveFilter> result;
    // One date serves all matchers, so a run that crosses midnight cannot resolve "today"
    // differently from column to column.
    const QDate today = QDate::currentDate();
    for (int c = 0; c < m_filters.size(); ++c) {
        if (c == skipColumn || m_filters.at(c).isEmpty())
            continue;
        result.push_back({c,
                          m_sourceColumns.at(c),
                          GridFilterMatcher(m_filters.at(c), m_columns.at(c).kind, today)});
    }
    return result;
}

// A row must satisfy the filter of every active column; the And/Or join applies only within one
// column's filter. The first failure ends the check.
bool GridFilterModel::passes(int sourceRow, const std::vector<ActiveFilter> &filters) const
{
    for (const ActiveFilter &f : filters) {
        const QVariant raw = sourceValue(sourceRow, f.sourceColumn);
        // Formatting a cell is skipped unless the matcher compares display text, which saves work
        // on each row tested.
        const QString text = f.matcher.needsText()
                                 ? GridFormat::display(m_columns.at(f.column), raw)
                                 : QString();
        if (!f.matcher.matches(raw, text))
            return false;
    }
    return true;
}

// Must run between a begin and end of a reset or layout change, since it renumbers the rows under
// the views.
void GridFilterModel::rebuildRows()
{
    const std::vector<ActiveFilter> filters = activeFilters(-1);
    // With nothing to filter or sort, no row list is built and later source insertions and
    // removals can be forwarded instead of causing a reset.
    if (filters.empty() && m_sortColumn < 0) {
        m_rowMap.showAll();
        return;
    }
    // An empty Passes stands for "no test" when only sorting is wanted. The lambda refers to the
    // local filters, so it must not be used after this call.
    m_rowMap.select(sourceRowCount(),
                    filters.empty() ? GridRowMap::Passes() : GridRowMap::Passes([&](int row) {
                        return this->passes(row, filters);
                    }),
                    [this](std::vector<int> &rows) { sortRows(rows); });
}

void GridFilterModel::sortRows(std::vector<int> &rows) const
{
    if (m_sortColumn < 0)
        return;
    const GridColumn &column = m_columns.at(m_sortColumn);
    // May be -1 if the source has lost the field since sorting was set. All keys are then equal
    // and the rows keep their order.
    const int sourceCol = m_sourceColumns.at(m_sortColumn);
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    if (GridFormat::isTextKind(column.kind)) {
        const QCollator collator = GridFormat::turkishCollator();
        // Sort keys are computed once per row, so that the comparisons neither read the source nor
        // apply the collation rules again.
        std::vector<std::pair<QCollatorSortKey, int>> keyed;
        keyed.reserve(rows.size());
        for (int r : rows)
            keyed.emplace_back(collator.sortKey(sourceValue(r, sourceCol).toString()), r);
        std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
            const int c = a.first.compare(b.first);
            // Descending order swaps the comparison rather than reversing the result, so equal
            // rows keep the order they came in for both directions. A test such as c >= 0 would
            // break the strict ordering that stable_sort needs.
            return descending ? c > 0 : c < 0;
        });
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i] = keyed[i].second;
        return;
    }
    // Blanks sort before every value.
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(rows.size());
    for (int r : rows) {
        const QVariant raw = sourceValue(r, sourceCol);
        // The key for blank or unreadable values. Values 5, blank, 2 sort ascending as blank, 2, 5
        // and descending as 5, 2, blank.
        double key = -std::numeric_limits<double>::infinity();
        if (column.kind == GridColumn::Kind::Date) {
            const QDateTime stamp = raw.toDateTime();
            if (stamp.isValid())
                key = double(stamp.toMSecsSinceEpoch());
        } else if (const std::optional<double> n = GridFormat::toNumber(raw)) {
            key = *n;
        }
        keyed.emplace_back(key, r);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto &a, const auto &b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].second;
}

void GridFilterModel::sort(int column, Qt::SortOrder order)
{
    // A negative column is let through and removes the sort, while a column without a source field
    // is refused and the current order stays.
    if (column >= m_columns.size() || (column >= 0 && m_sourceColumns.at(column) < 0))
        return;
    const QModelIndexList persistent = persistentIndexList();
    // Persistent indexes are remembered by source row, because rebuildRows() replaces the grid
    // numbering. If grid row 0 shows source row 7 and that row sorts to position 3, its index is
    // moved to row 3.
    QList<int> persistentSourceRows;
    persistentSourceRows.reserve(persistent.size());
    for (const QModelIndex &index : persistent)
        persistentSourceRows.append(sourceRow(index.row()));

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_sortColumn = column;
    m_sortOrder = order;
    rebuildRows();
    QModelIndexList moved;
    moved.reserve(persistent.size());
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        const int row = rowOfSource(persistentSourceRows.at(i));
        // rebuildRows() also applies the filters afresh, so a row edited since the last rebuild
        // can drop out; its index then becomes invalid.
        moved.append(row >= 0 ? index(row, persistent.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(persistent, moved);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QList<GridFilterModel::DistinctValue> GridFilterModel::distinctValues(int column) const
{
    const int sourceCol = sourceColumn(column);
    if (sourceCol < 0)
        return {};
    // The column's own filter is left out, so the list still offers the values it currently hides.
    // With a city filter "Ankara" and a year filter 2020, the city list shows all cities found in
    // 2020, not just Ankara.
    const std::vector<ActiveFilter> others = activeFilters(column);
    return GridStatistics::distinctValues(m_columns.at(column),
                                          sourceRowCount(),
                                          others.empty() ? std::function<bool(int)>()
                                                         : std::function<bool(int)>([&](int row) {
                                                               return passes(row, others);
                                                           }),
                                          [&](int row) { return sourceValue(row, sourceCol); });
}

QVariant GridFilterModel::summaryValue(const GridSummary &summary) const
{
    const int conditionCol = summary.onlyWhere.isEmpty() ? -1 : sourceColumnOf(summary.onlyWhere);
    // An unknown condition field gives no result rather than a summary over all rows, which would
    // look like a valid figure.
    if (!summary.onlyWhere.isEmpty() && conditionCol < 0)
        return {};
    // The returned getters take source rows, while the summary runs over the shown rows; the
    // sourceRow() lambda passed below connects the two numberings.
    const auto valueOf = [this](int column) -> GridStatistics::ValueAt {
        return [this, column](int row) { return sourceValue(row, column); };
    };
    int sourceCol = -1;
    if (summary.kind == GridSummary::Kind::Sum) {
        // A sum reads the field it names directly, even if no grid column shows it, and otherwise
        // the field behind the named column. An unknown column travels as -1 through
        // sourceColumn() and ends in the empty result.
        sourceCol = summary.field.isEmpty() ? sourceColumn(columnIndex(summary.column))
                                            : sourceColumnOf(summary.field);
        if (sourceCol < 0)
            return {};
    }
    return GridStatistics::summary(
        summary.kind,
        rowCount(),
        [this](int row) { return sourceRow(row); },
        sourceCol < 0 ? GridStatistics::ValueAt() : valueOf(sourceCol),
        conditionCol < 0 ? GridStatistics::ValueAt() : valueOf(conditionCol));
}

int GridFilterModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    return m_rowMap.rowCount(m_source->rowCount());
}

int GridFilterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridFilterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const GridColumn &column = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        switch (column.kind) {
        case GridColumn::Kind::Button:
            return column.buttonText.isEmpty() ? column.displayCaption() : column.buttonText;
        case GridColumn::Kind::Icon:
        case GridColumn::Kind::CheckBox:
            // Icons and check boxes are delivered through DecorationRole and CheckStateRole; text
            // here would be drawn beside them.
            return {};
        default:
            return text(index.row(), index.column());
        }
    case Qt::EditRole: {
        const QVariant raw = rawValue(index.row(), index.column());
        // Editors work on text: a number is edited in the general form, without grouping.
        if (column.kind == GridColumn::Kind::Number) {
            const std::optional<double> n = GridFormat::toNumber(raw);
            return n ? Common::formatGeneral(*n) : QString();
        }
        return raw.isNull() ? QString() : raw.toString();
    }
    case Qt::DecorationRole:
        if (column.kind == GridColumn::Kind::Icon)
            return column.iconFor(rawValue(index.row(), index.column()).toString());
        return {};
    case Qt::CheckStateRole:
        if (column.kind == GridColumn::Kind::CheckBox)
            return rawValue(index.row(), index.column()).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return int(column.effectiveCellAlignment());
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        GridCellStyle style;
        const int row = sourceRow(index.row());
        // Both callbacks receive the source row, so styling does not depend on the current sort or
        // filter.
        if (m_cellStyle)
            style = m_cellStyle(row, index.column());
        // The row style applies only if the cell style sets neither colour. The two are not
        // merged: a cell style with just a foreground also suppresses the row's background.
        if (m_rowStyle && !style.background.isValid() && !style.foreground.isValid())
            style = m_rowStyle(row);
        const QColor &colour = role == Qt::BackgroundRole ? style.background : style.foreground;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case RawValueRole:
        return rawValue(index.row(), index.column());
    case TextRole:
        // DisplayRole is empty for check boxes, so this role gives their stored value as text.
        if (column.kind == GridColumn::Kind::CheckBox)
            return rawValue(index.row(), index.column()).toString();
        return text(index.row(), index.column());
    case SourceRowRole:
        return sourceRow(index.row());
    default:
        return {};
    }
}

bool GridFilterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_source)
        return false;
    const GridColumn &column = m_columns.at(index.column());
    const int sourceCol = sourceColumn(index.column());
    if (!column.editable || sourceCol < 0)
        return false;

    QVariant stored;
    if (column.kind == GridColumn::Kind::CheckBox && role == Qt::CheckStateRole) {
        // The check state arrives as an integer: Checked (2) is stored as 1, while Unchecked (0)
        // and PartiallyChecked (1) are stored as 0.
        stored = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role == Qt::EditRole && column.kind == GridColumn::Kind::Number) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            // Clearing a number stores an empty value, not zero, so the cell counts as blank
            // again.
            stored = QVariant();
        } else {
            // The one rule for typed numbers: the user's decimal separator or the point.
            const std::optional<double> n = Common::quantityFromText(text);
            if (!n) {
                // Nothing is stored; the window's logic gets the text to say why.
                Q_EMIT dataChanged(index, index);
                Q_EMIT valueEdited(sourceRow(index.row()), index.column(), value.toString());
                return false;
            }
            stored = *n;
        }
    } else if (role == Qt::EditRole && column.kind != GridColumn::Kind::CheckBox
               && column.kind != GridColumn::Kind::Button
               && column.kind != GridColumn::Kind::Icon) {
        stored = value.toString();
    } else {
        return false;
    }

    const int row = sourceRow(index.row());
    const bool stores = m_source->setData(m_source->index(row, sourceCol), stored, Qt::EditRole);
    // A refused write leaves the source silent, so the row is refreshed here. After an accepted
    // one, the source's own dataChanged is passed on by connectValueChanges().
    if (!stores)
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    // Sent whether or not the source took the value, and true is returned in both cases, so
    // listeners can handle edits that the source itself does not store. The row is a source row,
    // the column a grid column.
    Q_EMIT valueEdited(row, index.column(), stored);
    return true;
}

Qt::ItemFlags GridFilterModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const GridColumn &column = m_columns.at(index.column());
    // The same two conditions are checked in setData(), so a cell without a source field is not
    // offered for editing.
    if (!column.editable || sourceColumn(index.column()) < 0)
        return result;
    // Check boxes are toggled in place and get no ItemIsEditable, which would let a view open a
    // text editor on them.
    if (column.kind == GridColumn::Kind::CheckBox)
        return result | Qt::ItemIsUserCheckable;
    return GridColumn::showsText(column.kind) ? result | Qt::ItemIsEditable : result;
}

QVariant GridFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &column = m_columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.displayCaption();
    case Qt::ToolTipRole:
        return plainToolTip(column.displayCaption());
    case Qt::TextAlignmentRole: {
        // Only the horizontal part of the setting is used: right and top becomes right and
        // vertically centred. With no horizontal flag, the caption is aligned left.
        const Qt::Alignment horizontal = column.headerAlignment & Qt::AlignHorizontal_Mask;
        return int((horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

} // namespace Widgets
