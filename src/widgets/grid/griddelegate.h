#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>

#include "gridtextlayouts.h"

namespace Widgets {

// Paints every cell kind of the grid (icons, buttons and check boxes included) without a
// widget per cell, and provides the editors of the editable kinds.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(QObject *parent = nullptr);

    // The expanded master row draws its cells in the top part; the detail grid covers the rest.
    void setDetailSpace(int row, int height);
    int detailSpace(int row) const { return row == m_detailRow ? m_detailHeight : 0; }

    void setPressedButton(const QModelIndex &index) { m_pressedButton = index; }
    // Marks the typed prefix of the incremental search in the current cell.
    void setSearchHighlight(const QModelIndex &index, int length);

    // The cell's content area (the cell less the detail space).
    QRect contentRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    static QRect buttonRect(const QRect &cell, const QFontMetrics &metrics);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

Q_SIGNALS:
    // Enter pressed in a one-line editor, after its value was posted.
    void editorReturnPressed();

protected:
    bool editorEvent(QEvent *event,
                     QAbstractItemModel *model,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void paintIcon(QPainter *painter, const QStyleOptionViewItem &option) const;
    void paintButton(QPainter *painter,
                     const QStyleOptionViewItem &option,
                     const QModelIndex &index) const;
    void paintCheckBox(QPainter *painter,
                       const QStyleOptionViewItem &option,
                       const QModelIndex &index) const;
    void paintSearchHighlight(QPainter *painter, const QStyleOptionViewItem &option) const;
    QPixmap buttonPicture(const QStyleOptionViewItem &option,
                          QSize size,
                          QStyle::State state,
                          qreal ratio) const;
    bool paintPlainText(QPainter *painter, const QStyleOptionViewItem &option) const;
    static bool isShort(const QString &text, const QStyleOptionViewItem &option, int width);
    static Qt::Alignment cellAlignment(const QStyleOptionViewItem &option, const QModelIndex &index);

    int m_detailRow = -1;
    int m_detailHeight = 0;
    QPersistentModelIndex m_pressedButton;
    QPersistentModelIndex m_searchIndex;
    int m_searchLength = 0;
    mutable GridTextLayouts m_layouts;

    struct ButtonPicture
    {
        QString text;
        QSize size;
        QStyle::State state;
        qint64 palette;
        const QStyle *style;
        qreal ratio;
        QFont font;
        QPixmap pixmap;
    };
    static constexpr qsizetype MaxButtonPictures = 16;
    mutable QList<ButtonPicture> m_buttonPictures;
};

} // namespace Widgets
