#include "qtdialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

using Dialogs = Common::Dialogs;

// Runs fn on the window thread and returns its result; boxes cannot be shown elsewhere.
template<typename Fn>
auto onWindowThread(Fn fn)
{
    using Result = decltype(fn());
    if (QThread::currentThread() == qApp->thread())
        return fn();
    Result result{};
    QMetaObject::invokeMethod(
        qApp, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None:
        return QMessageBox::NoIcon;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

struct BoxButton
{
    Dialogs::Button button;
    QMessageBox::StandardButton standard;
    QString caption;
};

// The system's own captions, set on every box: never the ones of Qt's Turkish catalogue ("&Evet",
// with a shortcut mark), so a box reads the same whether that catalogue is installed or not.
QList<BoxButton> boxButtons(Dialogs::Buttons buttons)
{
    const BoxButton ok{Dialogs::Button::Ok, QMessageBox::Ok, u"Tamam"_s};
    const BoxButton yes{Dialogs::Button::Yes, QMessageBox::Yes, u"Evet"_s};
    const BoxButton no{Dialogs::Button::No, QMessageBox::No, u"Hayır"_s};
    const BoxButton cancel{Dialogs::Button::Cancel, QMessageBox::Cancel, u"İptal"_s};
    switch (buttons) {
    case Dialogs::Buttons::Ok:
        return {ok};
    case Dialogs::Buttons::YesNo:
        return {yes, no};
    case Dialogs::Buttons::YesNoCancel:
        return {yes, no, cancel};
    case Dialogs::Buttons::OkCancel:
        return {ok, cancel};
    }
    return {ok};
}

// The window a box or picker stands over and is modal to: the one the user works in (a modal
// window, the basket or the search in front), else the program's own.
QWidget *windowInFront(QWidget *fallback)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return modal;
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && !active->windowFlags().testFlag(Qt::Popup)
        && !active->windowFlags().testFlag(Qt::ToolTip))
        return active;
    return fallback;
}

// Room beside the caption in a title bar: the window's icon and its buttons.
constexpr int TitleBarRoom = 130;

// A box is as wide as its text; a short text under a long caption would cut the caption, so
// the box gets at least the caption's width. The title bar's font is the desktop's, not
// ours: bold measures for the wider of the usual ones.
void fitCaption(QMessageBox &box)
{
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarRoom;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QMargins margins = grid->contentsMargins();
    // The box sizes itself from its layout's minimum whenever it is shown: a spacer across the
    // columns is the width it keeps.
    grid->addItem(new QSpacerItem(needed - margins.left() - margins.right(),
                                  0,
                                  QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(),
                  0,
                  1,
                  grid->columnCount());
}

QString applicationCaption()
{
    return QGuiApplication::applicationDisplayName();
}

// One box; the first button is the default, the last answers Escape and the close button.
Dialogs::Button showBox(QWidget *parent,
                        const QString &text,
                        const QString &caption,
                        Dialogs::Icon icon,
                        Dialogs::Buttons buttons)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, windowInFront(parent));
    // Texts come from the database and the driver too: a "<" there is shown, never followed.
    box.setTextFormat(Qt::PlainText);
    const QList<BoxButton> choices = boxButtons(buttons);
    for (const BoxButton &choice : choices)
        box.addButton(choice.standard)->setText(choice.caption);
    box.setDefaultButton(choices.first().standard);
    box.setEscapeButton(box.button(choices.last().standard));
    fitCaption(box);
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const BoxButton &choice : choices)
        if (choice.standard == pressed)
            return choice.button;
    return choices.last().button;
}

} // namespace

QtDialogs::QtDialogs(QWidget *parent)
    : m_parent(parent)
{}

void QtDialogs::message(const QString &text)
{
    onWindowThread(
        [&] { return showBox(m_parent, text, applicationCaption(), Icon::None, Buttons::Ok); });
}

void QtDialogs::error(const QString &text)
{
    onWindowThread(
        [&] { return showBox(m_parent, text, applicationCaption(), Icon::Error, Buttons::Ok); });
}

Dialogs::Button QtDialogs::question(const QString &text,
                                    const QString &caption,
                                    Icon icon,
                                    Buttons buttons)
{
    return onWindowThread([&] { return showBox(m_parent, text, caption, icon, buttons); });
}

int QtDialogs::choose(const QString &text,
                      const QString &caption,
                      Icon icon,
                      const QStringList &answers)
{
    return onWindowThread([&] {
        QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, windowInFront(m_parent));
        box.setTextFormat(Qt::PlainText);
        QList<QAbstractButton *> buttons;
        for (qsizetype i = 0; i < answers.size(); ++i) {
            const QMessageBox::ButtonRole role = i == 0 ? QMessageBox::AcceptRole
                                                 : i + 1 == answers.size()
                                                     ? QMessageBox::RejectRole
                                                     : QMessageBox::ActionRole;
            buttons << box.addButton(answers.at(i), role);
        }
        if (buttons.isEmpty())
            return -1;
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
        box.setEscapeButton(buttons.last());
        fitCaption(box);
        box.exec();
        const qsizetype pressed = buttons.indexOf(box.clickedButton());
        return int(pressed < 0 ? buttons.size() - 1 : pressed);
    });
}

bool QtDialogs::input(const QString &caption, const QString &prompt, QString &value)
{
    return onWindowThread([&] {
        QInputDialog dialog(windowInFront(m_parent));
        dialog.setWindowTitle(caption);
        // The prompt's label names the box for a screen reader (its buddy), and a label with
        // a buddy takes "&" for a shortcut mark: doubled, it shows as it stands.
        dialog.setLabelText(QString(prompt).replace(u'&', u"&&"_s));
        for (QLabel *label : dialog.findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText);
        dialog.setTextValue(value);
        dialog.setOkButtonText(u"Tamam"_s);
        dialog.setCancelButtonText(u"İptal"_s);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        value = dialog.textValue();
        return true;
    });
}

// The first "*.ext" of a filter such as "PDF Dosyası (*.pdf)"; empty when there is none.
QString QtDialogs::defaultSuffix(const QString &filter)
{
    const QRegularExpressionMatch match = QRegularExpression(u"\\*\\.([A-Za-z0-9]+)"_s).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString QtDialogs::startFolder()
{
    // Not the working folder, which is the program's: under the programs folder it is not the
    // user's to write, and not where he looks for his files.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString QtDialogs::inStartFolder(const QString &name)
{
    if (name.isEmpty() || !QFileInfo(name).isRelative())
        return name;
    return QDir(startFolder()).filePath(name);
}

QString QtDialogs::saveFile(const QString &caption,
                            const QString &suggestedName,
                            const QString &filter)
{
    return onWindowThread([&] {
        QFileDialog dialog(windowInFront(m_parent), caption, inStartFolder(suggestedName), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The name typed without a suffix gets the filter's, before the overwrite question: the
        // question is about the file that will be written.
        dialog.setDefaultSuffix(defaultSuffix(filter));
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    });
}

QString QtDialogs::openFile(const QString &caption, const QString &filter)
{
    return onWindowThread([&] {
        QFileDialog dialog(windowInFront(m_parent), caption, startFolder(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    });
}

} // namespace Widgets
