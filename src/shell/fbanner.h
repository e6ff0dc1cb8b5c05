#pragma once

#include <QWidget>

class QToolButton;

namespace Shell {

// The banner window the login shows once when the distributor has a banner.
class TFBanner : public QWidget
{
    Q_OBJECT
public:
    explicit TFBanner(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_closeButton = nullptr;
};

} // namespace Shell
