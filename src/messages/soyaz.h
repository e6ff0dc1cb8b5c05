#pragma once

#include <QDialog>

namespace Messages {

// The dialog in which a suggestion or complaint is written or read.
class TSO_Yaz : public QDialog
{
    Q_OBJECT
public:
    explicit TSO_Yaz(QWidget *parent = nullptr);
};

} // namespace Messages
