#pragma once

#include "widgets/formdialog.h"

class QLineEdit;
class QPushButton;

namespace App {

class PasswordChange;

// The password change window "Şifre Değiştir", opened modally from the theme window.
// It keeps nothing between uses: the boxes are emptied after every "Onayla" and by "İptal".
class TSifreDegistir : public Widgets::FormDialog
{
    Q_OBJECT
public:
    explicit TSifreDegistir(PasswordChange &passwordChange, QWidget *parent = nullptr);

    // Handlers, public so tests drive the window as a user does.
    void confirmClicked();
    void cancelClicked();

    QLineEdit *currentBox() const { return m_current; }
    QLineEdit *newBox() const { return m_new; }
    QLineEdit *repetitionBox() const { return m_repetition; }
    QPushButton *confirmButton() const { return m_confirm; }

    // "İptal", Esc: the boxes are emptied and the window closes.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clearBoxes();

    PasswordChange &m_passwordChange;
    QLineEdit *m_current = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_repetition = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace App
