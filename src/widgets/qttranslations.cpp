/*
 * Swaps the installed set of Qt's Turkish catalogues for a freshly loaded one. Each call first
 * takes out the translators of the call before, then loads and installs what it finds in the
 * folder, so repeated calls don't pile up. The translators live in a global list, and calls need
 * the application object to exist.
 */
#include "qttranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcTranslations, "dealer.translations")

namespace Widgets {

namespace {

struct Catalogue
{
    const char *file;
    bool everywhere; // false: not every Qt has it in Turkish, and nothing is said when it is missing
};

constexpr Catalogue Catalogues[] = {
    {"qtbase_tr.qm", true},       // widgets, dialogs, printing and the print preview
    {"qtwebengine_tr.qm", false}, // the payment page's menus
};

using Translators = std::vector<std::unique_ptr<QTranslator>>;
// Owns the translators: QCoreApplication keeps only their pointers, so they must outlive the
// function.
Q_GLOBAL_STATIC(Translators, installedTranslators)

} // namespace

QStringList installQtTranslations(const QString &folder)
{
    // Uninstalled before clear() destroys them, so the application is never left with a dangling
    // pointer.
    for (const auto &translator : std::as_const(*installedTranslators))
        QCoreApplication::removeTranslator(translator.get());
    installedTranslators->clear();

    const QDir dir(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder);
    QStringList loaded;
    for (const Catalogue &catalogue : Catalogues) {
        const QString path = dir.filePath(QLatin1StringView(catalogue.file));
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(path)) {
            if (catalogue.everywhere)
                qCWarning(lcTranslations).noquote() << "Qt's Turkish texts not loaded from" << path
                                                    << "- its dialogs stay in English";
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        // Moving the unique_ptr leaves the translator at its address, so the installed pointer
        // stays valid.
        installedTranslators->push_back(std::move(translator));
        loaded << path;
    }
    return loaded;
}

} // namespace Widgets
