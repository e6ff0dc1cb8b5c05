/*
 * Runs the report of a single order from its row in the opened order list to a PDF or XLSX file on
 * disk, then reads the written file back to check its text, cell positions and numbers. The
 * fixture stores two orders in a development database, opens the list and keeps the row index of
 * the order under test. A test then scripts the answer of the save dialog, calls runReport with
 * that row and looks at the temporary directory, the messages and the errors. The orders have to
 * be stored before the list is opened, and the dialog's answer has to be set before the report
 * runs.
 */
#include "orders/myorders.h"
#include "orders/myordersconstants.h"

#include "data/sharedstatements.h"
#include "reports/report.h"
#include "reports/reportreader.h" // tests/reports
#include "reports/reportrenderer.h"
#include "reports/rowsource.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Orders::MyOrders;

namespace {

// One open order of the demo dealer with amounts in the millions and two lines; another open
// order beside it that the report of the first must not show.
class OrderReport : public DevDbTest::SmallErp
{
protected:
    // Stores the orders first and opens the list last, because m_row is a position in the opened
    // result and means nothing before that.
    void SetUp() override
    {
        SmallErp::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be asked for here before the database is used.
        if (HasFatalFailure())
            return;
        // QTemporaryDir reports a directory it could not create through isValid(), not through an
        // exception.
        ASSERT_TRUE(m_files.isValid());
        logInDemoDealer();
        const int customer = demoCustomerId();
        const int pads = product(u"TST-BAL"_s, u"FREN BALATASI ÖN TAKIM"_s);
        const int filter = product(u"TST-FLT"_s, u"YAĞ FİLTRESİ"_s);
        // The amounts carry more decimals than the PDF prints: 1234567.891 must appear there as
        // 1.234.567,89, while the spreadsheet must keep the full value.
        const int order
            = addOrder(customer, u"TST-0001"_s, 1234.5, 1234567.891, 246913.58, 1481481.47);
        // 2 times 617283.9455 is 1234567.891, the subtotal of the order; the PDF rounds this price
        // to 617.283,95.
        addLine(order, pads, 2, 617283.9455, 1234567.891);
        addLine(order, filter, 1.5, 10, 15);
        addLine(addOrder(customer, u"TST-0002"_s, 1, 2, 3, 4), filter, 1, 4, 4);
        ASSERT_TRUE(m_orders.open());
        // The list's sort order is not assumed: the row is found by its number, and m_row stays -1
        // if the order is absent.
        for (int row = 0; row < m_dm.GetSiparis->recordCount(); ++row) {
            if (m_dm.GetSiparis->value(row, u"FISNO"_s) == u"TST-0001"_s)
                m_row = row;
        }
        ASSERT_GE(m_row, 0);
    }

    // Insert and SCOPE_IDENTITY() go in one batch, so the first cell of the result is the ID of
    // the new product.
    int product(const QString &code, const QString &name)
    {
        return run(u"INSERT INTO STOK (KOD, ADI) VALUES (:K, :A) ; SELECT SCOPE_IDENTITY()"_s,
                   {{u"K"_s, code}, {u"A"_s, name}})
            .at(0, 0)
            .toInt();
    }

    // Stores the amounts exactly as passed and returns the new order's ID. Nothing is calculated
    // or checked, which is why the second order can carry 1, 2, 3 and 4.
    int addOrder(int customer,
                 const QString &number,
                 double discount,
                 double subtotal,
                 double vat,
                 double total)
    {
        return run(u"INSERT INTO SIPARIS (TIP, FISNO, FISTAR, CARIID, KALEMISKTOPLAM, ARATOPLAM, "
                   u"FISKDVTUTARI, "
                   "GENELTOPLAM, FATURAID, IRSALIYEID) VALUES (20, :N, :D, :C, :I, :A, :K, :G, -1, "
                   "-1) ; "
                   "SELECT SCOPE_IDENTITY()"_s,
                   {{u"N"_s, number},
                    {u"D"_s, QDateTime(QDate(2024, 6, 1), QTime(0, 0))},
                    {u"C"_s, customer},
                    {u"I"_s, discount},
                    {u"A"_s, subtotal},
                    {u"K"_s, vat},
                    {u"G"_s, total}})
            .at(0, 0)
            .toInt();
    }

    // The amount is a value of its own, not quantity times price, so the caller keeps them
    // consistent, as in 1.5 times 10 is 15.
    void addLine(int order, int product, double quantity, double price, double amount)
    {
        run(u"INSERT INTO SIP_HAR (FISID, KARTID, MIKTAR, FIYAT, TUTAR) VALUES (:O, :P, :M, :F, :T)"_s,
            {{u"O"_s, order},
             {u"P"_s, product},
             {u"M"_s, quantity},
             {u"F"_s, price},
             {u"T"_s, amount}});
    }

    // Hidden files are listed too, so a leftover temporary file beside the report would make the
    // comparisons fail.
    QStringList writtenFiles() const
    {
        return QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden);
    }

    // Removed with its contents when the fixture is destroyed, so each test starts with an empty
    // directory.
    QTemporaryDir m_files;
    ScriptedDialogs m_dialogs;
    // Built from m_dialogs, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    MyOrders m_orders{m_dialogs, m_dm};
    int m_row = -1;
};

// The typed name has no extension, so the one file found must have been given ".pdf" and the
// message must name that final path.
TEST_F(OrderReport, PdfShowsTheOneOrderWithItsLinesInTurkishFormat)
{
    m_dialogs.answerSaveFile(m_files.filePath(u"siparis"_s));
    EXPECT_EQ(m_orders.runReport(MyOrders::ReportAction::Pdf, m_row), m_row);
    const QString file = m_files.filePath(u"siparis.pdf"_s);
    ASSERT_EQ(writtenFiles(), QStringList{u"siparis.pdf"_s});
    EXPECT_EQ(m_dialogs.messages(), QStringList{u"Raporunuz "_s + file + u" yoluna kaydetti."_s});

    const QStringList pages = ReportReader::pdfPages(file);
    ASSERT_EQ(pages.size(), 1);
    const QString &text = pages.first();
    // The texts are looked for one by one, so their position on the page does not matter, only
    // their spelling and number format.
    for (const QString &expected :
         {u"Sipariş Raporu"_s, u"Sipariş No :"_s, u"Sipariş Tarihi :"_s,
          u"İskonto Top.:"_s,  u"Ara Toplam :"_s, u"Kdv Toplam :"_s,
          u"Genel Toplam :"_s, u"TST-0001"_s,     u"01.06.2024"_s,
          u"1.234,50"_s,       u"1.234.567,89"_s, u"246.913,58"_s,
          u"1.481.481,47"_s,   u"Ürün Adı :"_s,   u"Miktar :"_s,
          u"Fiyatı :"_s,       u"Tutar :"_s,      u"FREN BALATASI ÖN TAKIM"_s,
          u"YAĞ FİLTRESİ"_s,   u"617.283,95"_s,   u"2,00"_s,
          u"1,50"_s,           u"10,00"_s,        u"15,00"_s,
          u"Page 1"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    }
    EXPECT_FALSE(text.contains(u"TST-0002"_s));
    // A4 portrait: 595 by 842 points.
    QPdfDocument document;
    ASSERT_EQ(document.load(file), QPdfDocument::Error::None);
    // 210 by 297 mm at 72 points per inch is 595.3 by 841.9; one point of tolerance allows for a
    // rounded page size.
    EXPECT_NEAR(document.pagePointSize(0).width(), 595.3, 1);
    EXPECT_NEAR(document.pagePointSize(0).height(), 841.9, 1);
}

TEST_F(OrderReport, SpreadsheetHoldsTheOrderAndItsLinesAsNumbers)
{
    m_dialogs.answerSaveFile(m_files.filePath(u"siparis"_s));
    EXPECT_EQ(m_orders.runReport(MyOrders::ReportAction::Spreadsheet, m_row), m_row);
    const QString file = m_files.filePath(u"siparis.xlsx"_s);
    EXPECT_EQ(m_dialogs.messages(), QStringList{u"Raporunuz "_s + file + u" yoluna kaydetti."_s});
    const QHash<QString, ReportReader::Cell> cells = ReportReader::sheetCells(file);
    ASSERT_FALSE(cells.isEmpty());
    // QHash::value gives a default cell for a reference that is not there, so a missing cell fails
    // the comparison instead of ending the test.
    const auto text = [&](const char *ref) { return cells.value(QString::fromLatin1(ref)).text; };
    // Also fails when the cell was stored as text, which a comparison of the parsed value alone
    // would let pass.
    const auto number = [&](const char *ref) {
        const ReportReader::Cell cell = cells.value(QString::fromLatin1(ref));
        EXPECT_TRUE(cell.number) << ref;
        return cell.text.toDouble();
    };
    // Columns start at the elements' edges: the order's columns (0, 34, 64, 95.5, 127, 158.5)
    // and the lines' (6, 106, 130, 160; 130 and 160 are taken as 127 and 158.5). Each value
    // stands under its label: a line's amount under "Tutar :", not under an order's label.
    EXPECT_EQ(text("A1"), u"Sipariş Raporu"_s);
    // The merged edges in ascending order give the letters: 0 A, 6 B, 34 C, 64 D, 95.5 E, 106 F,
    // 127 G, 158.5 H. That is why the order's labels skip B and F, and the lines use B, F, G and
    // H.
    EXPECT_EQ(text("A2"), u"Sipariş No :"_s);
    EXPECT_EQ(text("C2"), u"Sipariş Tarihi :"_s);
    EXPECT_EQ(text("D2"), u"İskonto Top.:"_s);
    EXPECT_EQ(text("E2"), u"Ara Toplam :"_s);
    EXPECT_EQ(text("G2"), u"Kdv Toplam :"_s);
    EXPECT_EQ(text("H2"), u"Genel Toplam :"_s);
    EXPECT_EQ(text("A3"), u"TST-0001"_s);
    EXPECT_DOUBLE_EQ(number("C3"), 45444); // 1 June 2024 as a spreadsheet date
    EXPECT_DOUBLE_EQ(number("D3"), 1234.5);
    EXPECT_DOUBLE_EQ(number("E3"), 1234567.891);
    EXPECT_DOUBLE_EQ(number("H3"), 1481481.47);
    EXPECT_EQ(text("B4"), u"Ürün Adı :"_s);
    EXPECT_EQ(text("F4"), u"Miktar :"_s);
    EXPECT_EQ(text("G4"), u"Fiyatı :"_s);
    EXPECT_EQ(text("H4"), u"Tutar :"_s);
    EXPECT_EQ(text("B5"), u"FREN BALATASI ÖN TAKIM"_s);
    EXPECT_DOUBLE_EQ(number("F5"), 2);
    EXPECT_DOUBLE_EQ(number("G5"), 617283.9455);
    EXPECT_EQ(text("B6"), u"YAĞ FİLTRESİ"_s);
    EXPECT_DOUBLE_EQ(number("H6"), 15);
    // Title, order labels, order values, line labels and two lines fill rows 1 to 6; a second
    // order's number would have stood in A7.
    EXPECT_FALSE(cells.contains(u"A7"_s));
}

// One save: the name typed into the dialog and the exact file name that must result.
struct SaveCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    MyOrders::ReportAction action;
    const char16_t *typed;
    const char16_t *written;
};

class SavedNames : public OrderReport, public ::testing::WithParamInterface<SaveCase>
{};

TEST_P(SavedNames, GetTheirExtensionOnceAndTheDialogOffersTheType)
{
    const SaveCase &c = GetParam();
    m_dialogs.answerSaveFile(m_files.filePath(QString::fromUtf16(c.typed)));
    m_orders.runReport(c.action, m_row);
    EXPECT_EQ(writtenFiles(), QStringList{QString::fromUtf16(c.written)});
    const QList<ScriptedDialogs::Shown> dialogs = m_dialogs.shown(ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(dialogs.size(), 1);
    const bool pdf = c.action == MyOrders::ReportAction::Pdf;
    EXPECT_EQ(dialogs.first().filter,
              pdf ? u"Acrobat Dosyası (*.pdf)"_s : u"Excel Dosyaları (*.xlsx)"_s);
    // The suggested name comes from the order's number and the chosen type, whatever the dealer
    // types afterwards.
    EXPECT_EQ(dialogs.first().text, pdf ? u"TST-0001.pdf"_s : u"TST-0001.xlsx"_s);
}

// The extension is appended, never exchanged: "rapor.txt" becomes "rapor.txt.pdf". An existing one
// is recognised in capitals too, and ".xls" does not count as ".xlsx".
INSTANTIATE_TEST_SUITE_P(
    Files,
    SavedNames,
    ::testing::Values(
        SaveCase{"pdf_without_extension", MyOrders::ReportAction::Pdf, u"rapor", u"rapor.pdf"},
        SaveCase{"pdf_with_extension", MyOrders::ReportAction::Pdf, u"rapor.pdf", u"rapor.pdf"},
        SaveCase{"pdf_with_capital_extension",
                 MyOrders::ReportAction::Pdf,
                 u"RAPOR.PDF",
                 u"RAPOR.PDF"},
        SaveCase{"pdf_with_another_extension",
                 MyOrders::ReportAction::Pdf,
                 u"rapor.txt",
                 u"rapor.txt.pdf"},
        SaveCase{"workbook_without_extension",
                 MyOrders::ReportAction::Spreadsheet,
                 u"liste",
                 u"liste.xlsx"},
        SaveCase{"workbook_with_extension",
                 MyOrders::ReportAction::Spreadsheet,
                 u"liste.xlsx",
                 u"liste.xlsx"},
        SaveCase{"old_workbook_extension_gets_the_new",
                 MyOrders::ReportAction::Spreadsheet,
                 u"liste.xls",
                 u"liste.xls.xlsx"}),
    [](const auto &info) { return std::string(info.param.name); });

// No answer is scripted here, which the dialogs treat as a cancelled save.
TEST_F(OrderReport, ACancelledSaveDialogWritesNothingAndSaysNothing)
{
    for (const auto action : {MyOrders::ReportAction::Pdf, MyOrders::ReportAction::Spreadsheet})
        EXPECT_EQ(m_orders.runReport(action, m_row), m_row);
    // Two dialogs prove that both reports got as far as asking; without this the empty checks
    // below would also pass if nothing had run.
    EXPECT_EQ(m_dialogs.shown(ScriptedDialogs::Kind::SaveFile).size(), 2);
    EXPECT_TRUE(writtenFiles().isEmpty());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
}

TEST_F(OrderReport, AFileThatCannotBeWrittenIsAnErrorNotASuccess)
{
    // The directory "yok" was never created, so the file cannot be opened for writing.
    m_dialogs.answerSaveFile(m_files.filePath(u"yok/rapor"_s));
    m_orders.runReport(MyOrders::ReportAction::Pdf, m_row);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().first().startsWith(u"Rapor kaydedilemedi: "_s
                                                      + m_files.filePath(u"yok/rapor.pdf"_s)));
}

} // namespace
