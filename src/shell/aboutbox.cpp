/*
 * Builds a fixed-size dialog once, in the constructor, and fills it again at each show event: the
 * picture is scaled into a label and the company lines are read from the settings file into a
 * list. setPicture() only stores the pixmap, so a change waits for the next showing. lines() reads
 * back the list's rows, so it returns nothing before the first showing.
 */
#include "aboutbox.h"

#include "common/settings.h"
#include "widgets/pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {
constexpr QSize WindowSize(520, 360);
constexpr int PictureHeight = 120;
} // namespace

TAboutBox::TAboutBox(QWidget *parent)
    : TAboutBox(Common::Settings::defaultPath(), parent)
{}

// CustomizeWindowHint with only the title hint drops the default title bar buttons, so the box is
// left through its own button or Esc.
TAboutBox::TAboutBox(const QString &settingsPath, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_settingsPath(settingsPath)
{
    build();
}

void TAboutBox::build()
{
    setWindowTitle(u"Hakkında"_s);
    auto *layout = new QVBoxLayout(this);

    m_pictureLabel = new QLabel(this);
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setFixedHeight(PictureHeight);
    layout->addWidget(m_pictureLabel);

    m_lines = new QListWidget(this);
    m_lines->setSelectionMode(QAbstractItemView::NoSelection);
    m_lines->setFocusPolicy(Qt::NoFocus);
    m_lines->setFrameShape(QFrame::NoFrame);
    m_lines->setWordWrap(true);
    m_lines->setSpacing(1);
    layout->addWidget(m_lines, 1);

    auto *buttons = new QHBoxLayout;
    auto *closeButton = new QPushButton(u"Kapat"_s, this);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(WindowSize);
}

void TAboutBox::setPicture(const QPixmap &picture)
{
    m_picture = picture;
}

QStringList TAboutBox::lines() const
{
    QStringList texts;
    for (int i = 0; i < m_lines->count(); ++i)
        texts.append(m_lines->item(i)->text());
    return texts;
}

void TAboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QPixmap picture = m_picture.isNull() ? Widgets::Pictures::header() : m_picture;
    // The left margin counts for both sides: with margins of 9 the room is 520 - 18 = 502 by 120,
    // and a picture of 1004 x 200 is drawn at 502 x 100.
    const int width = WindowSize.width() - 2 * layout()->contentsMargins().left();
    m_pictureLabel->setPixmap(
        picture.scaled(width, PictureHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    // Read at each showing, so a corrected settings file shows without a restart.
    const Common::Settings settings(m_settingsPath);
    QStringList lines = settings.companyLines();
    // The name alone stands in when there are no company lines; with neither, the list stays empty
    // and no row is made bold.
    if (lines.isEmpty() && !settings.companyName().isEmpty())
        lines.append(settings.companyName());
    m_lines->clear();
    for (const QString &line : std::as_const(lines)) {
        // Passing the list to the constructor appends the item and gives the list its ownership,
        // so clear() deletes it at the next showing.
        auto *item = new QListWidgetItem(line, m_lines);
        item->setTextAlignment(Qt::AlignCenter);
    }
    if (m_lines->count() > 0) {
        QFont bold = m_lines->item(0)->font();
        bold.setBold(true);
        m_lines->item(0)->setFont(bold);
    }
}

} // namespace Shell
