/*
 * Paints one line of text inside a frame and offers the uncut text to screen readers. setText is
 * the way in: it stores the text, then refreshes the tool tip, the painting and the accessible
 * name. The first panel constructed also installs the factory that makes the accessible interface.
 */
#include "statuspanel.h"

#include "widgets/plaintext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace Shell {

namespace {

constexpr int TextPadding = 6;

// The panel paints its text itself; a screen reader gets it here, whole (not elided).
class StatusPanelAccessible : public QAccessibleWidget
{
public:
    explicit StatusPanelAccessible(StatusPanel *panel)
        : QAccessibleWidget(panel, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<const StatusPanel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *statusPanelAccessible(const QString &className, QObject *object)
{
    // Qt asks the installed factories about objects of other classes too; null leaves those to the
    // next factory.
    if (className == QLatin1StringView(StatusPanel::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new StatusPanelAccessible(static_cast<StatusPanel *>(object));
    return nullptr;
}

} // namespace

StatusPanel::StatusPanel(QWidget *parent)
    : QFrame(parent)
{
    // The initialiser of a local static runs once, so later panels do not install the factory
    // again.
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(statusPanelAccessible);
        return true;
    }();
    Q_UNUSED(accessibilityInstalled);
}

void StatusPanel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setToolTip(Widgets::plainToolTip(text));
    update();
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QSize StatusPanel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2 * TextPadding, fontMetrics().height() + 4};
}

QSize StatusPanel::minimumSizeHint() const
{
    // Only the padding counts in the width, so a long text does not keep the window from
    // shrinking; paintEvent elides what does not fit.
    return {2 * TextPadding, fontMetrics().height() + 4};
}

void StatusPanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect room = contentsRect().adjusted(TextPadding, 0, -TextPadding, 0);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, room.width());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace Shell
