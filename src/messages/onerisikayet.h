#pragma once

#include <QDialog>

namespace Messages {

// The "Öneri ve Şikayet" window, shown modally from the main window.
class TOneriSikayet : public QDialog
{
    Q_OBJECT
public:
    explicit TOneriSikayet(QWidget *parent = nullptr);
};

} // namespace Messages
