#pragma once

#include <QFrame>

namespace Shell {

// One panel of the main window's status bar. A text wider than the panel ends in "…" and
// shows in full as the panel's tool tip.
class StatusPanel : public QFrame
{
    Q_OBJECT
public:
    explicit StatusPanel(QWidget *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

} // namespace Shell
