/*
 * Shows the user's suggestions and complaints in a grid and opens a dialog to write a new one or
 * read a reply. The grid displays the dataset owned by m_suggestions, so a reread there reaches
 * the window without copying rows. Showing the window loads the list, and a successful load starts
 * the single timer that leads to the next one. The timer is stopped while the message dialog is
 * open and when the window is hidden. The same dialog serves writing and reading, so its mode is
 * set before it is executed.
 */
#include "onerisikayet.h"

#include "messagesconstants.h"
#include "soyaz.h"

#include "widgets/grid/datagrid.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Messages {

namespace {

constexpr QSize WindowSize(900, 460);
constexpr int IconSize = 16;
// Room for a cell's text beside the header's filter button.
constexpr int CellPadding = 28;

template<typename Draw>
QIcon drawnIcon(Draw draw)
{
    // The pixmap starts with undefined content, so it is made transparent before drawing, and the
    // painter is ended before the pixmap is copied into the icon.
    QPixmap pixmap(IconSize, IconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

// Not answered yet: a clock on amber.
void drawWaiting(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xf0, 0x9a, 0x1a));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    painter.drawLine(QPointF(8, 8), QPointF(11.2, 9.8));
}

// Answered: a tick on green.
void drawAnswered(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2e, 0x9d, 0x4a));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(4.2, 8.4), QPointF(7, 11), QPointF(11.8, 5.2)}));
}

QList<Widgets::GridColumn> columns(const QFontMetrics &metrics)
{
    // Widths come from a sample in the window's own font, so a larger font widens the column too:
    // a sample 100 pixels wide gives a column of 128.
    auto widthOf = [&metrics](const QString &sample) {
        return metrics.horizontalAdvance(sample) + CellPadding;
    };
    using Widgets::GridColumn;
    // ISNEW as the database gives a flag: a number on one server, a boolean on another.
    const QHash<QString, int> status{{u"0"_s, 0}, {u"false"_s, 0}, {u"1"_s, 1}, {u"true"_s, 1}};
    // For the status column the map turns the flag into a position in the icon list: 0 or false
    // shows the clock, 1 or true the tick.
    return {
        GridColumn::date(u"Tarih"_s, u"TARIHSAAT"_s, u"dd.mm.yyyy hh:nn"_s)
            .setWidth(widthOf(u"00.00.0000 00:00"_s)),
        GridColumn::text(u"Konu Başlığı"_s, u"BASLIK"_s).setWidth(180),
        GridColumn::memo(u"Konu İçeriği"_s, u"KONU"_s).setWidth(260),
        GridColumn::memo(u"Yetkilinin Cevabı"_s, u"CEVAP"_s).setWidth(260),
        GridColumn::icon(u"Durum"_s,
                         u"ISNEW"_s,
                         {drawnIcon(drawWaiting), drawnIcon(drawAnswered)},
                         status)
            .setWidth(widthOf(u"Durum"_s))
            .setCentredCell(),
    };
}

} // namespace

TOneriSikayet::TOneriSikayet(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
    , m_suggestions(dialogs, dm)
    , m_dialogs(dialogs)
{
    setObjectName(u"OneriSikayet"_s);
    setWindowTitle(u"Öneri ve Şikayet"_s);
    setFixedSize(WindowSize);

    m_newMessage = new QPushButton(u"Yeni İleti"_s, this);
    m_showReply = new QPushButton(u"Cevap Görüntüle"_s, this);
    m_refresh = new QPushButton(u"Yenile"_s, this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {m_newMessage, m_showReply, m_refresh}) {
        // Buttons in a dialog are auto-default otherwise, and Enter in the grid could press one.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);

    m_grid = new Widgets::DataGrid(this);
    m_grid->setObjectName(u"OneriSikayetGrid"_s);
    m_grid->setColumns(columns(fontMetrics()));
    m_grid->setAutoWidth(true);
    m_grid->setSummaries({Widgets::GridSummary::count(u"TARIHSAAT"_s)});
    m_grid->setModel(&m_suggestions.list());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    // This sets the interval without starting the timer; refresh() starts it after a successful
    // load.
    m_timer.setInterval(ListRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &TOneriSikayet::refresh);
    connect(m_newMessage, &QPushButton::clicked, this, &TOneriSikayet::newMessage);
    connect(m_showReply, &QPushButton::clicked, this, &TOneriSikayet::showReply);
    connect(m_refresh, &QPushButton::clicked, this, &TOneriSikayet::refresh);
}

// The members, the list among them, are destroyed before the QWidget base deletes its children.
// Without this delete the grid would outlive its model for a moment.
TOneriSikayet::~TOneriSikayet()
{
    // The grid goes before the list it shows.
    delete m_grid;
}

void TOneriSikayet::setMessageDialog(TSO_Yaz *dialog)
{
    m_dialog = dialog;
}

TSO_Yaz *TOneriSikayet::messageDialog()
{
    // The pointer is a QPointer, so it turns null if a shared dialog is destroyed elsewhere, and a
    // dialog owned by this window is made instead.
    if (!m_dialog)
        m_dialog = new TSO_Yaz(m_dialogs, this);
    return m_dialog;
}

void TOneriSikayet::newMessage()
{
    TSO_Yaz *dialog = messageDialog();
    // This clears the fields, so it stands before the loop: inside it, a refused message would be
    // lost.
    dialog->setWriting();
    // exec() runs an event loop of its own, in which the timer would go on firing and reread the
    // list behind the dialog.
    m_timer.stop();
    // A message the database refuses comes back in the dialog as it was typed.
    while (dialog->exec() == QDialog::Accepted) {
        if (m_suggestions.write(dialog->subject(), dialog->lines()))
            break;
    }
    m_timer.start();
}

void TOneriSikayet::showReply()
{
    const Data::Dataset &list = m_suggestions.list();
    if (list.isEmpty())
        return;
    // Without a current row the first one is shown; it exists, because an empty list has already
    // returned.
    const int row = m_grid->currentRow() >= 0 ? m_grid->currentRow() : 0;
    const Suggestions::Message message = m_suggestions.message(row);
    TSO_Yaz *dialog = messageDialog();
    dialog->setReading(message.subject, message.text, message.reply);
    m_timer.stop();
    dialog->exec();
    m_timer.start();
}

void TOneriSikayet::refresh()
{
    // Stopped first, so no tick arrives while a failure's message is open, and the next interval
    // counts from the end of this load.
    m_timer.stop();
    // A failure was shown and ends the refreshes until the window is opened again.
    if (m_suggestions.refresh())
        m_timer.start();
}

void TOneriSikayet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window; they
    // neither move the window nor reload the list.
    if (event->spontaneous())
        return;
    // For this 900 by 460 window rect().center() is (449, 229). On a free area of 1920 by 1040 at
    // the origin, centred at (959, 519), the window moves to (510, 290).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    refresh();
}

void TOneriSikayet::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        m_timer.stop();
}

} // namespace Messages
