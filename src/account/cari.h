#pragma once

#include <QDialog>

namespace Account {

// The sales representative's customer choice, shown modally.
class TCari : public QDialog
{
    Q_OBJECT
public:
    explicit TCari(QWidget *parent = nullptr);
};

} // namespace Account
