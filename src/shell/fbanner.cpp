/*
 * Fits a borderless window to a picture and paints the picture over all of it. setPicture() stores
 * the image, gets a size from windowSize(), resizes, centres and asks for a repaint; resizeEvent()
 * keeps the close button in its corner. The button and Escape both end in close().
 */
#include "fbanner.h"

#include "widgets/pictures.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
constexpr int CloseButtonSize = 28;
constexpr int CloseButtonMargin = 2;
// A picture larger than the screen is shown within this share of its width and height.
constexpr double LargePictureShare = 2.0 / 3.0;
} // namespace

TFBanner::TFBanner(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(u"FBanner"_s);
    setWindowTitle(u"FBanner"_s);
    // Only the picture is drawn: where it is see-through, so is the window.
    setAttribute(Qt::WA_TranslucentBackground);

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(u"bannerClose"_s);
    m_closeButton->setAccessibleName(u"Kapat"_s);
    m_closeButton->setIcon(Widgets::Pictures::icon(Widgets::Pictures::Icon::Close));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(CloseButtonSize, CloseButtonSize);
    m_closeButton->setIconSize(QSize(CloseButtonSize - 6, CloseButtonSize - 6));
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    resize(480, 320);
}

QSize TFBanner::windowSize(const QSize &picture, const QSize &screen)
{
    // Returning an empty size here also keeps zero out of the divisions below.
    if (picture.isEmpty())
        return picture;
    if (picture.width() <= screen.width() && picture.height() <= screen.height())
        return picture;
    // The smaller ratio wins, so both sides fit: 3000 by 1000 on a 1920 by 1080 screen takes
    // min(0.427, 0.72) and becomes 1280 by 427.
    const double scale = std::min(screen.width() * LargePictureShare / picture.width(),
                                  screen.height() * LargePictureShare / picture.height());
    // The short side of a very thin picture can round to 0; at least 1 keeps the result from being
    // empty.
    return {std::max(1, int(std::lround(picture.width() * scale))),
            std::max(1, int(std::lround(picture.height() * scale)))};
}

void TFBanner::setPicture(const QImage &picture)
{
    m_picture = picture;
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, the picture counts as its own screen and so stays unscaled.
    const QSize screenSize = screen ? screen->size() : picture.size();
    const QSize size = windowSize(picture.size(), screenSize);
    // A null picture leaves the window at its present size.
    if (!size.isEmpty())
        resize(size);
    // Comes after the resize, because centre() works from half the current size.
    centre();
    update();
}

// The close button takes no focus: Escape is the keyboard's way out.
void TFBanner::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFBanner::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}

void TFBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_closeButton->move(width() - m_closeButton->width() - CloseButtonMargin, CloseButtonMargin);
    m_closeButton->raise();
}

void TFBanner::centre()
{
    // Uses the full screen area, as setPicture() does for the size, not the area left free by
    // taskbars.
    if (const QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

} // namespace Shell
