#include "platform/embeddedbrowser.h"
#include "program.h"
#include "widgets/qttranslations.h"

#include <QApplication>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    Platform::prepareEmbeddedBrowser();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Avrel Otomotiv B2B"_s);
    QApplication::setOrganizationName(u"Avrel Otomotiv"_s);
    Widgets::installQtTranslations();
    // The login window hides itself after a login; only a terminate request ends the program.
    QApplication::setQuitOnLastWindowClosed(false);

    App::Program program;
    program.start();
    return app.exec();
}
