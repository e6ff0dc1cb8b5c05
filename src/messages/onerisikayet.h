#pragma once

#include "suggestions.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QPushButton;

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}
namespace Widgets {
class DataGrid;
}

namespace Messages {

class TSO_Yaz;

// "Öneri ve Şikayet": the user's suggestions and complaints with the distributor's replies,
// refreshed every minute while the window is open.
class TOneriSikayet : public QDialog
{
    Q_OBJECT
public:
    TOneriSikayet(Common::Dialogs &dialogs, Data::TDM &dm, QWidget *parent = nullptr);
    ~TOneriSikayet() override;

    // The message dialog, made once at start and shared; without one the window makes its own.
    void setMessageDialog(TSO_Yaz *dialog);
    TSO_Yaz *messageDialog();

    Suggestions &suggestions() { return m_suggestions; }
    Widgets::DataGrid *grid() const { return m_grid; }
    QTimer &refreshTimer() { return m_timer; }
    QPushButton *newMessageButton() const { return m_newMessage; }
    QPushButton *showReplyButton() const { return m_showReply; }
    QPushButton *refreshButton() const { return m_refresh; }

public Q_SLOTS:
    void newMessage(); // "Yeni İleti"
    void showReply();  // "Cevap Görüntüle"
    void refresh();    // "Yenile", and the timer

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Suggestions m_suggestions;
    Common::Dialogs &m_dialogs;
    QPointer<TSO_Yaz> m_dialog;
    Widgets::DataGrid *m_grid = nullptr;
    QPushButton *m_newMessage = nullptr;
    QPushButton *m_showReply = nullptr;
    QPushButton *m_refresh = nullptr;
    QTimer m_timer;
};

} // namespace Messages
