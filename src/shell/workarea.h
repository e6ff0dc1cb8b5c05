#pragma once

#include <QPixmap>
#include <QWidget>

namespace Shell {

// The main window's work area: the background picture, the advertisement column at the right
// edge and, on top of both, the embedded window that is open.
class WorkArea : public QWidget
{
    Q_OBJECT
public:
    explicit WorkArea(QWidget *parent = nullptr);

    // Drawn proportionally stretched into the room left of the advertisement column.
    void setPicture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    QWidget *advertisementColumn() const { return m_advertisementColumn; }
    // A line in the middle of the room, over the picture, while no window is open there; empty
    // for none.
    void setHint(const QString &text);
    const QString &hint() const { return m_hint; }

Q_SIGNALS:
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_picture;
    QString m_hint;
    QWidget *m_advertisementColumn = nullptr;
};

} // namespace Shell
