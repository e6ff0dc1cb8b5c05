#pragma once

#include <QWidget>

namespace Account {

// Cari Hesap Ekstresi: a page of the main window's work area.
class TExtreForm : public QWidget
{
    Q_OBJECT
public:
    explicit TExtreForm(QWidget *parent = nullptr);
};

} // namespace Account
