#pragma once

#include <QDialog>

namespace Catalogue {

// The product detail window, shown modally.
class TStokIncele : public QDialog
{
    Q_OBJECT
public:
    explicit TStokIncele(QWidget *parent = nullptr);
};

} // namespace Catalogue
