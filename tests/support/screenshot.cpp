/*
 * Saves a picture of a window and fails the running test if the picture or the window's layout
 * looks wrong. Saving settles pending layout work, grabs the window, writes the file and reads it
 * back to compare. The fault check then looks for an empty picture and for labels, buttons and
 * group boxes too small for their text. A path is returned only when all of this passes; otherwise
 * the result is empty.
 */
#include "screenshot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Pixels that must differ from the picture's most common colour for it to show anything.
constexpr int MinDrawnPixels = 50;

QString describe(const QWidget &widget, const QString &text)
{
    return u"%1 \"%2\""_s.arg(QString::fromLatin1(widget.metaObject()->className()), text);
}

QString tooNarrow(const QWidget &widget, const QString &text, int needed)
{
    return u"%1 is %2 px wide, its text needs %3"_s.arg(describe(widget, text))
        .arg(widget.width())
        .arg(needed);
}

// Finds the most frequent colour and counts the pixels that differ from it. In a 100 by 100
// picture with 9960 pixels of one colour, 40 differ and it is blank; with 9950, 50 differ and it
// is not.
bool isBlank(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    int most = 0;
    for (const int count : std::as_const(counts))
        most = qMax(most, count);
    return qsizetype(picture.width()) * picture.height() - most < MinDrawnPixels;
}

} // namespace

QStringList screenshotFaults(const QWidget &window, const QImage &picture)
{
    QStringList faults;
    if (!window.isVisible())
        faults << u"the window is not shown"_s;
    if (picture.isNull() || picture.width() < 2 || picture.height() < 2) {
        faults << u"the picture has no size"_s;
        return faults;
    }
    if (isBlank(picture))
        faults << u"the picture is all one colour: nothing is drawn"_s;

    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        // Visibility is judged relative to the window, so children are checked even if the window
        // itself is hidden, while those on a hidden page are skipped.
        if (!widget->isVisibleTo(&window))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            if (label->text().isEmpty() || label->hasScaledContents())
                continue;
            if (label->wordWrap()) {
                // A wrapping label may be narrower than its text, so what counts is whether its
                // height holds the lines at the present width.
                if (label->height() < label->heightForWidth(label->width())) {
                    faults << u"%1 is %2 px high, its text needs %3"_s
                                  .arg(describe(*label, label->text()))
                                  .arg(label->height())
                                  .arg(label->heightForWidth(label->width()));
                }
            } else if (label->width() < label->sizeHint().width()) {
                faults << tooNarrow(*label, label->text(), label->sizeHint().width());
            }
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            if (!button->text().isEmpty() && button->width() < button->sizeHint().width())
                faults << tooNarrow(*button, button->text(), button->sizeHint().width());
        } else if (const auto *group = qobject_cast<const QGroupBox *>(widget)) {
            // For a group box the minimum size hint is the measure, as it takes the title's width
            // into account.
            if (!group->title().isEmpty() && group->width() < group->minimumSizeHint().width())
                faults << tooNarrow(*group, group->title(), group->minimumSizeHint().width());
        }
    }
    return faults;
}

QString saveScreenshot(QWidget &window, const QString &folder, const QString &name)
{
    // The environment variable overrides the caller's folder. With no folder, or one that cannot
    // be created, the result is empty but no test failure is recorded.
    const QString kept = qEnvironmentVariable("B2B_SCREENSHOTS");
    const QString target = kept.isEmpty() ? folder : kept;
    if (target.isEmpty() || !QDir().mkpath(target))
        return {};
    // The suffix of the name selects the image format, which has to be lossless to pass the
    // comparison below.
    const QString path = QDir(target).filePath(name);
    // What a person sees: a caption changed just now has its room once the layout requests
    // already posted are handled, before the screen is painted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage picture = window.grab().toImage();
    // Written either way, so that a person can look at what the faults are about.
    if (!picture.save(path)
        || QImage(path).convertToFormat(QImage::Format_ARGB32)
               != picture.convertToFormat(QImage::Format_ARGB32)) {
        // Reached when saving fails or the file read back differs. Both images are compared as
        // ARGB32, so a different pixel format after loading does not count as a difference.
        ADD_FAILURE() << "the picture " << path.toStdString() << " was not written whole";
        return {};
    }
    const QStringList faults = screenshotFaults(window, picture);
    if (!faults.isEmpty()) {
        ADD_FAILURE() << "the picture " << path.toStdString() << " shows faults:\n  "
                      << faults.join(u"\n  "_s).toStdString();
        return {};
    }
    return path;
}
