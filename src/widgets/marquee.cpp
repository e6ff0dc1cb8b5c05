#include "marquee.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>

namespace Widgets {

namespace {
// Room above and below the line of text.
constexpr int VerticalPadding = 3;
}

Marquee::Marquee(QWidget *parent)
    : QWidget(parent)
{
    // Everything is painted here: a step can then move the pixels on screen instead of
    // repainting the strip.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_timer.setInterval(DefaultStepInterval);
    connect(&m_timer, &QTimer::timeout, this, &Marquee::advance);
}

void Marquee::setText(const QString &html)
{
    m_text = html;
    m_hasItem = true;
    m_offset = 0;
    layOut();
    update();
    updateTimer();
}

int Marquee::textWidth() const
{
    return qRound(m_rendered.width() / m_rendered.devicePixelRatio());
}

void Marquee::setStepInterval(std::chrono::milliseconds interval)
{
    m_timer.setInterval(interval);
}

QSize Marquee::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 40, minimumSizeHint().height()};
}

QSize Marquee::minimumSizeHint() const
{
    const int line = m_rendered.isNull() ? fontMetrics().height()
                                         : qRound(m_rendered.height() / m_rendered.devicePixelRatio());
    return {0, qMax(line, fontMetrics().height()) + 2 * VerticalPadding};
}

int Marquee::textLeft() const
{
    return width() - m_offset;
}

void Marquee::advance()
{
    if (!m_hasItem || m_rendered.isNull())
        return;
    ++m_offset;
    if (textLeft() + textWidth() <= 0) {
        // Gone at the left: in again at the right.
        m_offset = 0;
        update();
    } else if (isVisible()) {
        scroll(-1, 0);
    }
}

void Marquee::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    if (m_rendered.isNull())
        return;
    const int lineHeight = qRound(m_rendered.height() / m_rendered.devicePixelRatio());
    const int top = contentsRect().top() + (contentsRect().height() - lineHeight) / 2;
    painter.setClipRect(event->rect());
    painter.drawPixmap(textLeft(), top, m_rendered);
}

void Marquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void Marquee::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void Marquee::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        layOut();
        update();
    }
}

void Marquee::layOut()
{
    if (!m_hasItem) {
        m_rendered = QPixmap();
        return;
    }
    QTextDocument document;
    document.setDefaultFont(font());
    document.setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setHtml(m_text);
    setAccessibleName(document.toPlainText());

    const QSize size = document.size().toSize().expandedTo(QSize(1, 1));
    const qreal ratio = devicePixelRatioF();
    QPixmap rendered(size * ratio);
    rendered.setDevicePixelRatio(ratio);
    rendered.fill(Qt::transparent);
    QPainter painter(&rendered);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    document.documentLayout()->draw(&painter, context);
    painter.end();
    m_rendered = rendered;
    updateGeometry();
}

void Marquee::updateTimer()
{
    if (m_hasItem && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

} // namespace Widgets
