#pragma once

#include <QHeaderView>

#include <functional>

namespace Widgets {

// The grid's column header: captions, the sort mark and a filter button on each column that
// has values. The button shows whether the column's filter is on.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    void setFilterButtons(bool on);
    bool filterButtons() const { return m_filterButtons; }
    // Which columns get a button and which buttons show an active filter.
    void setButtonQuery(std::function<bool(int logicalIndex)> hasButton,
                        std::function<bool(int logicalIndex)> isFiltered);

    QRect filterButtonRect(int logicalIndex) const;   // header coordinates; empty when none

Q_SIGNALS:
    void filterButtonClicked(int logicalIndex);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool hasButton(int logicalIndex) const;
    QRect buttonRectIn(const QRect &section) const;
    int buttonAt(const QPoint &pos) const;

    bool m_filterButtons = true;
    std::function<bool(int)> m_hasButton;
    std::function<bool(int)> m_isFiltered;
    int m_hoverButton = -1;
    bool m_swallowRelease = false;
};

} // namespace Widgets
