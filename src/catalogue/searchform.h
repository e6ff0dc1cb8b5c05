#pragma once

#include <QWidget>

class QPushButton;

namespace Catalogue {

// The product search: a page of the main window's work area.
class TSearchForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSearchForm(QWidget *parent = nullptr);

    // The main window copies its basket button's caption here whenever it counts the basket.
    void setBasketCaption(const QString &caption);
    QString basketCaption() const;

    // The advertisement pictures of the window; started by the main window at each opening,
    // nothing happens while it already runs.
    void startAdvertisementWorker();

private:
    QPushButton *m_basketButton = nullptr;
};

} // namespace Catalogue
