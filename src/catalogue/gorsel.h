#pragma once

#include <QDialog>

namespace Catalogue {

// The picture window of a product, shown modally.
class TGorsel : public QDialog
{
    Q_OBJECT
public:
    explicit TGorsel(QWidget *parent = nullptr);
};

} // namespace Catalogue
