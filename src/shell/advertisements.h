#pragma once

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>

namespace Common {
class Dialogs;
}
namespace Data {
class TDM;
}

namespace Shell {

// One advertisement of the main window's column: a row of TVK_PARAMETRE with its caption and
// the product's picture (the search window's rotating pictures are another table's rows).
struct ColumnAdvertisement
{
    int productId = 0; // STOKID
    QString caption;   // DETAIL
    QImage picture;
};

// The advertisement column's data: which advertisements it shows with which pictures, the
// product behind a click, and how the panels move.
class Advertisements
{
public:
    // pictureFolder: the program's "Temp" folder, where each product's picture is kept.
    Advertisements(Common::Dialogs &dialogs, Data::TDM &dm, const QString &pictureFolder);

    // Whether there is anything to read from: before the start-up sequence has given the data
    // module its connection there is not, and the column waits instead of showing an error.
    bool canRead() const;

    struct Reading
    {
        QList<ColumnAdvertisement> advertisements;
        bool complete = true; // false: a failure was shown and the list ends before it
    };
    // The column's advertisements in the order of `Reklam`, which is read once per run: an open
    // dataset is not read again, so a later reload shows the same advertisements. A product's
    // picture is saved from PIC into <folder>/<STOKID>.jpg only when that file is missing (or
    // no longer decodes) and is then always loaded from there, so it never changes during a run
    // either. PIC is decoded before it is saved: an advertisement whose picture is missing or
    // does not decode is left out (logged once), the others go on. A picture that cannot be
    // saved is shown as an error and the list stops there.
    Reading read();

    QString picturePath(int productId) const;

    // One step of the column: every panel, in creation order, goes up a pixel; one whose top
    // reaches `wrapAt` goes directly under the panel before it (the first under the last, a
    // lone panel under itself).
    static void scroll(QList<int> &tops, int panelHeight, int wrapAt);

private:
    bool cachePicture(int productId, const QByteArray &picture, const QString &path);
    void skipPicture(int productId, bool missing);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    QString m_pictureFolder;
    QSet<int> m_skipped; // products whose picture was left out, logged once per run
};

} // namespace Shell
