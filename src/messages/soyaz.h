#pragma once

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Common {
class Dialogs;
}

namespace Messages {

// "Şikayet - Öneri": writes a new suggestion or complaint, or shows one with the distributor's
// reply. Accepted in writing mode means the subject and text passed the checks.
class TSO_Yaz : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Writing, Reading };

    // Widths of the two modes: in writing mode the reply lies beyond the right edge.
    static constexpr int WritingWidth = 410;
    static constexpr int ReadingWidth = 830;

    explicit TSO_Yaz(Common::Dialogs &dialogs, QWidget *parent = nullptr);

    // Empty, editable fields for a new message.
    void setWriting();
    // A message and its reply, read only.
    void setReading(const QString &subject, const QString &text, const QString &reply);
    Mode mode() const { return m_mode; }

    QString subject() const;
    QStringList lines() const;

    QLineEdit *subjectEdit() const { return m_subject; }
    QPlainTextEdit *textEdit() const { return m_text; }
    QPlainTextEdit *replyEdit() const { return m_reply; }
    QGroupBox *replyGroup() const { return m_replyGroup; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *cancelButton() const { return m_cancel; }

public Q_SLOTS:
    // "Onayla": in writing mode the checks first; a refused message keeps the dialog open.
    void confirm();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setWidth(int width);

    Common::Dialogs &m_dialogs;
    Mode m_mode = Mode::Writing;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QGroupBox *m_replyGroup = nullptr;
    QPlainTextEdit *m_reply = nullptr;
    QPushButton *m_confirm = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace Messages
