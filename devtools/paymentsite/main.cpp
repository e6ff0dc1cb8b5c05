#include "paymentsite.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DevTools::PaymentSite site;
    return site.isListening() ? app.exec() : 1;
}
