#pragma once

#include <QTimer>
#include <QWidget>

#include <chrono>

class QLabel;
class QPropertyAnimation;

namespace Widgets {

// A small frameless pop-up near a corner of the screen: a picture, a bold header line and a
// text line, no buttons. It stays for a while, then fades out and closes itself; the mouse over
// it holds it. It never takes the focus from the window the user works in.
class DesktopAlert : public QWidget
{
    Q_OBJECT
public:
    static constexpr auto DefaultDisplayTime = std::chrono::milliseconds{5000};
    static constexpr auto DefaultFadeTime = std::chrono::milliseconds{1000};

    // parent owns it (it is still a window of its own); it deletes itself once faded out.
    DesktopAlert(const QString &header,
                 const QString &text,
                 const QPixmap &picture,
                 QWidget *parent = nullptr);

    QString header() const;
    QString text() const;
    bool isFading() const;

    void setDisplayTime(std::chrono::milliseconds time) { m_displayTimer.setInterval(time); }
    void setFadeTime(std::chrono::milliseconds time);

    // Shows it at `topLeft` (screen coordinates) and starts the time it stays.
    void popUp(const QPoint &topLeft);

Q_SIGNALS:
    void faded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void startFading();

    QLabel *m_header = nullptr;
    QLabel *m_text = nullptr;
    QTimer m_displayTimer;
    QPropertyAnimation *m_fade = nullptr;
};

} // namespace Widgets
