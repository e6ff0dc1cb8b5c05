#pragma once

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QTableView>
#include <QTimer>

namespace Widgets {

class GridDelegate;
class GridFilterModel;

// The table part of a DataGrid: incremental search, hints on truncated cells, row buttons,
// the empty text. Everything it paints comes from the model and the delegate.
class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    GridFilterModel *gridModel() const;
    void setGridDelegate(GridDelegate *delegate);
    GridDelegate *gridDelegate() const { return m_delegate; }

    void setEmptyText(const QString &text);
    const QString &emptyText() const { return m_emptyText; }
    void setIncrementalSearch(bool on) { m_incrementalSearch = on; }
    bool incrementalSearch() const { return m_incrementalSearch; }
    const QString &searchText() const { return m_searchText; }
    void resetSearch();
    void setHints(bool on) { m_hints = on; }
    void setEnterMovesToNextCell(bool on) { m_enterMovesToNextCell = on; }
    void moveToNextCell();

    // The button a key or the accessibility layer presses on the focused row: the focused cell's
    // when it is a button, else the row's only button column; invalid when there is none.
    QModelIndex buttonForKeys() const;
    // As a click on the button of the cell.
    void pressButton(const QModelIndex &index);

    // True when the cell's text does not fit its cell (the hint then shows it whole).
    bool isTruncated(const QModelIndex &index) const;
    // The height a row needs for its cells and its grid line.
    int contentHeightOfRow(int row) const;
    QStyleOptionViewItem itemOption() const;
    void refreshGeometries() { updateGeometries(); }
    void layoutPendingItems() { executeDelayedItemsLayout(); }
    // Rows resized without the row header's signals: what the table view would do after them.
    void rowsResized();

Q_SIGNALS:
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    void buttonClicked(const QModelIndex &index);
    void searchTextChanged(const QString &text);
    void viewportChanged(); // scrolled, resized or laid out anew

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool searchKey(QKeyEvent *event);
    bool pressButtonKey(QKeyEvent *event);
    bool searchFor(const QString &text, int fromRow);
    int searchColumn() const;
    void updateSearchHighlight();
    void paintGridLines(const QRect &dirty);

    GridDelegate *m_delegate = nullptr;
    QString m_emptyText;
    bool m_incrementalSearch = true;
    bool m_hints = true;
    bool m_enterMovesToNextCell = false;
    QString m_searchText;
    QTimer m_searchPause;
    bool m_searching = false;
    QPersistentModelIndex m_pressedButton;
};

} // namespace Widgets
