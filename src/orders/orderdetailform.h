#pragma once

#include "myorders.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace Orders {

// "Açıklama-Not Ekle": the note of one order line, typed in a small fixed window.
class TOrderDetailForm : public QDialog
{
    Q_OBJECT
public:
    TOrderDetailForm(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);

    // Shows the window modally for the line on `lineRow` of GetSiparisDt, its note in the text
    // field; true when a note was saved.
    bool editLineNote(int lineRow);

    QPlainTextEdit *textEdit() const { return m_text; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void save();

    MyOrders m_notes;
    QPlainTextEdit *m_text;
    QPushButton *m_save;
    QPushButton *m_cancel;
    int m_lineRow = -1;
    bool m_saved = false;
};

} // namespace Orders
