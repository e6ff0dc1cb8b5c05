#pragma once

#include "gridcolumn.h"
#include "gridfilter.h"
#include "gridfiltermodel.h"

#include <QFrame>

class QListView;

namespace Widgets {

// The list that drops down from a column's filter button: "(All)", "(Custom...)",
// "(Blanks)", "(NonBlanks)" in their Turkish texts, then the column's values. A click picks.
class GridFilterPopup : public QFrame
{
    Q_OBJECT
public:
    enum class Choice { All, Custom, Blanks, NonBlanks, Value };

    GridFilterPopup(const GridColumn &column,
                    const QList<GridFilterModel::DistinctValue> &values,
                    const GridFilter &current,
                    QWidget *parent = nullptr);

    QStringList texts() const; // the entries as shown, top to bottom
    int count() const;
    void choose(int entry); // as a click on the entry
    QListView *list() const { return m_list; }

Q_SIGNALS:
    void chosen(Widgets::GridFilterPopup::Choice choice, const QVariant &value);

private:
    QListView *m_list;
};

} // namespace Widgets
