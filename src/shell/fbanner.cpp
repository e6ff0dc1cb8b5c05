#include "fbanner.h"

#include "widgets/pendingnote.h"
#include "widgets/pictures.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
constexpr int CloseButtonSize = 28;
}

TFBanner::TFBanner(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(u"FBanner"_s);
    Widgets::addPendingNote(this);

    m_closeButton = new QToolButton(this);
    m_closeButton->setIcon(Widgets::Pictures::icon(Widgets::Pictures::Icon::Close));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setFixedSize(CloseButtonSize, CloseButtonSize);
    m_closeButton->setIconSize(QSize(CloseButtonSize - 6, CloseButtonSize - 6));
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);
    resize(480, 320);
}

void TFBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFBanner::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_closeButton->move(width() - m_closeButton->width() - 2, 2);
    m_closeButton->raise();
}

} // namespace Shell
