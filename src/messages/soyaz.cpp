/*
 * Builds one dialog that serves two purposes: typing a new message, or reading a sent one beside
 * its reply. Everything is laid out once at fixed positions, and the mode changes only the field
 * states, their contents and the dialog's width, which hides or uncovers the reply. A caller sets
 * the mode, executes the dialog and, after acceptance, takes the subject and lines from it. The
 * fields keep their contents between executions, so a refused message can be shown again.
 */
#include "soyaz.h"

#include "suggestions.h"

#include "common/dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Messages {

namespace {
// The two groups side by side, the buttons under the message: the writing width shows only
// the message and its buttons.
constexpr int Margin = 8;
constexpr int GroupHeight = 268;
constexpr int ButtonWidth = 84;
constexpr int ButtonHeight = 28;
// 8 + 268 + 8 + 28 + 8 = 320, the same in both modes.
constexpr int DialogHeight = Margin + GroupHeight + Margin + ButtonHeight + Margin;
// The group is 410 - 16 = 394 wide and covers x from 8 to 401.
constexpr QRect MessageGroupRect(Margin, Margin, TSO_Yaz::WritingWidth - 2 * Margin, GroupHeight);
// Starts at x = 418, past the writing width of 410, so the narrow dialog cuts it off without
// hiding the widget. Its width is 830 - 410 - 16 = 404.
constexpr QRect ReplyGroupRect(TSO_Yaz::WritingWidth + Margin,
                               Margin,
                               TSO_Yaz::ReadingWidth - TSO_Yaz::WritingWidth - 2 * Margin,
                               GroupHeight);

QPlainTextEdit *memo(QWidget *parent)
{
    // Lines wrap at the box's edge: a message or reply is read downwards, never by scrolling
    // sideways. The text itself keeps its own line breaks.
    auto *edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}
} // namespace

TSO_Yaz::TSO_Yaz(Common::Dialogs &dialogs, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dialogs(dialogs)
{
    setObjectName(u"SO_Yaz"_s);
    setWindowTitle(u"Şikayet - Öneri"_s);
    setModal(true);

    auto *messageGroup = new QGroupBox(u"İletiniz"_s, this);
    messageGroup->setGeometry(MessageGroupRect);
    auto *messageLayout = new QVBoxLayout(messageGroup);
    auto *subjectLabel = new QLabel(u"Konu"_s, messageGroup);
    m_subject = new QLineEdit(messageGroup);
    m_subject->setObjectName(u"Konu"_s);
    m_subject->setAccessibleName(subjectLabel->text());
    subjectLabel->setBuddy(m_subject);
    auto *textLabel = new QLabel(u"Detaylar"_s, messageGroup);
    m_text = memo(messageGroup);
    m_text->setObjectName(u"Detaylar"_s);
    m_text->setAccessibleName(textLabel->text());
    textLabel->setBuddy(m_text);
    messageLayout->addWidget(subjectLabel);
    messageLayout->addWidget(m_subject);
    messageLayout->addWidget(textLabel);
    messageLayout->addWidget(m_text, 1);

    m_replyGroup = new QGroupBox(u"Yetkilinin Cevabı"_s, this);
    m_replyGroup->setGeometry(ReplyGroupRect);
    auto *replyLayout = new QVBoxLayout(m_replyGroup);
    m_reply = memo(m_replyGroup);
    m_reply->setObjectName(u"Cevap"_s);
    m_reply->setAccessibleName(m_replyGroup->title());
    m_reply->setReadOnly(true);
    replyLayout->addWidget(m_reply);

    m_confirm = new QPushButton(u"Onayla"_s, this);
    m_cancel = new QPushButton(u"Vazgeç"_s, this);
    // QRect's bottom() and right() name the last pixel inside, hence the + 1. The group ends at
    // 275, so the buttons start at 284 and end 8 pixels above the dialog's edge.
    const int buttonTop = MessageGroupRect.bottom() + 1 + Margin;
    // Right-aligned with the group: 401 + 1 - 84 = 318. The confirm button is placed from it, at
    // 318 - 8 - 84 = 226.
    m_cancel->setGeometry(MessageGroupRect.right() + 1 - ButtonWidth,
                          buttonTop,
                          ButtonWidth,
                          ButtonHeight);
    m_confirm->setGeometry(m_cancel->x() - Margin - ButtonWidth,
                           buttonTop,
                           ButtonWidth,
                           ButtonHeight);
    // With no default button, Enter in the subject field does not send a half-written message.
    m_confirm->setDefault(false);
    m_confirm->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_confirm, &QPushButton::clicked, this, &TSO_Yaz::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last because it touches the fields created above and gives the dialog its first size.
    setWriting();
}

void TSO_Yaz::setWriting()
{
    m_mode = Mode::Writing;
    m_subject->setEnabled(true);
    m_subject->clear();
    m_text->setReadOnly(false);
    m_text->clear();
    // The dialog is reused, so a reply read earlier is cleared here even though it lies out of
    // sight.
    m_reply->clear();
    setWidth(WritingWidth);
}

void TSO_Yaz::setReading(const QString &subject, const QString &text, const QString &reply)
{
    m_mode = Mode::Reading;
    // Disabled rather than read only, so the subject cannot take the focus while reading.
    m_subject->setEnabled(false);
    m_subject->setText(subject);
    m_text->setReadOnly(true);
    m_text->setPlainText(text);
    m_reply->setPlainText(reply);
    setWidth(ReadingWidth);
}

QString TSO_Yaz::subject() const
{
    return m_subject->text();
}

QStringList TSO_Yaz::lines() const
{
    return Suggestions::linesOf(m_text->toPlainText());
}

void TSO_Yaz::confirm()
{
    if (m_mode == Mode::Writing) {
        // The checks see the same lines a caller takes after acceptance. In reading mode nothing
        // is checked and the button simply closes the dialog.
        if (const std::optional<QString> refusal = Suggestions::refusal(subject(), lines())) {
            m_dialogs.message(*refusal);
            return;
        }
    }
    accept();
}

void TSO_Yaz::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // A reused dialog may still have its focus where it was last left, so a new message starts at
    // the subject explicitly.
    if (m_mode == Mode::Writing)
        m_subject->setFocus();
}

void TSO_Yaz::setWidth(int width)
{
    // A fixed size keeps the user from widening the writing mode until the reply group appears.
    setFixedSize(width, DialogHeight);
}

} // namespace Messages
