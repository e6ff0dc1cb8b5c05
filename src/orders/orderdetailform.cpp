/*
 * Edits the note of one order line in a modal window and hands the text to MyOrders for storing.
 * editLineNote() loads the stored note, blocks in exec() and returns m_saved, which save() sets
 * just before closing. The other button goes straight to reject(), so a cancelled edit writes
 * nothing.
 */
#include "orderdetailform.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Orders {

namespace {

constexpr int WindowWidth = 420;
constexpr int WindowHeight = 240;

} // namespace

// The flags ask for a title bar without the system's own buttons, so no close button appears
// there.
TOrderDetailForm::TOrderDetailForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_notes(dialogs, dm)
    , m_text(new QPlainTextEdit(this))
    , m_save(new QPushButton(u"Kaydet"_s, this))
    , m_cancel(new QPushButton(u"İptal"_s, this))
{
    setObjectName(u"OrderDetailForm"_s);
    setWindowTitle(u"Açıklama-Not Ekle"_s);
    setModal(true);
    m_text->setAccessibleName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    setFixedSize(WindowWidth, WindowHeight);

    // Without this QDialog could make one of the buttons its default, and Enter would press it.
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &TOrderDetailForm::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TOrderDetailForm::editLineNote(int lineRow)
{
    m_lineRow = lineRow;
    // The window can be used again for another line; a result left from the last call would make a
    // cancel look like a save.
    m_saved = false;
    m_text->clear();
    // The stored note ends with a line break; shown without it, it is not doubled on saving.
    QString note = m_notes.lineNote(lineRow);
    while (note.endsWith(u'\n') || note.endsWith(u'\r'))
        note.chop(1);
    if (!note.isEmpty())
        m_text->setPlainText(note);
    m_text->setFocus();
    exec();
    return m_saved;
}

void TOrderDetailForm::save()
{
    switch (m_notes.saveLineNote(m_lineRow, m_text->toPlainText())) {
    case MyOrders::NoteResult::Declined:
        return; // the window stays open
    case MyOrders::NoteResult::Saved:
        m_saved = true;
        accept();
        return;
    // Closes with m_saved still false, so the caller gets the same answer as after a cancel.
    case MyOrders::NoteResult::Failed:
        reject();
        return;
    }
}

} // namespace Orders
