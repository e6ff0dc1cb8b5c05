#pragma once

#include <QHeaderView>

namespace Widgets {

// The narrow column at the left of the rows: marks the focused row and, on a master grid,
// carries the button that expands a row to its detail rows.
class GridRowIndicator : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridRowIndicator(QWidget *parent = nullptr);

    void setCurrentRow(int row);
    void setExpandable(bool on);
    bool isExpandable() const { return m_expandable; }
    void setExpandedRow(int row, int contentHeight);

    QSize sizeHint() const override;

Q_SIGNALS:
    void expandClicked(int row);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QRect expandBox(const QRect &section, int logicalIndex) const;

    int m_currentRow = -1;
    bool m_expandable = false;
    int m_expandedRow = -1;
    int m_expandedContentHeight = 0;
};

} // namespace Widgets
