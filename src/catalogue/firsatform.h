#pragma once

#include <QWidget>

namespace Catalogue {

// Fırsat Ürünleri: a page of the main window's work area.
class TFirsatForm : public QWidget
{
    Q_OBJECT
public:
    explicit TFirsatForm(QWidget *parent = nullptr);
};

} // namespace Catalogue
