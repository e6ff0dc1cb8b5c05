/*
 * Runs the bank accounts window against a demo database and checks which accounts it lists, its
 * captions, and its copy menu. The fixture adds its own accounts before the window is built and
 * shown, so the first reading already includes them. Tests then read the grid by visible row,
 * mapping to the source row for values, and compare with literals or with the database view. Menu
 * checks go through one helper that inspects a popup while it is open. The dialogs object and the
 * data module are shared by the window and the tests, so errors the window reports can be checked
 * afterwards.
 */
#include "account/bankaccounts.h"
#include "account/bankahesap.h"
#include "data/dataset.h"
#include "support/devdbfixture.h"
#include "support/screenshot.h"
#include "support/scripteddialogs.h"
#include "widgets/grid/datagrid.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int BankMarker = 50; // GRUP type of BANKA_HESAP.OZELGRUP2 in the development ERP

// Googletest accepts only letters, digits and underscores in parameterized test names, so every
// other byte becomes an underscore: "account number" gives "account_number". Two names that differ
// only in such bytes would collide.
std::string caseName(const char *name)
{
    std::string out;
    for (const char *p = name; *p; ++p)
        out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return out;
}

// The bank accounts window on a fresh demo ERP (four accounts marked "EVET", one "HAYIR") with
// three accounts of our own: one marked "EVET" without a branch code and two whose marker only
// looks like it.
class BankAccountsWindow : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before the database is used.
        if (HasFatalFailure())
            return;
        addAccount(u"BOŞ ŞUBE BANKASI"_s, u""_s, u"EVET"_s);
        addAccount(u"KÜÇÜK HARF BANKASI"_s, u"0101"_s, u"Evet"_s);
        addAccount(u"BOŞLUKLU BANKA"_s, u"0202"_s, u"EVET "_s);
        m_window = std::make_unique<Account::TBankaHesap>(m_dialogs, m_dm);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void addAccount(const QString &bank, const QString &branchCode, const QString &marker)
    {
        // Markers are rows of GRUP and an account stores only the row's ID. An existing row with
        // the same text is reused, and an invalid variant means that there is none yet.
        QVariant markerId = scalar(u"SELECT ID FROM GRUP WHERE TIP = :T AND IZAH = :I"_s,
                                   {{u"T"_s, BankMarker}, {u"I"_s, marker}});
        // SCOPE_IDENTITY only sees inserts of its own scope, so it is read in the same batch as
        // the INSERT. Cell (0, 0) is then the new marker's ID.
        if (!markerId.isValid())
            markerId
                = run(u"INSERT INTO GRUP (TIP, IZAH) VALUES (:T, :I) ; SELECT SCOPE_IDENTITY()"_s,
                      {{u"T"_s, BankMarker}, {u"I"_s, marker}})
                      .at(0, 0);
        // Code, branch name and account number are the same for each account added here, so tests
        // tell them apart by bank name. The IBAN takes the first four characters of that name:
        // "YENİ BANKA" gives "TR00 0001 YENİ".
        run(u"INSERT INTO BANKA_HESAP (KOD, BANKAADI, SUBEADI, SUBEKODU, HESAPNO, IBAN, DOVIZID, "
            u"OZELGRUP2) "
            "VALUES ('102.90', :B, 'MERKEZ', :S, '12345678', :IBAN, 1, :M)"_s,
            {{u"B"_s, bank},
             {u"S"_s, branchCode},
             {u"IBAN"_s, QString(u"TR00 0001 "_s + bank.left(4))},
             {u"M"_s, markerId}});
    }

    // Sorted by character code, so comparisons do not depend on the order in which the grid shows
    // its rows.
    QStringList listedBanks() const
    {
        QStringList banks;
        const Widgets::DataGrid *grid = m_window->grid();
        for (int row = 0; row < grid->visibleRowCount(); ++row)
            banks << grid->value(grid->sourceRow(row), u"BANKA_ADI"_s).toString();
        banks.sort();
        return banks;
    }

    // Returns the visible row, which is what cellRect expects, not the source row used to read
    // values. The result is -1 when the bank is not listed.
    int gridRowOf(const QString &bank) const
    {
        const Widgets::DataGrid *grid = m_window->grid();
        for (int row = 0; row < grid->visibleRowCount(); ++row) {
            if (grid->value(grid->sourceRow(row), u"BANKA_ADI"_s).toString() == bank)
                return row;
        }
        return -1;
    }

    // A right click at a point of the grid's rows; `onMenu` gets the menu that opened (none:
    // nullptr), which is closed afterwards unless it closed itself.
    void rightClick(const QPoint &pos, const std::function<void(QMenu *menu)> &onMenu)
    {
        QTableView *view = m_window->grid()->view();
        bool looked = false;
        // Queued before the event is sent, because a menu running its own event loop would block
        // sendEvent until it closes. The timer then fires inside that loop. The callback captures
        // locals by reference, so it has to run before this function returns.
        QTimer::singleShot(0, m_window.get(), [&] {
            looked = true;
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            onMenu(menu);
            if (menu && menu->isVisible())
                menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(view->viewport(), &event);
        // With no menu there was no nested loop to fire the timer, so it is run here and onMenu
        // receives nullptr.
        if (!looked)
            QCoreApplication::processEvents();
        EXPECT_TRUE(looked);
    }

    QRect cellRect(int row, int column) const
    {
        QTableView *view = m_window->grid()->view();
        return view->visualRect(view->model()->index(row, column));
    }

    ScriptedDialogs m_dialogs;
    // Declared after m_dialogs so that it is destroyed first, as the window was constructed with a
    // reference to the dialogs.
    std::unique_ptr<Account::TBankaHesap> m_window;
};

TEST_F(BankAccountsWindow, ListsExactlyTheAccountsMarkedEvetReadAgainAtEachShowing)
{
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    EXPECT_EQ(
        listedBanks().join(u'|').toStdString(),
        "ANADOLU YATIRIM BANKASI|BOŞ ŞUBE BANKASI|EGE KATILIM BANKASI|MARMARA BANK|ULUDAĞ BANKASI");
    QStringList captions;
    for (const Widgets::GridColumn &column : m_window->grid()->columns())
        captions << column.displayCaption();
    EXPECT_EQ(captions.join(u'|').toStdString(),
              "Banka Adı|Hesap No / Iban|Hesap Döviz Tipi|Şube Kodu|Şube Adı");
    EXPECT_EQ(m_window->windowTitle(), u"Banka Hesap"_s);
    EXPECT_FALSE(saveScreenshot(*m_window, m_dir.path(), u"b2b-bankahesap.png"_s).isEmpty());

    // Showing a window that is already visible does nothing in Qt, so it is hidden first. The
    // account added in between must appear without any other refresh.
    m_window->hide();
    addAccount(u"YENİ BANKA"_s, u"0303"_s, u"EVET"_s);
    m_window->show();
    EXPECT_TRUE(listedBanks().contains(u"YENİ BANKA"_s));
}

// The bank picks the row to click, the entry is the exact menu text, and the field names the view
// column holding the expected value.
struct CopyCase
{
    const char *name;
    const char16_t *bank;
    const char16_t *entry;
    const char16_t *field; // the value expected on the clipboard
};

void PrintTo(const CopyCase &c, std::ostream *os)
{
    *os << c.name;
}

class CopyEntry : public BankAccountsWindow, public ::testing::WithParamInterface<CopyCase>
{};

TEST_P(CopyEntry, PutsTheRowsValueAloneOnTheClipboardAsPlainText)
{
    const CopyCase &c = GetParam();
    const QString bank = QString::fromUtf16(c.bank);
    const int row = gridRowOf(bank);
    ASSERT_GE(row, 0);
    // A column name cannot be a bound parameter, so it is inserted into the text from the fixed
    // cases below, while the bank name is bound.
    const QString expected = scalar(u"SELECT %1 FROM VW_BANKA_KART WHERE BANKA_ADI = :B"_s.arg(
                                        QString::fromUtf16(c.field)),
                                    {{u"B"_s, bank}})
                                 .toString();
    // Old text and HTML are put there first: a copy that did nothing leaves the old text, even
    // where the expected value is empty, and a leftover HTML format fails the formats check. The
    // clipboard takes ownership of the object.
    auto *before = new QMimeData;
    before->setText(u"önceki metin"_s);
    before->setHtml(u"<b>önceki</b>"_s);
    QGuiApplication::clipboard()->setMimeData(before);

    // The ASSERT inside the lambda leaves only the lambda, so the clipboard checks below still run
    // when no menu opened.
    rightClick(cellRect(row, 0).center(), [&](QMenu *menu) {
        ASSERT_NE(menu, nullptr);
        QStringList entries;
        for (QAction *action : menu->actions())
            entries << action->text();
        EXPECT_EQ(entries.join(u'|').toStdString(), "Hesap No / Iban Kopyala|Şube Kodu Kopyala");
        for (QAction *action : menu->actions()) {
            if (action->text() == QString::fromUtf16(c.entry))
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    });

    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), expected);
    EXPECT_EQ(copied->formats(), QStringList{u"text/plain"_s});
}

INSTANTIATE_TEST_SUITE_P(
    BankAccounts,
    CopyEntry,
    ::testing::Values(
        CopyCase{"account number", u"ULUDAĞ BANKASI", u"Hesap No / Iban Kopyala", u"HESAP_NO"},
        CopyCase{"branch code", u"MARMARA BANK", u"Şube Kodu Kopyala", u"SUBE_KODU"},
        CopyCase{"an empty branch code copies an empty text",
                 u"BOŞ ŞUBE BANKASI",
                 u"Şube Kodu Kopyala",
                 u"SUBE_KODU"}),
    [](const auto &info) { return caseName(info.param.name); });

TEST_F(BankAccountsWindow, NoMenuOutsideTheDataCells)
{
    QTableView *view = m_window->grid()->view();
    const int lastRow = view->model()->rowCount() - 1;
    const QRect last = cellRect(lastRow, 0);
    // Two row heights below the last row's bottom edge: with a bottom of 119 and a height of 24, y
    // is 167. The assertion that follows makes sure this is still inside the viewport, since a
    // point outside it would prove nothing about the empty area.
    const QPoint belowTheRows(last.center().x(), last.bottom() + 2 * last.height());
    ASSERT_LT(belowTheRows.y(), view->viewport()->height()) << "the grid has room below its rows";
    rightClick(belowTheRows, [](QMenu *menu) { EXPECT_EQ(menu, nullptr); });
}

} // namespace
