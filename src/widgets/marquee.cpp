#include "marquee.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextOption>
#include <QtMath>

namespace Widgets {

namespace {

// Room above and below the line of text.
constexpr int VerticalPadding = 3;

// The HTML as the database gives it, parsed only to be read: whatever it names (a picture, a
// style sheet, a background) is answered with nothing, so no file or address is opened.
class InertDocument : public QTextDocument
{
public:
    InertDocument()
    {
        setUndoRedoEnabled(false);
        // Asked when loadResource has nothing: it must not fall through to a provider of the
        // application's.
        setResourceProvider([](const QUrl &) { return QVariant(); });
    }

protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

struct SizeLimits
{
    qreal pointSize;
    int pixelSize;
};

// The character styling the strip draws; everything else of the source (links, pictures,
// families, spacing, alignment) is left behind.
QTextCharFormat styling(const QTextCharFormat &source, const SizeLimits &limits)
{
    QTextCharFormat format;
    if (source.hasProperty(QTextFormat::FontWeight))
        format.setFontWeight(source.fontWeight());
    if (source.hasProperty(QTextFormat::FontItalic))
        format.setFontItalic(source.fontItalic());
    if (source.hasProperty(QTextFormat::TextUnderlineStyle))
        format.setUnderlineStyle(source.underlineStyle());
    else if (source.hasProperty(QTextFormat::FontUnderline))
        format.setFontUnderline(source.fontUnderline());
    if (source.hasProperty(QTextFormat::FontStrikeOut))
        format.setFontStrikeOut(source.fontStrikeOut());
    // Plain colours only: a brush may carry a picture.
    if (source.hasProperty(QTextFormat::ForegroundBrush)
        && source.foreground().style() == Qt::SolidPattern)
        format.setForeground(source.foreground().color());
    if (source.hasProperty(QTextFormat::BackgroundBrush)
        && source.background().style() == Qt::SolidPattern)
        format.setBackground(source.background().color());
    if (source.hasProperty(QTextFormat::FontPointSize))
        format.setFontPointSize(qBound(qreal(1), source.fontPointSize(), limits.pointSize));
    if (source.hasProperty(QTextFormat::FontPixelSize))
        format.setProperty(QTextFormat::FontPixelSize,
                           qBound(1,
                                  source.intProperty(QTextFormat::FontPixelSize),
                                  limits.pixelSize));
    if (source.hasProperty(QTextFormat::FontSizeAdjustment)) {
        // HTML sizes 1 to 7 are -2 to +4; "large" (+1) is the largest that stays within a line.
        format.setProperty(QTextFormat::FontSizeAdjustment,
                           qBound(-2, source.intProperty(QTextFormat::FontSizeAdjustment), 1));
    }
    return format;
}

// Characters that would start another line or stand for an object become blanks.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case QChar::ObjectReplacementCharacter:
        case u'\n':
        case u'\r':
        case u'\t':
            c = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

// Cut to at most length characters, never between the two halves of a surrogate pair.
QStringView cut(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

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

Marquee::~Marquee() = default;

void Marquee::setText(const QString &html)
{
    m_text = html;
    m_hasItem = true;
    m_offset = 0;
    layOut();
    update();
    updateTimer();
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
    return {0, qMax(m_lineHeight, fontMetrics().height()) + 2 * VerticalPadding};
}

int Marquee::textLeft() const
{
    return width() - m_offset;
}

int Marquee::maxLineHeight() const
{
    return qCeil(MaxFontScale * QFontMetricsF(font()).height());
}

void Marquee::advance()
{
    if (!m_hasItem || m_textWidth <= 0)
        return;
    ++m_offset;
    if (textLeft() + m_textWidth <= 0) {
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
    const QRect area = event->rect();
    painter.fillRect(area, palette().window());
    if (!m_document || m_textWidth <= 0 || m_lineHeight <= 0)
        return;
    // The part of the text under the area, in the text's own coordinates.
    const int left = textLeft();
    const int from = qMax(area.left() - left, 0);
    const int to = qMin(area.right() + 1 - left, m_textWidth);
    if (from >= to)
        return;
    const int sliceWidth = qRound(m_slice.width() / m_slice.devicePixelRatio());
    if (m_slice.isNull() || from < m_sliceLeft || to > m_sliceLeft + sliceWidth)
        renderSlice(from);
    const int top = contentsRect().top() + (contentsRect().height() - m_lineHeight) / 2;
    painter.setClipRect(area);
    painter.drawPixmap(left + m_sliceLeft, top, m_slice);
}

void Marquee::renderSlice(int from)
{
    const qreal ratio = devicePixelRatioF();
    const QSize size(qMax(width(), 1), m_lineHeight);
    if (m_slice.size() != size * ratio || m_slice.devicePixelRatio() != ratio) {
        m_slice = QPixmap(size * ratio);
        m_slice.setDevicePixelRatio(ratio);
    }
    m_slice.fill(Qt::transparent);
    QPainter painter(&m_slice);
    painter.translate(-from, 0);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(from, 0, size.width(), size.height());
    painter.setClipRect(context.clip);
    m_document->documentLayout()->draw(&painter, context);
    m_sliceLeft = from;
}

void Marquee::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_slice = QPixmap();
}

void Marquee::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A minimised window keeps its children "visible": its state says it cannot be seen.
    if (window() != this)
        window()->installEventFilter(this);
    updateTimer();
}

bool Marquee::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::WindowStateChange)
        updateTimer();
    return QWidget::eventFilter(watched, event);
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
    m_slice = QPixmap();
    m_document.reset();
    m_textWidth = 0;
    m_lineHeight = 0;
    if (!m_hasItem) {
        updateGeometry();
        return;
    }

    InertDocument parsed;
    parsed.setDefaultFont(font());
    parsed.setHtml(cut(m_text, MaxHtmlLength).toString());

    const QFontInfo info(font());
    const SizeLimits limits{MaxFontScale * (info.pointSizeF() > 0 ? info.pointSizeF() : 9),
                            qCeil(MaxFontScale * info.pixelSize())};
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font());
    document->setDocumentMargin(0);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);

    // Text fragments only, in order, on one line: paragraphs, table cells and list items run on
    // after a blank; pictures and other objects are not carried over.
    QTextCursor cursor(document.get());
    qsizetype room = MaxDrawnCharacters;
    bool separate = false;
    for (QTextBlock block = parsed.begin(); block.isValid() && room > 0; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd() && room > 0; ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || format.isImageFormat()
                || format.objectType() != QTextFormat::NoObject) {
                continue;
            }
            if (separate && !cursor.atStart()) {
                cursor.insertText(QString(u' '), QTextCharFormat());
                --room;
            }
            separate = false;
            const QString text = cut(oneLine(fragment.text()), room).toString();
            cursor.insertText(text, styling(format, limits));
            room -= text.size();
        }
        separate = true;
    }
    setAccessibleName(document->toPlainText());

    m_textWidth = qCeil(document->size().width());
    m_lineHeight = qMin(qCeil(document->size().height()), maxLineHeight());
    m_document = std::move(document);
    updateGeometry();
}

void Marquee::updateTimer()
{
    // Nobody sees it hidden or minimised: it rests and goes on from where it was.
    if (m_hasItem && isVisible() && !window()->isMinimized())
        m_timer.start();
    else
        m_timer.stop();
}

} // namespace Widgets
