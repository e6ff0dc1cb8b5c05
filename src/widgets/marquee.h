#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>

class QTextDocument;

namespace Widgets {

// A strip that scrolls one item of simple HTML from right to left, over and over: the text
// comes in at the right edge, leaves at the left and starts again. Each step shifts what is on
// screen by a pixel and paints only the column that comes in, so a running strip costs next to
// nothing.
//
// The text comes from the database, so it is taken as text with styling only: bold, italic,
// underline, colours and font size are kept; pictures, style sheets, links and anything else
// that would load a resource are dropped before layout, and nothing is ever loaded. What is
// drawn is bounded (MaxDrawnCharacters, a character at most MaxFontScale times the strip's
// font, one line), and only the visible part is ever painted: the one picture kept is a slice
// of the strip's own size.
class Marquee : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto DefaultStepInterval = std::chrono::milliseconds{25};
    // Characters of the text that are laid out; the rest is cut (at 40 pixels a second this
    // is several minutes of scrolling).
    static constexpr int MaxDrawnCharacters = 2000;
    // HTML read from the text: room for MaxDrawnCharacters with their markup.
    static constexpr qsizetype MaxHtmlLength = 64 * 1024;
    // Largest character size, as a multiple of the strip's font.
    static constexpr qreal MaxFontScale = 2.0;

    explicit Marquee(QWidget *parent = nullptr);
    ~Marquee() override;

    // Until an item is set the strip is empty and does not run.
    bool hasItem() const { return m_hasItem; }
    const QString &text() const { return m_text; }
    // Sets the item's text (HTML) and starts it again from the right edge, even when equal:
    // callers that must not restart it compare first.
    void setText(const QString &html);

    // Pixels the text has moved since it last came in at the right edge.
    int offset() const { return m_offset; }
    // Width of the laid-out text.
    int textWidth() const { return m_textWidth; }
    bool isRunning() const { return m_timer.isActive(); }
    void setStepInterval(std::chrono::milliseconds interval);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    // One step to the left (the strip's timer calls it).
    void advance();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    void renderSlice(int from);
    void updateTimer();
    int textLeft() const;
    int maxLineHeight() const;

    QString m_text;
    bool m_hasItem = false;
    std::unique_ptr<QTextDocument> m_document; // the text as laid out: plain styled text only
    int m_textWidth = 0;
    int m_lineHeight = 0;
    // The laid-out text from m_sliceLeft on, as wide as the strip.
    QPixmap m_slice;
    int m_sliceLeft = 0;
    int m_offset = 0;
    QTimer m_timer;
};

} // namespace Widgets
