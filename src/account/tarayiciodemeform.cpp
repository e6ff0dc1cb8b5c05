/*
 * Tells the dealer to finish the payment in the browser, or that no page could be opened, and
 * waits for one of two buttons. The constructor builds the whole window; after that the dialog
 * result, accepted or rejected, is what distinguishes the buttons.
 */
#include "tarayiciodemeform.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Account {

namespace {

// Room added to the caption's width for what shares the title bar with it.
constexpr int TitleBarButtonsWidth = 80;
constexpr int FrameMargins = 60;

} // namespace

TTarayiciOdemeForm::TTarayiciOdemeForm(const QString &caption,
                                       const QString &paymentNumber,
                                       bool pageOpened,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_message(new QLabel(this))
    , m_check(new QPushButton(u"Ödemeyi Kontrol Et"_s, this))
    , m_close(new QPushButton(u"Kapat"_s, this))
{
    setObjectName(u"TarayiciOdemeForm"_s);
    setWindowTitle(caption);
    setModal(true);
    // Both buttons remain in either case; the text alone differs.
    m_message->setText(pageOpened
                           ? u"Ödemenizi açılan tarayıcı sayfasında tamamlayın."_s
                           : u"Ödeme sayfası tarayıcıda açılamadı. Varsayılan bir web tarayıcısı "
                             u"kurulu olduğundan emin olun."_s);
    m_message->setWordWrap(true);
    auto *number = new QLabel(u"Ödeme ID : "_s + paymentNumber, this);
    // Selectable, so the number can be copied.
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(this);
    // The roles make the box emit accepted or rejected, which the connections below turn into the
    // dialog result.
    buttons->addButton(m_check, QDialogButtonBox::AcceptRole);
    buttons->addButton(m_close, QDialogButtonBox::RejectRole);
    m_check->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(number);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // Wide enough for the message and for the caption, which carries the payment number.
    const QFontMetrics metrics = fontMetrics();
    // A message 400 wide and a caption 350 wide give max(400, 350 + 80) + 60 = 490.
    setMinimumWidth(std::max(metrics.horizontalAdvance(m_message->text()),
                             metrics.horizontalAdvance(caption) + TitleBarButtonsWidth)
                    + FrameMargins);
}

} // namespace Account
