/*
 * Builds a small framed alert window and runs its life as a chain of timer and animation. popUp()
 * starts the display timer, its timeout starts the opacity fade, and the end of the fade emits
 * faded() and closes the window, which then deletes itself. Entering with the mouse breaks the
 * chain at either stage, and leaving starts it again from the full display time.
 */
#include "desktopalert.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {
constexpr int PictureSize = 48;
constexpr int AlertWidth = 330;
constexpr int Padding = 10;
} // namespace

DesktopAlert::DesktopAlert(const QString &header,
                           const QString &text,
                           const QPixmap &picture,
                           QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                  | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(u"desktopAlert"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(header);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    // The picture keeps its proportions, so 96x48 becomes 48x24; the fixed width still reserves
    // the whole column, which leaves 330 - 3 * 10 - 48 = 252 pixels for the texts.
    auto *pictureLabel = new QLabel(this);
    pictureLabel->setPixmap(
        picture.scaled(PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pictureLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    pictureLabel->setFixedWidth(PictureSize);

    // The texts come from the program, but a plain label must never read them as HTML.
    m_header = new QLabel(header, this);
    m_header->setTextFormat(Qt::PlainText);
    m_header->setWordWrap(true);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_text = new QLabel(text, this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(m_header);
    texts->addWidget(m_text);
    texts->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(Padding, Padding, Padding, Padding);
    layout->setSpacing(Padding);
    layout->addWidget(pictureLabel);
    layout->addLayout(texts, 1);
    setFixedWidth(AlertWidth);
    // The wrapped labels make the height depend on the width, so it is asked for at the final
    // width; sizeHint() serves only if the layout gives no such height.
    setFixedHeight(heightForWidth(AlertWidth) > 0 ? heightForWidth(AlertWidth)
                                                  : sizeHint().height());

    m_displayTimer.setSingleShot(true);
    m_displayTimer.setInterval(DefaultDisplayTime);
    connect(&m_displayTimer, &QTimer::timeout, this, &DesktopAlert::startFading);

    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->setDuration(int(DefaultFadeTime.count()));
    // finished comes only when the fade runs to its end, not when enterEvent() stops it midway.
    // faded() goes out before close(), so directly connected slots still find the alert visible.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        Q_EMIT faded();
        close();
    });
}

QString DesktopAlert::header() const
{
    return m_header->text();
}

QString DesktopAlert::text() const
{
    return m_text->text();
}

bool DesktopAlert::isFading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void DesktopAlert::setFadeTime(std::chrono::milliseconds time)
{
    m_fade->setDuration(int(time.count()));
}

void DesktopAlert::popUp(const QPoint &topLeft)
{
    move(topLeft);
    setWindowOpacity(1.0);
    show();
    m_displayTimer.start();
}

void DesktopAlert::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws the right and bottom lines at x + width and y + height, so without the
    // -1 they would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The mouse over the alert holds it: whoever reads it is not rushed.
void DesktopAlert::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Either the timer or the fade may be running, so both are stopped, and the opacity is put
    // back because a stopped animation leaves its last value.
    m_displayTimer.stop();
    m_fade->stop();
    setWindowOpacity(1.0);
}

void DesktopAlert::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // A hidden alert must not start counting towards a fade again.
    if (isVisible())
        m_displayTimer.start();
}

void DesktopAlert::startFading()
{
    m_fade->start();
}

} // namespace Widgets
