#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace Widgets {

// A strip that scrolls one item of simple HTML from right to left, over and over: the text
// comes in at the right edge, leaves at the left and starts again. The text is laid out once
// into a picture; each step shifts what is on screen by a pixel and paints only the column that
// comes in, so a running strip costs next to nothing.
class Marquee : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto DefaultStepInterval = std::chrono::milliseconds{25};

    explicit Marquee(QWidget *parent = nullptr);

    // Until an item is set the strip is empty and does not run.
    bool hasItem() const { return m_hasItem; }
    const QString &text() const { return m_text; }
    // Sets the item's text (HTML) and starts it again from the right edge, even when equal:
    // callers that must not restart it compare first.
    void setText(const QString &html);

    // Pixels the text has moved since it last came in at the right edge.
    int offset() const { return m_offset; }
    // Width of the laid-out text.
    int textWidth() const;
    bool isRunning() const { return m_timer.isActive(); }
    void setStepInterval(std::chrono::milliseconds interval);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // One step to the left (the strip's timer calls it).
    void advance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layOut();
    void updateTimer();
    int textLeft() const;

    QString m_text;
    bool m_hasItem = false;
    QPixmap m_rendered;
    int m_offset = 0;
    QTimer m_timer;
};

} // namespace Widgets
