/*
 * Opens real dialog boxes and answers them from a timer, because a dialog call returns only once
 * its box is closed. A User is created before the call; its timer ticks inside the box's event
 * loop, records what the box shows in a Seen and presses a button. The test then compares that
 * record and the returned answer with what it expects. The two file dialog cases use timers of
 * their own, since they must set a folder and a name. The last case asks from a worker thread
 * while the main thread keeps its events running.
 */
#include "support/modalguard.h"
#include "widgets/qtdialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;
using Dialogs = Common::Dialogs;

namespace {

// What a box showed, copied while it was open, because the checks run after the call has returned
// and the box may be gone.
struct Seen
{
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    Qt::TextFormat textFormat = Qt::AutoText; // of the label that shows the text
    QString readOut;                          // that label as a screen reader reads it
    QString editName;                         // the input box as a screen reader names it
    // Set when a box was found and read, whether or not the wanted button was in it. While it is
    // false, the other fields hold only their defaults.
    bool answered = false;
    QWidget *parent = nullptr; // the window the box stands over
    // Width of the box without its window frame, in pixels.
    int width = 0;
};

// Plays the user: waits for the next modal window, notes what it shows and presses the
// button with the given caption (or Escape when the caption is empty). An input dialog gets
// `typed` first.
class User
{
public:
    // Create it before the call that opens the box: that call blocks, and a User made after it
    // would come too late. A null `typed` leaves the input's text alone.
    explicit User(QString press, QString typed = QString())
        : m_press(std::move(press))
        , m_typed(std::move(typed))
    {
        // The lambda holds `this`, so a User has to stay where it was created while the timer
        // runs.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { look(); });
        m_timer.start(10);
    }

    // The reference is good only as long as the User lives.
    const Seen &seen() const { return m_seen; }

private:
    // Runs every 10 ms until a modal window is visible, then handles that one and stops. A second
    // box therefore needs a second User.
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the box is touched, so that events handled further down cannot start a
        // second look at the same box.
        m_timer.stop();
        const ModalGuard closeAtEnd(modal);
        m_seen.title = modal->windowTitle();
        m_seen.parent = modal->parentWidget();
        m_seen.width = modal->width();
        // Any other kind of modal window leaves the text empty. A box without a default button
        // leaves defaultButton empty too.
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_seen.text = box->text();
            if (box->defaultButton())
                m_seen.defaultButton = box->defaultButton()->text();
        }
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            m_seen.text = input->labelText();
            // Tests for null, not for empty: an empty but non-null string would still replace the
            // text already in the box.
            if (!m_typed.isNull())
                input->setTextValue(m_typed);
        }
        // The label showing the text: the box's own, or the input dialog's only one.
        QLabel *label = qobject_cast<QMessageBox *>(modal)
                            ? modal->findChild<QLabel *>(u"qt_msgbox_label"_s)
                            : modal->findChild<QLabel *>();
        // Without a label, textFormat stays AutoText and readOut stays empty, so the plain text
        // checks fail rather than reading through a null pointer.
        if (label) {
            m_seen.textFormat = label->textFormat();
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label))
                m_seen.readOut = iface->text(QAccessible::Name);
        }
        // A box without a line edit leaves editName empty.
        if (QLineEdit *edit = modal->findChild<QLineEdit *>()) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit))
                m_seen.editName = iface->text(QAccessible::Name);
        }
        QAbstractButton *target = nullptr;
        // findChildren() searches all levels and returns hidden buttons too; only those the user
        // can see are listed or pressed.
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            if (!button->isVisible())
                continue;
            m_seen.buttons.append(button->text());
            if (button->text() == m_press)
                target = button;
        }
        m_seen.answered = true;
        // If no visible button has the wanted caption, the window is closed anyway. The blocked
        // dialog call can then return and the test can fail on its checks instead of hanging.
        if (m_press.isEmpty())
            QTest::keyClick(modal, Qt::Key_Escape);
        else if (target)
            target->click();
        else
            modal->close();
    }

    // Compared with the whole button text, so a mnemonic's ampersand would count as part of the
    // caption.
    QString m_press;
    QString m_typed;
    QTimer m_timer;
    Seen m_seen;
};

// One question: the buttons asked for, what the user presses and the answer that must come back.
struct QuestionCase
{
    const char *name;
    Dialogs::Buttons buttons;
    const char16_t *press; // empty: Escape
    Dialogs::Button expected;
    // The first caption is also the one expected on the default button; the order of the rest does
    // not matter.
    QStringList captions;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const QuestionCase &c, std::ostream *os)
{
    *os << c.name;
}

class QtDialogsQuestion : public ::testing::TestWithParam<QuestionCase>
{};

// The default button is checked along with the answer, so a press of Enter is covered without
// being played.
TEST_P(QtDialogsQuestion, TurkishButtonsAndTheAnswerPressed)
{
    const QuestionCase &c = GetParam();
    Widgets::QtDialogs dialogs;
    User user{QString::fromUtf16(c.press)};
    const auto answer
        = dialogs.question(u"Bu ürünü sepetinizden silmek istediğinizden emin misiniz?"_s,
                           u"Onay"_s,
                           Dialogs::Icon::Warning,
                           c.buttons);
    // Fatal: without a box the record is empty, and the checks below would only repeat that
    // failure.
    ASSERT_TRUE(user.seen().answered);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(user.seen().title, u"Onay"_s);
    EXPECT_EQ(user.seen().text, u"Bu ürünü sepetinizden silmek istediğinizden emin misiniz?"_s);
    // Platforms lay the buttons of a box out in different orders, so both lists are sorted before
    // comparing. The sort works on copies, which leaves c.captions.first() as the expected
    // default.
    QStringList shown = user.seen().buttons;
    shown.sort();
    QStringList expected = c.captions;
    expected.sort();
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(user.seen().defaultButton, c.captions.first());
}

INSTANTIATE_TEST_SUITE_P(Boxes,
                         QtDialogsQuestion,
                         ::testing::Values(QuestionCase{"yes",
                                                        Dialogs::Buttons::YesNo,
                                                        u"Evet",
                                                        Dialogs::Button::Yes,
                                                        {u"Evet"_s, u"Hayır"_s}},
                                           QuestionCase{"no",
                                                        Dialogs::Buttons::YesNo,
                                                        u"Hayır",
                                                        Dialogs::Button::No,
                                                        {u"Evet"_s, u"Hayır"_s}},
                                           QuestionCase{"escape is no",
                                                        Dialogs::Buttons::YesNo,
                                                        u"",
                                                        Dialogs::Button::No,
                                                        {u"Evet"_s, u"Hayır"_s}},
                                           QuestionCase{"cancel of three",
                                                        Dialogs::Buttons::YesNoCancel,
                                                        u"İptal",
                                                        Dialogs::Button::Cancel,
                                                        {u"Evet"_s, u"Hayır"_s, u"İptal"_s}},
                                           QuestionCase{"ok of two",
                                                        Dialogs::Buttons::OkCancel,
                                                        u"Tamam",
                                                        Dialogs::Button::Ok,
                                                        {u"Tamam"_s, u"İptal"_s}}),
                         [](const auto &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "escape is no" becomes "escape_is_no".
                             std::string s = info.param.name;
                             std::replace(s.begin(), s.end(), ' ', '_');
                             return s;
                         });

// Named answers: the box shows them as they are, the first is the default, Escape is the last.
TEST(QtDialogsChoose, NamedButtonsAndTheIndexPressed)
{
    const QStringList answers{u"Ekle"_s, u"Değiştir"_s, u"İptal"_s};
    // Each number is the position in `answers`: "Değiştir" is 1 and "Ekle" is 0. The null string
    // makes the User press Escape, which must give 2, the last position.
    for (const auto &[press, expected] :
         {std::pair{u"Değiştir"_s, 1}, std::pair{u"Ekle"_s, 0}, std::pair{QString(), 2}}) {
        SCOPED_TRACE(press.toStdString());
        // A new User for each round, because one stops its timer after its first box.
        Widgets::QtDialogs dialogs;
        User user{press};
        EXPECT_EQ(dialogs.choose(u"Listedeki 2 ürün sepetinizde zaten var."_s,
                                 u"Onay"_s,
                                 Dialogs::Icon::Question,
                                 answers),
                  expected);
        ASSERT_TRUE(user.seen().answered);
        QStringList shown = user.seen().buttons;
        shown.sort();
        QStringList sorted = answers;
        sorted.sort();
        EXPECT_EQ(shown, sorted);
        EXPECT_EQ(user.seen().defaultButton, u"Ekle"_s);
    }
}

// message() is checked through the record alone. Comparing the whole button list also shows that
// there is no second button.
TEST(QtDialogsMessage, OneTamamButton)
{
    Widgets::QtDialogs dialogs;
    User user{u"Tamam"_s};
    dialogs.message(u"Sepet Güncellendi."_s);
    ASSERT_TRUE(user.seen().answered);
    EXPECT_EQ(user.seen().text, u"Sepet Güncellendi."_s);
    EXPECT_EQ(user.seen().buttons, QStringList{u"Tamam"_s});
}

// Makes a window the active one once the activation a closed box hands back has arrived.
void bringToFront(QWidget &window)
{
    QTest::qWait(50);
    window.raise();
    window.activateWindow();
    // In a helper, a failed ASSERT leaves only the helper: the failure is recorded and the calling
    // test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(QApplication::activeWindow(), &window);
}

TEST(QtDialogsPlacement, ABoxStandsOverTheWindowTheUserWorksIn)
{
    // Declared before the basket, which is its child and also lives on the stack. The basket is
    // then destroyed first and leaves its parent's list; in the other order the parent would
    // delete it as well.
    QWidget main;
    main.setWindowTitle(u"Ana Pencere"_s);
    main.resize(600, 400);
    Widgets::QtDialogs dialogs(&main);
    main.show();
    bringToFront(main);
    {
        User user{u"Tamam"_s};
        dialogs.message(u"Sepet Güncellendi."_s);
        ASSERT_TRUE(user.seen().answered);
        EXPECT_EQ(user.seen().parent, &main);
    }

    // A window of its own in front (the basket, the search): the box is over it, not the main one.
    QDialog basket(&main);
    basket.setWindowTitle(u"Sepet"_s);
    basket.resize(400, 300);
    // Shown without being modal, so the User's search for a modal window passes over it and finds
    // only the box.
    basket.show();
    bringToFront(basket);
    {
        User user{u"Evet"_s};
        dialogs.question(u"Silinsin mi?"_s,
                         u"Sepet"_s,
                         Dialogs::Icon::Question,
                         Dialogs::Buttons::YesNo);
        ASSERT_TRUE(user.seen().answered);
        EXPECT_EQ(user.seen().parent, &basket);
    }
    // The box just closed may have moved the activation, so the basket is made active again before
    // the next one opens.
    bringToFront(basket);
    {
        User user{u"Tamam"_s, u"3"_s};
        QString value;
        dialogs.input(u"Miktar"_s, u"Miktar giriniz"_s, value);
        ASSERT_TRUE(user.seen().answered);
        EXPECT_EQ(user.seen().parent, &basket);
    }
}

TEST(QtDialogsCaption, AShortTextStillShowsTheWholeCaption)
{
    // Much longer than the text "Tamam.", so a box sized by its text alone would be too narrow for
    // it.
    const QString caption = u"Sipariş Gönderilemedi - Bağlantı Kesildi, Sepetiniz Korundu"_s;
    Widgets::QtDialogs dialogs;
    User user{u"Tamam"_s};
    dialogs.question(u"Tamam."_s, caption, Dialogs::Icon::Warning, Dialogs::Buttons::Ok);
    ASSERT_TRUE(user.seen().answered);
    // A bold application font stands in for the title bar's font. With a caption 400 pixels wide
    // in it, the box has to be at least 500 wide.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    // Beside the caption a title bar holds the window's icon and its buttons.
    EXPECT_GE(user.seen().width, QFontMetrics(titleFont).horizontalAdvance(caption) + 100);
}

TEST(QtDialogsInput, AcceptGivesTheTextCancelKeepsTheValue)
{
    Widgets::QtDialogs dialogs;
    // Both passed in and written back: it starts as 1, becomes 7 on "Tamam" and must still be 7
    // after "İptal".
    QString value = u"1"_s;
    {
        User user{u"Tamam"_s, u"7"_s};
        EXPECT_TRUE(
            dialogs.input(u"Sipariş Miktarı"_s, u"Lütfen sipariş miktarını belirleyiniz"_s, value));
        EXPECT_EQ(user.seen().title, u"Sipariş Miktarı"_s);
        EXPECT_EQ(user.seen().text, u"Lütfen sipariş miktarını belirleyiniz"_s);
        EXPECT_TRUE(user.seen().buttons.contains(u"İptal"_s));
    }
    EXPECT_EQ(value, u"7"_s);
    {
        // The 9 is typed before the cancel, so an input that wrote its text back regardless would
        // show up as 9 below.
        User user{u"İptal"_s, u"9"_s};
        EXPECT_FALSE(dialogs.input(u"Sipariş Miktarı"_s, u"Lütfen"_s, value));
    }
    EXPECT_EQ(value, u"7"_s);
}

// Texts from the database and the driver may hold anything; a box shows them as they are and
// never lays them out as HTML (no picture fetched, no part hidden).
enum class BoxKind { Message, Error, Question, Input };

struct PlainCase
{
    const char *name;
    BoxKind kind;
};

void PrintTo(const PlainCase &c, std::ostream *os)
{
    *os << c.name;
}

class QtDialogsPlainText : public ::testing::TestWithParam<PlainCase>
{};

// The same text goes through each kind of box. Its format, and the way a screen reader gets it,
// must both show that no markup was interpreted.
TEST_P(QtDialogsPlainText, ShowsMarkupAsItStands)
{
    // Laid out as HTML, the tags would vanish and the entity would shrink to a single ampersand,
    // so the text read out could not equal this one.
    const QString text
        = u"[Microsoft][ODBC] <b>CARI</b> <img src=\"http://127.0.0.1:9/x.png\"> &amp; <br>son"_s;
    Widgets::QtDialogs dialogs;
    // Escape closes each of the four kinds, so no caption is needed. The braces matter: with round
    // brackets this line would declare a function.
    User user{QString()};
    QString value;
    switch (GetParam().kind) {
    case BoxKind::Message:
        dialogs.message(text);
        break;
    case BoxKind::Error:
        dialogs.error(text);
        break;
    case BoxKind::Question:
        dialogs.question(text, u"Onay"_s, Dialogs::Icon::Question, Dialogs::Buttons::YesNo);
        break;
    case BoxKind::Input:
        // Here the title comes first and the text under test is the prompt; question() takes them
        // the other way round.
        dialogs.input(u"Sipariş Notu"_s, text, value);
        break;
    }
    ASSERT_TRUE(user.seen().answered);
    EXPECT_EQ(user.seen().textFormat, Qt::PlainText);
    EXPECT_EQ(user.seen().readOut, text) << qPrintable(user.seen().readOut);
    // Only the input box has a line edit, and its prompt must also serve as that edit's accessible
    // name.
    if (GetParam().kind == BoxKind::Input) {
        EXPECT_EQ(user.seen().editName, text) << qPrintable(user.seen().editName);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes,
                         QtDialogsPlainText,
                         ::testing::Values(PlainCase{"message", BoxKind::Message},
                                           PlainCase{"error", BoxKind::Error},
                                           PlainCase{"question", BoxKind::Question},
                                           PlainCase{"input", BoxKind::Input}),
                         [](const auto &info) { return std::string(info.param.name); });

// The payment check asks from its worker thread; the box must still appear on the window thread.
// A name typed without a suffix gets the filter's before the dialog accepts it, so the overwrite
// question and the file written are about the same name.
TEST(QtDialogsSaveFile, ANameWithoutSuffixGetsTheFiltersOwn)
{
    // The suffix comes from the first filter: "xlsx" wins although a filter for all files follows.
    // A bare star names no suffix and gives an empty string.
    EXPECT_EQ(Widgets::QtDialogs::defaultSuffix(u"PDF Dosyası (*.pdf)"_s), u"pdf"_s);
    EXPECT_EQ(Widgets::QtDialogs::defaultSuffix(u"Excel Dosyaları (*.xlsx);;Tüm Dosyalar (*)"_s),
              u"xlsx"_s);
    EXPECT_EQ(Widgets::QtDialogs::defaultSuffix(u"Tüm Dosyalar (*)"_s), QString());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QTimer typist;
    // The lambda uses `folder` by reference; the timer is declared after it and so is destroyed
    // first.
    QObject::connect(&typist, &QTimer::timeout, &typist, [&] {
        // The cast gives null both when nothing is modal and when the modal window is of another
        // kind; the next tick then tries again.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        typist.stop();
        // It opens in the user's documents, not in the working (program) folder.
        EXPECT_EQ(dialog->directory().absolutePath(),
                  QDir(Widgets::QtDialogs::startFolder()).absolutePath());
        // EXPECT rather than ASSERT inside the lambda: a fatal failure would return before
        // accept(), leaving the dialog open and saveFile() blocked.
        EXPECT_NE(dialog->directory().absolutePath(), QDir::currentPath());
        // The new temporary folder is empty, so no overwrite question can come up and hold the
        // test.
        dialog->setDirectory(folder.path());
        dialog->selectFile(u"ekstre"_s);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    typist.start(10);
    Widgets::QtDialogs dialogs;
    // Blocks until the timer above has accepted the dialog. "ekstre" must come back as
    // "ekstre.pdf"; the folder is not compared.
    const QString chosen = dialogs.saveFile(u"Ekstre"_s, u"ekstre"_s, u"PDF Dosyası (*.pdf)"_s);
    EXPECT_EQ(QFileInfo(chosen).fileName(), u"ekstre.pdf"_s);
}

// A list to read is picked among the files that exist, in the filter's kinds.
TEST(QtDialogsOpenFile, GivesTheChosenExistingFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file has to be there before the dialog opens, because ExistingFile mode does not accept
    // a missing name. Its content plays no part, so it stays empty.
    QFile list(folder.filePath(u"liste.csv"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    QTimer picker;
    // Works like the typist of the save case: wait for the dialog, stop, choose, accept.
    QObject::connect(&picker, &QTimer::timeout, &picker, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        picker.stop();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog->windowTitle(), u"Listeyi Yükle"_s);
        dialog->setDirectory(folder.path());
        dialog->selectFile(u"liste.csv"_s);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    picker.start(10);
    Widgets::QtDialogs dialogs;
    const QString chosen = dialogs.openFile(u"Listeyi Yükle"_s, u"CSV Dosyaları (*.csv)"_s);
    EXPECT_EQ(QFileInfo(chosen).fileName(), u"liste.csv"_s);
}

// The worker stays blocked in question() until the box is answered, while the User's timer ticks
// on the main thread.
TEST(QtDialogsThreads, QuestionFromAWorkerThread)
{
    Widgets::QtDialogs dialogs;
    User user{u"Evet"_s};
    // Written by the worker and read by the main thread; it keeps -1 until question() has
    // returned.
    std::atomic<int> answer{-1};
    QThread *worker = QThread::create([&] {
        answer = int(dialogs.question(u"Devam?"_s,
                                      u"Onay"_s,
                                      Dialogs::Icon::Question,
                                      Dialogs::Buttons::YesNo));
    });
    worker->start();
    // Keeps the main thread's events running, which both the box and the User's timer need. A
    // plain wait for the thread would block them, and neither side could go on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 10000));
    // QThread::create() hands the thread to its caller, and it may be deleted only once it has
    // finished.
    delete worker;
    EXPECT_TRUE(user.seen().answered);
    EXPECT_EQ(answer.load(), int(Dialogs::Button::Yes));
}

} // namespace
