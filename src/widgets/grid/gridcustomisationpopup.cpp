/*
 * Builds a popup list with a check box entry for each grid column on offer and reports ticks
 * through columnToggled. The constructor fills the list first and connects its signals afterwards,
 * so filling it reports nothing. A click flips the entry's check state, the list answers with
 * itemChanged, and that one handler emits the signal; setTicked goes the same way. The popup
 * changes no column itself and leaves that to whoever receives the signal.
 */
#include "gridcustomisationpopup.h"

#include "gridfiltermodel.h"
#include "gridtexts.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

constexpr int ColumnRole = Qt::UserRole + 1;
constexpr int VisibleEntries = 18;

} // namespace

GridCustomisationPopup::GridCustomisationPopup(const GridFilterModel &model,
                                               const QList<bool> &shown,
                                               QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_list(new QListWidget(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto *title = new QLabel(GridTexts::text(u"Columns"_s), this);
    title->setContentsMargins(6, 3, 6, 3);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(m_list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setAccessibleName(title->text()); // item views take no name from a label

    int width = title->sizeHint().width();
    for (int c = 0; c < model.columnCount(); ++c) {
        const GridColumn &column = model.column(c);
        if (column.neverOffered)
            continue;
        auto *item = new QListWidgetItem(column.displayCaption(), m_list);
        // Skipped columns make list rows and column numbers differ: with column 1 left out, row 1
        // is column 2. The signal therefore reads the column from here.
        item->setData(ColumnRole, c);
        item->setFlags(Qt::ItemIsEnabled); // toggled by the click below, box or text
        // value() gives false past the end of a short list, so such columns start unticked.
        item->setCheckState(shown.value(c) ? Qt::Checked : Qt::Unchecked);
        width = qMax(width, m_list->fontMetrics().horizontalAdvance(item->text()) + 48);
    }
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        Q_EMIT columnToggled(item->data(ColumnRole).toInt(), item->checkState() == Qt::Checked);
    });
    // A click anywhere on the entry toggles it, not only on its box.
    connect(m_list, &QListWidget::itemClicked, this, [](QListWidgetItem *item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    // Beyond 18 entries the list scrolls: 25 columns still get the height of 18 rows. An empty
    // list has a row size hint of -1, and the font height takes over.
    const int rows = qMin(m_list->count(), VisibleEntries);
    const int rowHeight = qMax(m_list->sizeHintForRow(0), m_list->fontMetrics().height() + 4);
    resize(width, title->sizeHint().height() + rows * rowHeight + 6);
}

QStringList GridCustomisationPopup::captions() const
{
    QStringList result;
    for (int i = 0; i < m_list->count(); ++i)
        result.append(m_list->item(i)->text());
    return result;
}

bool GridCustomisationPopup::isTicked(const QString &caption) const
{
    // When captions repeat, the first entry in column order answers; an unknown caption reads as
    // unticked.
    const QList<QListWidgetItem *> items = m_list->findItems(caption, Qt::MatchExactly);
    return !items.isEmpty() && items.first()->checkState() == Qt::Checked;
}

void GridCustomisationPopup::setTicked(const QString &caption, bool ticked)
{
    const QList<QListWidgetItem *> items = m_list->findItems(caption, Qt::MatchExactly);
    if (!items.isEmpty())
        items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace Widgets
