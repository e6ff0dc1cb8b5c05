#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;
class QListWidget;

namespace Shell {

// "Hakkında": the distributor's company details from the settings file, under its header picture.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    // b2b.ini in the program folder.
    explicit TAboutBox(QWidget *parent = nullptr);
    explicit TAboutBox(const QString &settingsPath, QWidget *parent = nullptr);

    // From the next showing on; the login window's header picture unless set otherwise.
    void setPicture(const QPixmap &picture);
    // The lines shown, as read at the last showing.
    QStringList lines() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    QString m_settingsPath;
    QPixmap m_picture;
    QLabel *m_pictureLabel = nullptr;
    QListWidget *m_lines = nullptr;
};

} // namespace Shell
