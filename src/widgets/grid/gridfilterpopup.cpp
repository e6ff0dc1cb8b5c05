/*
 * Drops a column's filter list down and reports the entry picked. The constructor wraps the given
 * values in a flat list model whose first four rows are fixed commands, marks the row that matches
 * the current filter and sizes the frame to its entries. Clicks, key activation and direct calls
 * all meet in choose(), which turns a row number into a Choice plus the raw value, closes the
 * popup and then emits chosen(). The popup reads the current filter but does not change it.
 */
#include "gridfilterpopup.h"

#include "gridformat.h"
#include "gridtexts.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QListView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

// Rows 0 to 3 are the fixed entries, so value i sits in row 4 + i. The order of m_specials, the
// cases in choose() and the numbers given to currentEntry all depend on this layout and must
// change together.
constexpr int SpecialEntries = 4;
constexpr int VisibleEntries = 16;
constexpr int MinimumWidth = 160;
constexpr int MaximumWidth = 420;

// The entries of the list, without an item object per value (a column may hold 200,000).
class FilterEntries : public QAbstractListModel
{
public:
    FilterEntries(const GridColumn &column,
                  const QList<GridFilterModel::DistinctValue> &values,
                  QObject *parent)
        : QAbstractListModel(parent)
        , m_column(column)
        , m_values(values)
    {
        m_specials = {GridTexts::text(u"(All)"_s),
                      GridTexts::text(u"(Custom...)"_s),
                      GridTexts::text(u"(Blanks)"_s),
                      GridTexts::text(u"(NonBlanks)"_s)};
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(SpecialEntries + m_values.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        const bool special = row < SpecialEntries;
        switch (role) {
        case Qt::DisplayRole:
            return special ? m_specials.at(row) : m_values.at(row - SpecialEntries).text;
        case Qt::DecorationRole:
            if (!special && m_column.kind == GridColumn::Kind::Icon)
                return m_column.iconFor(m_values.at(row - SpecialEntries).raw.toString());
            return {};
        default:
            return {};
        }
    }

    // Gives an invalid QVariant for the four fixed rows, so chosen() carries no value with them.
    QVariant raw(int row) const
    {
        return row >= SpecialEntries ? m_values.at(row - SpecialEntries).raw : QVariant();
    }

private:
    GridColumn m_column;
    QList<GridFilterModel::DistinctValue> m_values;
    QStringList m_specials;
};

} // namespace

GridFilterPopup::GridFilterPopup(const GridColumn &column,
                                 const QList<GridFilterModel::DistinctValue> &values,
                                 const GridFilter &current,
                                 QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_list(new QListView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);

    // Parented to the popup because a view does not own its model; both go when the popup is
    // deleted.
    auto *entries = new FilterEntries(column, values, this);
    m_list->setModel(entries);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setIconSize(QSize(16, 16));
    m_list->setAccessibleName(GridTexts::text(u"Filter"_s) + u": "_s + column.displayCaption());

    // Mark the entry that stands for the column's present filter.
    int currentEntry = 0;
    if (current.conditions.size() == 1) {
        const FilterCondition &c = current.conditions.first();
        if (c.op == FilterOperator::Blank)
            currentEntry = 2;
        else if (c.op == FilterOperator::NotBlank)
            currentEntry = 3;
        else if (c.op == FilterOperator::Equals && !c.values.isEmpty()) {
            currentEntry = 1;
            // Compares display texts, since those are what the list shows. With the texts Ankara
            // and Bursa, a filter on Bursa matches at i = 1 and marks row 5; a value that is not
            // listed leaves (Custom...) marked.
            const QString wanted = GridFormat::display(column, c.values.first());
            for (int i = 0; i < values.size(); ++i) {
                if (values.at(i).text == wanted) {
                    currentEntry = SpecialEntries + i;
                    break;
                }
            }
        } else {
            currentEntry = 1;
        }
    } else if (!current.isEmpty()) {
        // Several conditions have no entry of their own and count as custom; an empty filter keeps
        // row 0, (All).
        currentEntry = 1;
    }
    m_list->setCurrentIndex(entries->index(currentEntry));

    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        choose(index.row());
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex &index) {
        choose(index.row());
    });
    connect(m_list, &QListView::entered, this, [this](const QModelIndex &index) {
        m_list->setCurrentIndex(index);
    });

    // As wide as the longest entry among the first ones, as tall as its entries allow.
    const QFontMetrics metrics(m_list->font());
    int width = MinimumWidth;
    // Measuring stops after 200 rows, which bounds the cost of opening; a longer text further down
    // does not widen the popup.
    const int sample = qMin(entries->rowCount(), 200);
    for (int i = 0; i < sample; ++i)
        width = qMax(width,
                     metrics.horizontalAdvance(
                         entries->data(entries->index(i), Qt::DisplayRole).toString())
                         + 48);
    const int rowHeight = qMax(metrics.height() + 4, 18);
    // Four fixed entries and three values make 7 rows; at a row height of 20 the popup is 7 * 20 +
    // 6 = 146 pixels tall. Beyond 16 rows the list scrolls.
    const int shown = qMin(entries->rowCount(), VisibleEntries);
    resize(qMin(width, MaximumWidth), shown * rowHeight + 6);
    m_list->setFocus();
}

QStringList GridFilterPopup::texts() const
{
    QStringList result;
    const QAbstractItemModel *model = m_list->model();
    for (int i = 0; i < model->rowCount(); ++i)
        result.append(model->index(i, 0).data().toString());
    return result;
}

int GridFilterPopup::count() const
{
    return m_list->model()->rowCount();
}

void GridFilterPopup::choose(int entry)
{
    const auto *entries = static_cast<const FilterEntries *>(m_list->model());
    if (entry < 0 || entry >= entries->rowCount())
        return;
    Choice choice = Choice::Value;
    switch (entry) {
    case 0:
        choice = Choice::All;
        break;
    case 1:
        choice = Choice::Custom;
        break;
    case 2:
        choice = Choice::Blanks;
        break;
    case 3:
        choice = Choice::NonBlanks;
        break;
    default:
        break;
    }
    const QVariant raw = entries->raw(entry);
    // The raw value is copied before this. WA_DeleteOnClose makes close() hide the popup and leave
    // its deletion to the event loop, so the signal can still be emitted, and its receivers run
    // with the popup already off the screen.
    close();
    Q_EMIT chosen(choice, raw);
}

} // namespace Widgets
