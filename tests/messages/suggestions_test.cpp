/*
 * Checks how a dealer's user writes a message from the suggestions window and reads the reply to
 * it. The length limits and the line-break conversion are tested first, through static calls that
 * need no window or database. The other tests drive the list window and the message dialog over a
 * development database, then compare what they show with what SQL finds in B2B_ONERI_SIKAYET. The
 * opening click does not return while the modal dialog is up, so actions inside it are queued on a
 * timer before the click. Several tests also check that the refresh timer pauses for the dialog
 * and runs again afterwards.
 */
#include "messages/messagesconstants.h"
#include "messages/onerisikayet.h"
#include "messages/soyaz.h"
#include "messages/suggestions.h"

#include "data/sharedstatements.h"
#include "support/devdbfixture.h"
#include "support/modalguard.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using Messages::Suggestions;
using Messages::TOneriSikayet;
using Messages::TSO_Yaz;

namespace {

// --- what "Onayla" refuses ---------------------------------------------------------------------

struct RefusalCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    QString subject;
    QStringList lines;
    QString refusal; // empty: accepted
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RefusalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase &c, std::ostream *os)
{
    *os << c.name;
}

// Shared by the table below and the window test, so both hold the dialog to the same wording.
const QString SubjectTooShort = u"Lütfen konu başlığı belirleyiniz."_s;
const QString TextTooShort = u"Mesajınız en az 20 karakterden oluşmalıdır."_s;

class NewMessageCheck : public ::testing::TestWithParam<RefusalCase>
{};

TEST_P(NewMessageCheck, RefusesWithItsMessageOrAccepts)
{
    const std::optional<QString> refusal = Suggestions::refusal(GetParam().subject,
                                                                GetParam().lines);
    // Acceptance needs its own branch: every string starts with an empty one, so the prefix check
    // below would pass for any refusal.
    if (GetParam().refusal.isEmpty()) {
        EXPECT_FALSE(refusal) << qPrintable(refusal.value_or(QString()));
    } else {
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(refusal);
        // Compared as a prefix, since the table gives just the opening words of the two
        // upper-limit messages.
        EXPECT_TRUE(refusal->startsWith(GetParam().refusal)) << qPrintable(*refusal);
    }
}

// Stored with its line break it counts 22, inside both text limits, so the cases using it depend
// on the subject alone.
const QString Twenty = u"Yirmi karakterlik ms"_s; // 20 characters

// The cases sit on both sides of each limit: subject 4 and 5, 200 and 201; text 19 and 20, 500 and
// 501. Text is measured as it is stored, each line plus two for its break, so "On yedi karakter."
// counts 17 + 2 = 19 and is refused. Where subject and text are both too short, the subject's
// message is expected.
INSTANTIATE_TEST_SUITE_P(
    Messages,
    NewMessageCheck,
    ::testing::Values(
        RefusalCase{"SubjectOfFourRefused", u"Kagı"_s, {Twenty}, SubjectTooShort},
        RefusalCase{"SubjectOfFiveAccepted", u"Kargo"_s, {Twenty}, {}},
        // 18 characters and the line break's two.
        RefusalCase{"OneLineOfEighteenAccepted", u"Kargo"_s, {u"On sekiz karakter."_s}, {}},
        RefusalCase{"OneLineOfSeventeenRefused", u"Kargo"_s, {u"On yedi karakter."_s}, TextTooShort},
        RefusalCase{"EmptyTextRefused", u"Kargo"_s, {}, TextTooShort},
        RefusalCase{"SubjectCheckedFirst", u"Kar"_s, {}, SubjectTooShort},
        RefusalCase{"SubjectOf200Accepted", QString(200, u'ş'), {Twenty}, {}},
        RefusalCase{"SubjectOf201Refused",
                    QString(201, u'ş'),
                    {Twenty},
                    u"Konu başlığı en fazla 200 karakter olabilir"_s},
        // 498 characters and the line break: exactly what KONU holds.
        RefusalCase{"TextStoredAs500Accepted", u"Kargo"_s, {QString(498, u'ğ')}, {}},
        RefusalCase{"TextStoredAs501Refused",
                    u"Kargo"_s,
                    {QString(499, u'ğ')},
                    u"Mesajınız en fazla 500 karakter olabilir"_s},
        // Every line's break counts: 2 x (248 + 2) = 500, and one more empty line passes it.
        RefusalCase{"LineBreaksCountTowardsTheLimit",
                    u"Kargo"_s,
                    {QString(248, u'a'), QString(248, u'a'), QString()},
                    u"Mesajınız en fazla 500 karakter olabilir"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MessageText, IsStoredWithABreakAfterEveryLineAndShownWithout)
{
    // Empty text must give no lines at all. One empty line would be stored as a lone break and
    // count 2 towards the limits.
    EXPECT_TRUE(Suggestions::linesOf(QString()).isEmpty());
    const QStringList lines = Suggestions::linesOf(u"birinci satır\nikinci"_s);
    EXPECT_EQ(lines, (QStringList{u"birinci satır"_s, u"ikinci"_s}));
    // The last line gets its break too, which is why a text of n lines is 2n characters longer
    // than its lines together.
    EXPECT_EQ(Suggestions::storedText(lines), u"birinci satır\r\nikinci\r\n"_s);
    // The way back drops the final break, so the dialog does not show an extra empty line at the
    // end.
    EXPECT_EQ(Suggestions::shownText(u"birinci satır\r\nikinci\r\n"_s), u"birinci satır\nikinci"_s);
}

// --- the windows over the development ERP ------------------------------------------------------

// The demo dealer's first user logged in; the list window made as the program makes it.
class SuggestionsWindow : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the data module is used.
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        // Read after the dealer's login, because the ID comes from the customer record the login
        // leaves in Cari.
        m_customerId = m_dm.Cari->fieldByName(u"ID"_s).toInt();
        m_user = logInDemoUser();
        ASSERT_FALSE(m_user.isEmpty());
        m_window = std::make_unique<TOneriSikayet>(m_dialogs, m_dm);
        m_dialog = std::make_unique<TSO_Yaz>(m_dialogs);
        // The window gets a plain pointer; the fixture keeps ownership of the dialog and must keep
        // it alive as long as the window may use it.
        m_window->setMessageDialog(m_dialog.get());
    }

    void TearDown() override
    {
        // The window goes first because it holds a pointer to the dialog. After a SetUp that
        // stopped early both pointers are null, and reset() does nothing.
        m_window.reset();
        m_dialog.reset();
    }

    // Rows changed by SQL before this call are in the list the window shows, so tests that need
    // special data prepare it first.
    void open()
    {
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Counts in the table itself, by customer and user together, so the grid is compared with a
    // figure that does not come from the window.
    int ownMessages()
    {
        return scalar(u"SELECT COUNT(*) FROM B2B_ONERI_SIKAYET WHERE CARIID=:C AND USERNAME=:U"_s,
                      {{u"C"_s, m_customerId}, {u"U"_s, m_user}})
            .toInt();
    }

    // Runs `inDialog` while the message dialog is up, from the button that opens it.
    void withDialog(QPushButton *opener, const std::function<void()> &inDialog)
    {
        bool ran = false;
        // Queued before the click, since click() stays in the dialog's own event loop and the
        // timer fires there. The captures by reference hold because this function is still waiting
        // in click() when the lambda runs.
        QTimer::singleShot(0, m_dialog.get(), [&] {
            // Created before the check so that it is also destroyed when ASSERT_TRUE leaves the
            // lambda early. A dialog left open would keep click() from returning.
            const ModalGuard closeAtEnd(m_dialog.get());
            ran = true;
            ASSERT_TRUE(m_dialog->isVisible());
            inDialog();
        });
        opener->click();
        // Without this, a button that opened nothing would pass with none of the checks in
        // `inDialog` having run.
        EXPECT_TRUE(ran);
    }

    void type(const QString &subject, const QString &text)
    {
        m_dialog->subjectEdit()->setText(subject);
        m_dialog->textEdit()->setPlainText(text);
    }

    // Gives the first match, or -1 when there is none. Callers also use the result as a grid row,
    // which relies on the grid showing the rows in the dataset's order. A refresh can move rows,
    // so look the row up again after one.
    int rowWithSubject(const QString &subject) const
    {
        const Data::Dataset &list = m_window->suggestions().list();
        for (int row = 0; row < list.recordCount(); ++row) {
            if (list.value(row, u"BASLIK"_s).toString() == subject)
                return row;
        }
        return -1;
    }

    // Declared before the window and the dialog, which are built with it: members are destroyed in
    // reverse order, so it outlives both.
    ScriptedDialogs m_dialogs;
    std::unique_ptr<TOneriSikayet> m_window;
    std::unique_ptr<TSO_Yaz> m_dialog;
    int m_customerId = 0;
    QString m_user;
};

} // namespace

TEST_F(SuggestionsWindow, ListsOnlyTheUsersOwnMessagesWithStatusAndCount)
{
    // Each row differs from the user's own in one key only: the first has another user of the same
    // customer, the second the same user under another customer. A list filtered by just one of
    // the two would show one of them.
    run(u"INSERT INTO B2B_ONERI_SIKAYET (CARIID, USERNAME, TARIHSAAT, BASLIK, KONU, ISNEW) "
        "VALUES (:C, 'MEHMET YILMAZ', '2024-06-10 09:00:00', 'Başka kullanıcı', 'Metin', 1), "
        "(:D, :U, '2024-06-10 09:00:00', 'Başka cari', 'Metin', 1)"_s,
        {{u"C"_s, m_customerId}, {u"D"_s, m_customerId + 1}, {u"U"_s, m_user}});
    open();
    EXPECT_EQ(m_window->windowTitle(), u"Öneri ve Şikayet"_s);
    EXPECT_TRUE(m_window->refreshTimer().isActive());
    // Milliseconds: one refresh a minute.
    EXPECT_EQ(m_window->refreshTimer().interval(), 60000);

    Widgets::DataGrid *grid = m_window->grid();
    // Demands several messages of the user's own, so that the equal counts below cannot come from
    // two empty results.
    ASSERT_GE(ownMessages(), 2);
    EXPECT_EQ(grid->visibleRowCount(), ownMessages());
    EXPECT_EQ(rowWithSubject(u"Başka kullanıcı"_s), -1);
    EXPECT_EQ(rowWithSubject(u"Başka cari"_s), -1);
    QStringList captions;
    for (const Widgets::GridColumn &column : grid->columns())
        captions << column.displayCaption();
    EXPECT_EQ(captions,
              (QStringList{u"Tarih"_s,
                           u"Konu Başlığı"_s,
                           u"Konu İçeriği"_s,
                           u"Yetkilinin Cevabı"_s,
                           u"Durum"_s}));
    EXPECT_EQ(grid->summaryValue(0).toInt(), ownMessages());
    // One status picture for an answered message, another for a waiting one.
    const Widgets::GridColumn &status = grid->columns().at(grid->columnIndex(u"ISNEW"_s));
    const QIcon answered = status.iconFor(u"1"_s);
    const QIcon waiting = status.iconFor(u"0"_s);
    ASSERT_FALSE(answered.isNull());
    ASSERT_FALSE(waiting.isNull());
    // Compared as drawn images, because QIcon has no equality operator.
    EXPECT_NE(answered.pixmap(16).toImage(), waiting.pixmap(16).toImage());
    EXPECT_FALSE(saveScreenshot(*m_window, m_dir.path(), u"b2b-onerisikayet.png"_s).isEmpty());

    m_window->close();
    EXPECT_FALSE(m_window->refreshTimer().isActive());
}

TEST_F(SuggestionsWindow, YeniIletiRefusesInTheOpenDialogThenWritesTheMessage)
{
    open();
    const int before = ownMessages();
    withDialog(m_window->newMessageButton(), [&] {
        EXPECT_EQ(m_dialog->mode(), TSO_Yaz::Mode::Writing);
        EXPECT_EQ(m_dialog->width(), 410);
        EXPECT_TRUE(m_dialog->subjectEdit()->text().isEmpty());
        EXPECT_FALSE(m_window->refreshTimer().isActive()); // paused around the dialog

        // The text is just long enough at 18 + 2 = 20, so the subject of four is the sole reason
        // for the refusal.
        type(u"Kagı"_s, u"On sekiz karakter."_s);
        m_dialog->confirmButton()->click();
        EXPECT_EQ(m_dialogs.lastMessage(), SubjectTooShort);
        EXPECT_TRUE(m_dialog->isVisible());

        // Now the subject passes and the text falls one short: 17 + 2 = 19.
        type(u"Kargo"_s, u"On yedi karakter."_s);
        m_dialog->confirmButton()->click();
        EXPECT_EQ(m_dialogs.lastMessage(), TextTooShort);
        EXPECT_TRUE(m_dialog->isVisible());

        // Longer than KONU holds: refused, and what was typed stays.
        const QString longText = QString(300, u'a') + u'\n' + QString(300, u'b');
        // Stored, this would be 302 + 302 = 604 characters.
        type(u"Kargo teslimi"_s, longText);
        m_dialog->confirmButton()->click();
        EXPECT_TRUE(m_dialogs.lastMessage().startsWith(u"Mesajınız en fazla 500 karakter"_s));
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(m_dialog->textEdit()->toPlainText(), longText);
        // Three refusals so far, and still no row written.
        EXPECT_EQ(ownMessages(), before);

        // Counts 18 + 2 for the first line and 12 + 2 for the second, 34 in all.
        type(u"Kargo"_s, u"On sekiz karakter.\nİkinci satır"_s);
        m_dialog->confirmButton()->click();
        EXPECT_FALSE(m_dialog->isVisible());
    });
    EXPECT_TRUE(m_window->refreshTimer().isActive());
    EXPECT_TRUE(m_dialogs.errors().isEmpty()) << qPrintable(m_dialogs.errors().join(u'|'));

    ASSERT_EQ(ownMessages(), before + 1);
    const Data::ResultSet row = run(
        u"SELECT BASLIK, KONU, ISNEW, CEVAP, TARIHSAAT FROM B2B_ONERI_SIKAYET WHERE ID=(SELECT MAX(ID) FROM B2B_ONERI_SIKAYET)"_s);
    EXPECT_EQ(row.at(0, 0).toString(), u"Kargo"_s);
    // The editor's single newline has become a carriage return and line feed, and the last line
    // has one as well.
    EXPECT_EQ(row.at(0, 1).toString(), u"On sekiz karakter.\r\nİkinci satır\r\n"_s);
    // 0 marks a message still waiting for its answer; the reply stays null, not empty, until
    // someone writes one.
    EXPECT_EQ(row.at(0, 2).toInt(), 0);
    EXPECT_TRUE(row.at(0, 3).isNull());
    EXPECT_FALSE(row.at(0, 4).isNull());
    // The list shows it at once.
    EXPECT_EQ(m_window->grid()->visibleRowCount(), before + 1);
    EXPECT_GE(rowWithSubject(u"Kargo"_s), 0);
}

TEST_F(SuggestionsWindow, VazgecWritesNothingAndTheTimerRunsAgain)
{
    open();
    const int before = ownMessages();
    withDialog(m_window->newMessageButton(), [&] {
        // Valid input on purpose: 31 + 2 = 33 characters would be accepted, so it is the cancel
        // button alone that keeps it out of the table.
        type(u"Kargo teslimi"_s, u"Yeterince uzun bir mesaj metni."_s);
        m_dialog->cancelButton()->click();
    });
    EXPECT_EQ(ownMessages(), before);
    EXPECT_TRUE(m_window->refreshTimer().isActive());
}

// A message the database refuses is not lost: the dialog comes back with it.
TEST_F(SuggestionsWindow, AMessageTheDatabaseRefusesComesBackInTheDialog)
{
    open();
    // Renamed after the window has loaded its list, so opening works and the later insert fails
    // for want of the table.
    run(u"ALTER TABLE B2B_ONERI_SIKAYET RENAME TO ONERI_YEDEK"_s);
    int shown = 0;
    // A std::function and not auto, because the lambda passes itself to the second timer.
    std::function<void()> answer = [&] {
        const ModalGuard closeAtEnd(m_dialog.get());
        ++shown;
        if (shown == 1) {
            type(u"Kargo teslimi"_s, u"Yeterince uzun bir mesaj metni."_s);
            m_dialog->confirmButton()->click();
            // Queued while the first dialog is closing, so it is delivered in the event loop of
            // the second one.
            QTimer::singleShot(0, m_dialog.get(), answer); // the dialog opens again
        } else {
            EXPECT_EQ(m_dialog->subjectEdit()->text(), u"Kargo teslimi"_s);
            EXPECT_EQ(m_dialog->textEdit()->toPlainText(), u"Yeterince uzun bir mesaj metni."_s);
            m_dialog->cancelButton()->click();
        }
    };
    QTimer::singleShot(0, m_dialog.get(), answer);
    // Returns only after the second dialog is cancelled, so `shown` has its final value on the
    // next line.
    m_window->newMessage();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_window->refreshTimer().isActive());
}

TEST_F(SuggestionsWindow, CevapGoruntuleShowsTheFocusedMessageAndItsReplyReadOnly)
{
    open();
    // The demo data has one message with a reply and one without; both rows are needed below.
    const int answered = rowWithSubject(u"Kargo teslim süresi"_s);
    const int waiting = rowWithSubject(u"Ürün resimleri"_s);
    ASSERT_GE(answered, 0);
    ASSERT_GE(waiting, 0);
    const Data::Dataset &list = m_window->suggestions().list();

    m_window->grid()->setCurrentRow(answered);
    withDialog(m_window->showReplyButton(), [&] {
        EXPECT_EQ(m_dialog->mode(), TSO_Yaz::Mode::Reading);
        EXPECT_EQ(m_dialog->width(), 830);
        EXPECT_TRUE(m_dialog->replyGroup()->isVisibleTo(m_dialog.get()));
        // The reply box must end inside the 830 wide dialog, or part of it would be cut off.
        EXPECT_LE(m_dialog->replyGroup()->geometry().right(), m_dialog->width());
        EXPECT_FALSE(m_dialog->subjectEdit()->isEnabled());
        EXPECT_EQ(m_dialog->subjectEdit()->text(), u"Kargo teslim süresi"_s);
        EXPECT_TRUE(m_dialog->textEdit()->isReadOnly());
        EXPECT_EQ(m_dialog->textEdit()->toPlainText(),
                  Suggestions::shownText(list.value(answered, u"KONU"_s).toString()));
        EXPECT_TRUE(m_dialog->replyEdit()->isReadOnly());
        EXPECT_EQ(m_dialog->replyEdit()->toPlainText(), list.value(answered, u"CEVAP"_s).toString());
        // The comparison above would also hold for two empty texts, so the reply must have
        // content.
        EXPECT_FALSE(m_dialog->replyEdit()->toPlainText().isEmpty());
        // Read downwards: long lines wrap at the box's edge, no sideways scroll.
        for (QPlainTextEdit *box : {m_dialog->textEdit(), m_dialog->replyEdit()}) {
            EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
            EXPECT_FALSE(box->horizontalScrollBar()->isVisible());
        }
        EXPECT_FALSE(m_window->refreshTimer().isActive());
        EXPECT_FALSE(saveScreenshot(*m_dialog, m_dir.path(), u"b2b-soyaz.png"_s).isEmpty());
        m_dialog->confirmButton()->click(); // only closes it
        EXPECT_FALSE(m_dialog->isVisible());
    });
    EXPECT_TRUE(m_window->refreshTimer().isActive());
    // Confirming while reading must not run the checks for a new message, so no dialog text of any
    // kind may have appeared.
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << qPrintable(m_dialogs.texts().join(u'|'));

    m_window->grid()->setCurrentRow(waiting);
    withDialog(m_window->showReplyButton(), [&] {
        EXPECT_EQ(m_dialog->subjectEdit()->text(), u"Ürün resimleri"_s);
        // The dialog object is reused, so the reply shown a moment ago must not remain for a
        // message that has none.
        EXPECT_TRUE(m_dialog->replyEdit()->toPlainText().isEmpty());
        m_dialog->cancelButton()->click();
    });

    // The writing mode afterwards starts empty again.
    withDialog(m_window->newMessageButton(), [&] {
        EXPECT_EQ(m_dialog->width(), 410);
        EXPECT_TRUE(m_dialog->subjectEdit()->isEnabled());
        EXPECT_TRUE(m_dialog->subjectEdit()->text().isEmpty());
        EXPECT_TRUE(m_dialog->textEdit()->toPlainText().isEmpty());
        EXPECT_FALSE(m_dialog->textEdit()->isReadOnly());
        m_dialog->cancelButton()->click();
    });
}

TEST_F(SuggestionsWindow, CevapGoruntuleWithAnEmptyListOpensNothing)
{
    run(u"DELETE FROM B2B_ONERI_SIKAYET"_s);
    open();
    bool opened = false;
    QTimer::singleShot(0, m_dialog.get(), [&] {
        const ModalGuard closeAtEnd(m_dialog.get());
        opened = m_dialog->isVisible();
    });
    m_window->showReplyButton()->click();
    // No modal loop ran, so the queued check is still waiting. It has to run here, while `opened`,
    // which it writes to, still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
}

TEST_F(SuggestionsWindow, YenileAndTheTimerShowWhatWasAnsweredMeanwhile)
{
    open();
    const int waiting = rowWithSubject(u"Ürün resimleri"_s);
    ASSERT_GE(waiting, 0);
    // The ID is kept because it still names the message after a refresh, when its row number may
    // have changed.
    const int id = m_window->suggestions().list().value(waiting, u"ID"_s).toInt();
    run(u"UPDATE B2B_ONERI_SIKAYET SET CEVAP='Resimler eklendi.', ISNEW=1 WHERE ID=:I"_s,
        {{u"I"_s, id}});

    m_window->refreshButton()->click();
    EXPECT_EQ(m_window->suggestions()
                  .list()
                  .value(rowWithSubject(u"Ürün resimleri"_s), u"CEVAP"_s)
                  .toString(),
              u"Resimler eklendi."_s);
    EXPECT_TRUE(m_window->refreshTimer().isActive());

    // A second, different reply, so that a value read by the timer can be told from the one the
    // button already fetched.
    run(u"UPDATE B2B_ONERI_SIKAYET SET CEVAP='Güncellendi.' WHERE ID=:I"_s, {{u"I"_s, id}});
    m_window->refreshTimer().start(1); // the minute, shortened
    // The predicate looks the row up on each try, since the list may have been read again in
    // between, and gives up after two seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const int row = rowWithSubject(u"Ürün resimleri"_s);
            return row >= 0
                   && m_window->suggestions().list().value(row, u"CEVAP"_s).toString()
                          == u"Güncellendi."_s;
        },
        2000));
}
