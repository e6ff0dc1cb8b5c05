#pragma once

#include <QWidget>

namespace Shell {

// "Lütfen Bekleyiniz...": shown during slow steps, on top of everything, centred on the screen.
class TBekle : public QWidget
{
    Q_OBJECT
public:
    explicit TBekle(QWidget *parent = nullptr);

    static QString text();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Shell
