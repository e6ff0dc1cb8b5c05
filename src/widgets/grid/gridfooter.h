#pragma once

#include "gridsummary.h"

#include <QList>
#include <QVariant>
#include <QWidget>

class QTableView;

namespace Widgets {

class GridFilterModel;

// The summary line under a grid: each summary in the cell of its column, following the
// columns as they move, resize and scroll. Values are worked out when first shown after a
// change of the rows or the filter.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    GridFooter(QTableView *view, GridFilterModel *model, QWidget *parent = nullptr);

    void setSummaries(const QList<GridSummary> &summaries);
    const QList<GridSummary> &summaries() const { return m_summaries; }
    QVariant value(int summary) const;
    QString text(int summary) const;
    void invalidate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void compute() const;

    QTableView *m_view;
    GridFilterModel *m_model;
    QList<GridSummary> m_summaries;
    mutable QList<QVariant> m_values;
    mutable bool m_dirty = true;
};

} // namespace Widgets
