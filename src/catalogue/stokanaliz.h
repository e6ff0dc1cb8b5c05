#pragma once

#include <QDialog>

namespace Catalogue {

// The history of a product's invoiced movements, shown modally.
class TStokAnaliz : public QDialog
{
    Q_OBJECT
public:
    explicit TStokAnaliz(QWidget *parent = nullptr);
};

} // namespace Catalogue
