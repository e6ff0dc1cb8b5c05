/*
 * Shows a GridView to Qt's accessibility layer as a table whose cells and headers are made on
 * demand. gridFactory answers for the view with a GridTableAccessible; its child and cellAt go
 * through item(), which builds a GridCellAccessible, registers it and keeps its id in m_items.
 * Cells hold no copy of the data: they read text, state and position from the view and model at
 * each call, and reach their table again through the view. A model change or the end of the table
 * deletes the registered cells. installGridAccessibility has to run before a grid's interface is
 * first asked for, since Qt keeps the one it made.
 */
#include "gridaccessible.h"

#include "gridcolumn.h"
#include "gridfiltermodel.h"
#include "gridview.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

class GridTableAccessible;

// One cell, or one header of the table, as the accessibility layer sees it.
class GridCellAccessible : public QAccessibleInterface,
                           public QAccessibleTableCellInterface,
                           public QAccessibleActionInterface
{
public:
    enum class Kind { Cell, ColumnHeader, RowHeader };

    // A column header comes with row -1 and a row header with column -1. Only a real cell gets a
    // model index.
    GridCellAccessible(GridView *view, Kind kind, int row, int column)
        : m_view(view)
        , m_kind(kind)
        , m_row(row)
        , m_column(column)
    {
        if (kind == Kind::Cell && view->model())
            m_index = view->model()->index(row, column);
    }

    bool isValid() const override
    {
        // A header lives as long as the view and its model. A cell also needs its index, which
        // turns invalid when its row is removed.
        return m_view && m_view->model() && (m_kind != Kind::Cell || m_index.isValid());
    }
    // No QObject stands behind a cell, so Qt cannot look it up by object; the id from
    // registerAccessibleInterface in item() takes that part.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        // The parent is the view's own interface. Qt keeps one for each object, so indexOfChild
        // can compare plain pointers.
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        const QAbstractItemModel *model = m_view->model();
        switch (m_kind) {
        case Kind::ColumnHeader:
            return t == QAccessible::Name
                       ? model->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString()
                       : QString();
        case Kind::RowHeader:
            // Rows are counted from 1 for the listener: row 0 is read as "1".
            return t == QAccessible::Name ? QString::number(m_row + 1) : QString();
        case Kind::Cell:
            break;
        }
        switch (t) {
        case QAccessible::Name:
            // A check box shows no text: it is read by its column ("Onay?") and its state.
            if (isCheckBox())
                return model->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
            return m_index.data(Qt::DisplayRole).toString();
        // The column's caption tells the listener what a bare cell text such as "12.50" belongs
        // to.
        case QAccessible::Description:
            return model->headerData(m_column, Qt::Horizontal, Qt::DisplayRole).toString();
        case QAccessible::Value:
            // A button has no value of its own; its display text is already given as the name.
            return isButton() ? QString() : m_index.data(Qt::DisplayRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        QRect local;
        // The rectangle is first found in the coordinates of one widget, and mapToGlobal must be
        // called on that same widget. Cells lie in the viewport; the header cases below switch to
        // the header.
        QWidget *on = m_view->viewport();
        switch (m_kind) {
        case Kind::Cell:
            local = m_view->visualRect(m_index);
            break;
        case Kind::ColumnHeader:
            on = m_view->horizontalHeader();
            local = QRect(on->isRightToLeft()
                              ? 0
                              : m_view->horizontalHeader()->sectionViewportPosition(m_column),
                          0,
                          m_view->horizontalHeader()->sectionSize(m_column),
                          on->height());
            break;
        case Kind::RowHeader:
            on = m_view->verticalHeader();
            local = QRect(0,
                          m_view->verticalHeader()->sectionViewportPosition(m_row),
                          on->width(),
                          m_view->verticalHeader()->sectionSize(m_row));
            break;
        }
        // A hidden row or column gives an empty rectangle. It is returned as a null one instead of
        // being moved to some point of the screen.
        return local.isValid() ? QRect(on->mapToGlobal(local.topLeft()), local.size()) : QRect();
    }

    QAccessible::Role role() const override
    {
        switch (m_kind) {
        case Kind::ColumnHeader:
            return QAccessible::ColumnHeader;
        case Kind::RowHeader:
            return QAccessible::RowHeader;
        case Kind::Cell:
            break;
        }
        if (isButton())
            return QAccessible::Button;
        if (isCheckBox())
            return QAccessible::CheckBox;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        // Headers report nothing but whether they are still valid, and so does a cell whose row is
        // gone. The code below can therefore rely on a valid index.
        if (!isValid() || m_kind != Kind::Cell) {
            state.invisible = !isValid();
            return state;
        }
        const QRect visible = m_view->viewport()->rect();
        const QRect cell = m_view->visualRect(m_index);
        // A cell scrolled out of the viewport still exists for the layer, but counts as both
        // invisible and offscreen.
        state.invisible = !cell.isValid() || !visible.intersects(cell);
        state.offscreen = state.invisible;
        state.focusable = true;
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        state.selectable = true;
        state.selected = isSelected();
        // A check box is reported as checkable instead of editable, since there is no text to type
        // into it.
        state.editable = (m_index.flags() & Qt::ItemIsEditable) && !isCheckBox();
        if (isCheckBox()) {
            state.checkable = true;
            // Only Qt::Checked counts; a partly checked value is reported as not checked.
            state.checked = m_index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return state;
    }

    // The caller turns the void pointer straight into the type it asked for. Each of the three
    // bases sits at its own place in the object, so the static_cast is needed to hand out the
    // right address.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // --- table cell ---
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    bool isSelected() const override
    {
        // The selection model may be missing, and headers are never reported as selected.
        return isValid() && m_kind == Kind::Cell && m_view->selectionModel()
               && m_view->selectionModel()->isSelected(m_index);
    }
    QAccessibleInterface *table() const override { return parent(); }

    // --- actions ---
    QStringList actionNames() const override
    {
        if (!isValid() || m_kind != Kind::Cell)
            return {};
        // The press action is listed first for a button cell; other cells can only take the focus.
        if (isButton())
            return {pressAction(), setFocusAction()};
        return {setFocusAction()};
    }
    void doAction(const QString &name) override
    {
        if (!isValid() || m_kind != Kind::Cell)
            return;
        // The kind is checked again here, so a press asked of a cell that is not a button does
        // nothing.
        if (name == pressAction() && isButton())
            m_view->pressButton(m_index);
        else if (name == setFocusAction())
            m_view->setCurrentIndex(m_index);
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        if (name == pressAction() && isButton())
            return {u"Space"_s};
        return {};
    }

    // Still the cell it was made for: rows inserted or removed move a persistent index.
    bool isAt(int row, int column) const
    {
        // A cell made for row 5 points to row 6 once a row is inserted above it, so it may no
        // longer answer for row 5. Headers carry plain numbers that do not move, hence they always
        // match.
        return m_kind != Kind::Cell || (m_index.row() == row && m_index.column() == column);
    }

private:
    // Null when the view is gone or has no grid model, and for a row header, whose column is -1.
    // isButton and isCheckBox are then false.
    const GridColumn *gridColumn() const
    {
        const auto *grid = m_view ? m_view->gridModel() : nullptr;
        return grid && m_column >= 0 && m_column < grid->columnCount() ? &grid->column(m_column)
                                                                       : nullptr;
    }
    // Goes by the column alone, so the header above a button column answers true as well. That is
    // why role() and text() deal with headers before they ask.
    bool isButton() const
    {
        const GridColumn *column = gridColumn();
        return column && column->kind == GridColumn::Kind::Button;
    }
    bool isCheckBox() const
    {
        const GridColumn *column = gridColumn();
        return column && column->kind == GridColumn::Kind::CheckBox;
    }

    // The layer may hold a cell longer than the view lives; the pointer then turns null and
    // isValid() fails.
    QPointer<GridView> m_view;
    Kind m_kind;
    // Row and column stay as they were given at construction. Only m_index follows the model, and
    // isAt() compares it with the place asked for.
    int m_row;
    int m_column;
    QPersistentModelIndex m_index;
};

// The grid as a table. Its children are numbered as the table view numbers them in its focus
// events: the header row first, then each row led by its row header when that is shown.
class GridTableAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridTableAccessible(GridView *view)
        : QAccessibleWidget(view, QAccessible::Table)
    {}
    // The cells are registered with Qt and not owned through m_items, so they have to be deleted
    // by id before the map goes.
    ~GridTableAccessible() override { forgetCells(); }

    GridView *view() const { return static_cast<GridView *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override
    {
        if (!view()->model())
            return 0;
        // The corner where both headers meet is counted too: 10 rows and 4 columns with both
        // headers give 11 * 5 = 55.
        return (rowCount() + columnHeaderRows()) * (columnCount() + rowHeaderColumns());
    }
    QAccessibleInterface *child(int index) const override
    {
        const int width = columnCount() + rowHeaderColumns();
        if (index < 0 || width == 0 || index >= childCount())
            return nullptr;
        // With 4 columns and both headers the width is 5. Index 0 is the corner and gives null, 1
        // is the header of column 0, 5 is the header of row 0, and 6 is cell (0, 0), as 6 / 5 - 1
        // = 0 and 6 % 5 - 1 = 0.
        const int row = index / width - columnHeaderRows();
        const int column = index % width - rowHeaderColumns();
        if (row < 0)
            return column < 0 ? nullptr : item(GridCellAccessible::Kind::ColumnHeader, -1, column);
        if (column < 0)
            return item(GridCellAccessible::Kind::RowHeader, row, -1);
        return cellAt(row, column);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const QAccessibleTableCellInterface *cell
            = child ? const_cast<QAccessibleInterface *>(child)->tableCellInterface() : nullptr;
        // The parent test turns away the cells of another grid, whose row and column would
        // otherwise give a believable index here.
        if (!cell || child->parent() != this)
            return -1;
        const int row = child->role() == QAccessible::ColumnHeader ? -1 : cell->rowIndex();
        const int column = child->role() == QAccessible::RowHeader ? -1 : cell->columnIndex();
        // The reverse of child(), and the two must change together: cell (0, 0) with 4 columns and
        // both headers gives (0 + 1) * 5 + 0 + 1 = 6.
        return (row + columnHeaderRows()) * (columnCount() + rowHeaderColumns()) + column
               + rowHeaderColumns();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The layer asks in screen coordinates, while indexAt expects those of the viewport. A
        // point on no cell is left to the widget's own children.
        const QPoint point = view()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = view()->indexAt(point);
        return index.isValid() ? cellAt(index.row(), index.column())
                               : QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = view()->currentIndex();
        return current.isValid() ? cellAt(current.row(), current.column()) : nullptr;
    }

    // --- table ---
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        return item(GridCellAccessible::Kind::Cell, row, column);
    }
    int columnCount() const override
    {
        return view()->model() ? view()->model()->columnCount() : 0;
    }
    int rowCount() const override { return view()->model() ? view()->model()->rowCount() : 0; }
    int selectedCellCount() const override { return int(selectedIndexes().size()); }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QString columnDescription(int column) const override
    {
        return view()->model() ? view()->model()->headerData(column, Qt::Horizontal).toString()
                               : QString();
    }
    QString rowDescription(int) const override { return {}; }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (const QModelIndex &index : selectedIndexes())
            cells << cellAt(index.row(), index.column());
        return cells;
    }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        if (const QItemSelectionModel *selection = view()->selectionModel()) {
            // Lists only columns selected over all their rows, so a few selected cells do not make
            // their column count as selected. selectedRows works the same way for rows.
            for (const QModelIndex &index : selection->selectedColumns())
                columns << index.column();
        }
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (const QItemSelectionModel *selection = view()->selectionModel()) {
            for (const QModelIndex &index : selection->selectedRows())
                rows << index.row();
        }
        return rows;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        // Goes through the view, so its selection mode still applies; true says that the row
        // exists and the request was passed on.
        view()->selectRow(row);
        return true;
    }
    // False tells the layer that the request was not carried out; of these four calls only
    // selectRow is supported.
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The kind of change is not looked at. The cache is keyed by row and column, so an insertion
    // or removal could leave many keys pointing at the wrong cell; dropping all is simple, and
    // item() makes them again.
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

private:
    // This and rowHeaderColumns shift the numbering in childCount, child and indexOfChild. Hiding
    // or showing a header therefore renumbers all children.
    int columnHeaderRows() const { return view()->horizontalHeader()->isHidden() ? 0 : 1; }
    int rowHeaderColumns() const { return view()->verticalHeader()->isHidden() ? 0 : 1; }
    QModelIndexList selectedIndexes() const
    {
        return view()->selectionModel() ? view()->selectionModel()->selectedIndexes()
                                        : QModelIndexList();
    }

    // Kept, so that the layer gets the same object for a cell until the rows change.
    QAccessibleInterface *item(GridCellAccessible::Kind kind, int row, int column) const
    {
        const Key key{int(kind), row, column};
        if (const auto known = m_items.constFind(key); known != m_items.cend()) {
            // The map holds only ids that item() registered itself, which is what allows the
            // static_cast. The lookup gives null when Qt has already dropped the interface.
            auto *existing = static_cast<GridCellAccessible *>(
                QAccessible::accessibleInterface(*known));
            if (existing && existing->isValid() && existing->isAt(row, column))
                return existing;
            // A cell that is invalid or has moved is deleted before a new one takes its key. The
            // id is read through the iterator, so this has to come before the remove below.
            if (existing)
                QAccessible::deleteAccessibleInterface(*known);
            m_items.remove(key);
        }
        auto *made = new GridCellAccessible(view(), kind, row, column);
        // Registering hands the object to Qt's cache, so it must later be deleted by its id and
        // not with delete.
        m_items.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    void forgetCells()
    {
        for (const QAccessible::Id id : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(id);
        m_items.clear();
    }

    // Equality and hash must cover the same three fields, or QHash would miss cells it holds.
    struct Key
    {
        int kind;
        int row;
        int column;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.kind, key.row, key.column);
        }
    };
    // Mutable because the layer asks through const methods such as child() and cellAt(), which
    // fill the cache.
    mutable QHash<Key, QAccessible::Id> m_items;
};

// Defined down here because it needs the complete GridTableAccessible. The dynamic_cast also
// covers a view that is gone, where parent() is null.
QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    auto *table = dynamic_cast<GridTableAccessible *>(parent());
    if (!table || m_kind != Kind::Cell || table->view()->horizontalHeader()->isHidden())
        return {};
    // The header row comes first, so a header's child index is its column plus one for a shown row
    // header: column 2 becomes child 3. This holds only while the header row is shown, which is
    // checked above.
    return {table->child(m_column + (table->view()->verticalHeader()->isHidden() ? 0 : 1))};
}

QAccessibleInterface *gridFactory(const QString &className, QObject *object)
{
    // Qt tries the class names from the object's own class up through its bases, so subclasses of
    // GridView arrive here too. Null lets Qt go on to other factories and base classes.
    if (className == QLatin1StringView(GridView::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new GridTableAccessible(static_cast<GridView *>(object));
    return nullptr;
}

} // namespace

void installGridAccessibility()
{
    // The local static runs the lambda on the first call only; later calls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace Widgets
