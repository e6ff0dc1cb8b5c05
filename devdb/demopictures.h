#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

namespace DevDb {

// Pictures of the demo ERP, drawn with QPainter: product photos per product group, the
// advertisements of the main window and the search window, and the banner. Texts are drawn only
// when a QGuiApplication exists (fonts need one); without it the pictures carry shapes alone.
class DemoPictures
{
public:
    // A product group's catalogue picture (PNG, 480 x 360).
    static QByteArray productPicture(const QString &groupName, int variant);
    // An advertisement of the main window's column (JPEG, 300 x 250): product, brand, price.
    static QByteArray advertisement(const QString &productName,
                                    const QString &brand,
                                    const QString &priceText,
                                    int variant);
    // A picture of the search window's rotation (PNG, 640 x 240).
    static QByteArray showcase(const QString &title, const QString &subtitle, int variant);
    // The banner shown after login (PNG, 900 x 400).
    static QByteArray banner(const QString &title, const QString &subtitle);

    // The colour of a variant, the same for a group wherever it is drawn.
    static QColor accent(int variant);
};

} // namespace DevDb
