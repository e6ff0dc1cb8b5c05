#pragma once

#include <QHeaderView>

#include <functional>

namespace Widgets {

// The grid's column header: captions, the sort mark and a filter button on each column that
// has values. The button shows whether the column's filter is on. A caption wider than its
// column wraps at a blank onto a second line, and the header grows to two lines while any
// caption needs it; only what two lines cannot hold is cut short.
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

    QRect filterButtonRect(int logicalIndex) const; // header coordinates; empty when none
    // The caption's lines as the section shows them now.
    QStringList captionLines(int logicalIndex) const;
    // The narrowest section that shows the caption whole on two lines at most: its longest word
    // with the margins, the filter button and the sort mark.
    int captionFloor(int logicalIndex) const;

    QSize sizeHint() const override;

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
    // The room the caption has in a section of that width.
    int labelWidth(int logicalIndex, int sectionWidth) const;
    QStringList wrap(const QString &caption, int width) const;
    bool needsTwoLines() const;
    void updateLines();
    QRect buttonRectIn(const QRect &section) const;
    int buttonAt(const QPoint &pos) const;

    bool m_filterButtons = true;
    std::function<bool(int)> m_hasButton;
    std::function<bool(int)> m_isFiltered;
    int m_hoverButton = -1;
    bool m_twoLines = false;
    bool m_swallowRelease = false;
};

} // namespace Widgets
