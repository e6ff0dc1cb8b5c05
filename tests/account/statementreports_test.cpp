/*
 * Checks the account statement report by exporting, previewing and printing it, then reading the
 * written PDF and workbook files back through ReportReader. Most tests build a small statement in
 * memory, pass it to StatementReports as a view, and use scripted dialogs, progress and invoice
 * lines that steer the run and record what was asked of them. A later group feeds the same reports
 * from the development database and compares the printed amounts with the queried rows. The answer
 * of the save dialog is queued before the export that consumes it. The recorded lists grow over a
 * whole test, so exact comparisons depend on the order of exports and on what was cleared in
 * between.
 */
#include "account/statementquery.h"
#include "account/statementreports.h"

#include "app/customerload.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "reports/exportprogress.h"
#include "reports/iexportprogress.h"
#include "reports/ireportviewer.h"
#include "reports/report.h"
#include "reports/reportreader.h" // tests/reports
#include "reports/reportrenderer.h"
#include "support/devdbfixture.h"
#include "support/recordingshell.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using Account::StatementReportKind;
using Account::StatementReports;
using FileType = Account::StatementReports::FileType;

namespace {

// Used at both ends: the reports print with it and printedTotals parses with it. The period groups
// thousands and the comma starts the decimals, so "2.360,00" reads back as 2360.
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// A table model whose header names the fields, as the statement and its lines come.
std::unique_ptr<QStandardItemModel> tableOf(const QStringList &fields,
                                            const QList<QVariantList> &rows)
{
    // The size comes from both lists, so a table without rows still has its columns and header
    // names. FixtureLines relies on this for a statement row that has no lines.
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    model->setHorizontalHeaderLabels(fields);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // The loop runs over the fields, and QList::value gives an invalid QVariant past the end,
        // so a row shorter than the field list leaves blank cells instead of reading out of range.
        for (qsizetype column = 0; column < fields.size(); ++column)
            model->setData(model->index(int(row), int(column)),
                           rows.at(row).value(column),
                           Qt::EditRole);
    }
    return model;
}

// The row values in SetUp follow this order by position. Moving or inserting a field here means
// moving the value in all five rows there, since nothing checks that they match.
const QStringList StatementFields{u"HAR_ID"_s,
                                  u"HAR_FIS_TIPI"_s,
                                  u"HAR_EVRAK_NO"_s,
                                  u"HAR_ISLEM_TARIHI"_s,
                                  u"VADE_TARIHI"_s,
                                  u"HAR_ISLEM_TIPI"_s,
                                  u"HAR_IZAH"_s,
                                  u"HAR_TUTAR_YEREL"_s,
                                  u"HAR_TUTAR_BORC_YEREL"_s,
                                  u"HAR_TUTAR_ALACAK_YEREL"_s,
                                  u"KUMULATIF"_s,
                                  u"HAR_OWN_BOLUM_ID"_s,
                                  u"HAR_OWNER_ID"_s};
// Same positional rule as for the statement fields. The printed "Tutar" has no field of its own:
// it is HAR_TUTAR plus HAR_KDV_TUTARI, for example 1000 + 180 = 1180.
const QStringList LineFields{u"URUNKOD"_s,
                             u"URUNADI"_s,
                             u"HAR_MIKTAR"_s,
                             u"HAR_FIYAT"_s,
                             u"HAR_TUTAR"_s,
                             u"HAR_KDV_TUTARI"_s,
                             u"HAR_ISKONTOLAR_TOPLAMI"_s,
                             u"SATIR_GENEL_TOPLAM"_s};

// Midnight of a day in 2024, in March unless a month is given. Only the invoice's due date, day(4,
// 4), passes another month.
QDateTime day(int d, int m = 3)
{
    return QDateTime(QDate(2024, m, d), QTime(0, 0));
}

// The invoice lines of a few documents, as the data module would read them; every statement row
// has lines here, invoice or not (a receipt whose key happens to match lines of section 12600),
// so only the report decides which rows print them. Records the master link as it is set.
class FixtureLines : public Account::IStatementLines
{
public:
    // Appends each call, repeated values included, so the tests can compare the exact sequence of
    // making and dropping the link.
    void setLinesLinked(bool linked) override { links << linked; }
    bool openLinesOf(int statementRow) override
    {
        // Noted before the failure check, so a row whose lines could not be read still counts as
        // asked for.
        opened << statementRow;
        if (failAt == statementRow)
            return false;
        // A row without lines is not a failure: it succeeds with an empty table that keeps its
        // header. After a failure the table of the previously opened row stays current.
        const auto found = m_lines.find(statementRow);
        // The old model is destroyed here, so a reference obtained from invoiceLines() is valid
        // only until the next successful openLinesOf.
        m_current = found == m_lines.end() ? tableOf(LineFields, {})
                                           : tableOf(LineFields, found->second);
        return true;
    }
    const QAbstractItemModel &invoiceLines() const override { return *m_current; }

    void set(int statementRow, const QList<QVariantList> &lines) { m_lines[statementRow] = lines; }

    QList<bool> links;
    QList<int> opened;
    // Statement row whose lines refuse to open. Row numbers start at 0, so -1 matches none and
    // nothing fails by default.
    int failAt = -1;

private:
    std::map<int, QList<QVariantList>> m_lines;
    // Starts as an empty table so that invoiceLines() has something to return before a row has
    // been opened.
    std::unique_ptr<QStandardItemModel> m_current = tableOf(LineFields, {});
};

// The progress window, scripted: records the pages asked for and cancels at one of them.
class ScriptedProgress : public Reports::IExportProgress
{
public:
    void start(const QString &caption) override { captions << caption; }
    // Returning false is the cancel signal. The page is recorded first, so the cancelled page is
    // the last one in the list: with cancelAt = 2 the pages read {1, 2}.
    bool advance(int page, int pageCount) override
    {
        pages << page;
        counts << pageCount;
        return page != cancelAt;
    }
    // Counted rather than flagged, so a test can tell that the window was closed exactly once.
    void finish() override { ++finished; }

    QStringList captions;
    QList<int> pages;
    QList<int> counts;
    int finished = 0;
    // Page number at which advance() cancels; -1 lets the export run through.
    int cancelAt = -1;
};

// Five movements of March 2024 after the carry-forward row: a domestic sales invoice with two
// lines, a receipt, a sales return with one line and a card payment. The running balance
// KUMULATIF is deliberately wrong in the last row: the summary must not take it.
class Statement : public ::testing::Test
{
protected:
    // The values are the row indexes in m_statement and also the keys of m_lines and failAt, so
    // their order must stay that of the rows added in SetUp.
    enum Row { CarryForward, Invoice, Receipt, Return, CardPayment };

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The balances follow from debit minus credit up to the return: 1000 + 2360 = 3360, 3360 -
        // 1500 = 1860, 1860 - 236 = 1624. The card payment would give 1523.75, but its row says
        // 9999, so a report that copied the last balance would be noticed.
        m_statement = tableOf(StatementFields,
                              {
                                  {-1,
                                   u" Nakli Yekün"_s,
                                   u" Nakli Yekün"_s,
                                   day(1),
                                   QVariant(),
                                   u"B"_s,
                                   QString(),
                                   1000.0,
                                   1000.0,
                                   0.0,
                                   1000.0,
                                   0,
                                   0},
                                  {11,
                                   u"Yurt İçi Satış Faturası"_s,
                                   u"FT-0001"_s,
                                   day(4),
                                   day(4, 4),
                                   u"B"_s,
                                   u"Mart faturası"_s,
                                   2360.0,
                                   2360.0,
                                   0.0,
                                   3360.0,
                                   12700,
                                   501},
                                  {12,
                                   u"Tahsilat Makbuzu"_s,
                                   u"TM-0001"_s,
                                   day(8),
                                   day(8),
                                   u"A"_s,
                                   u"Nakit tahsilat"_s,
                                   1500.0,
                                   0.0,
                                   1500.0,
                                   1860.0,
                                   13130,
                                   77},
                                  {13,
                                   u"Satış İade Faturası"_s,
                                   u"SI-0001"_s,
                                   day(12),
                                   day(12),
                                   u"A"_s,
                                   u"İade"_s,
                                   236.0,
                                   0.0,
                                   236.0,
                                   1624.0,
                                   12700,
                                   502},
                                  {14,
                                   u"Kredi Kartıyla Tahsilat"_s,
                                   u"KK-0001"_s,
                                   day(20),
                                   day(20),
                                   u"A"_s,
                                   u"Sanal POS"_s,
                                   100.25,
                                   0.0,
                                   100.25,
                                   9999.0,
                                   13160,
                                   78},
                              });
        // The amounts add up per line: 1000 + 180 - 0 = 1180 and 1000 + 180 - 50 = 1130. Only the
        // second line has a discount, which lets the tests tell "Tutar" from "Net Tutar".
        m_lines
            .set(Invoice,
                 {{u"BAL-100"_s, u"FREN BALATASI ÖN TAKIM"_s, 2, 500.0, 1000.0, 180.0, 0.0, 1180.0},
                  {u"FLT-200"_s, u"YAĞ FİLTRESİ"_s, 4, 250.0, 1000.0, 180.0, 50.0, 1130.0}});
        m_lines.set(Receipt,
                    {{u"YANLIS-1"_s, u"MAKBUZA AİT OLMAYAN SATIR"_s, 1, 1.0, 1.0, 0.0, 0.0, 1.0}});
        // The fractional quantity shows that quantities print without forced decimals: the
        // detailed PDF is searched for "1,5".
        m_lines.set(Return,
                    {{u"AMR-300"_s, u"AMORTİSÖR ARKA"_s, 1.5, 100.0, 200.0, 36.0, 0.0, 236.0}});
        // Needed before the first export, because the expected texts use Turkish separators and
        // dates.
        m_reports.setLocale(Turkish);
    }

    // The rows the window's filter shows: all, or all but the carry-forward row.
    Account::StatementView view(bool carryForwardShown = true)
    {
        // The view holds plain pointers to the fixture's model and lines, so it must not outlive
        // the fixture. The tests change the returned copy freely to make variants.
        Account::StatementView shown;
        shown.statement = m_statement.get();
        // These are row numbers of the statement, not positions on screen. With the carry-forward
        // row hidden the list is {1, 2, 3, 4}, so Invoice still finds its own lines. The row count
        // is read now, so rows appended later need a new view.
        for (int row = carryForwardShown ? 0 : 1; row < m_statement->rowCount(); ++row)
            shown.rows << row;
        shown.customer = Customer;
        shown.from = QDate(2024, 3, 1);
        shown.to = QDate(2024, 3, 31);
        shown.lines = &m_lines;
        return shown;
    }

    // The message after a written file, the path as the system writes paths.
    static QString saved(const QString &file)
    {
        return u"Dosyanız "_s + QDir::toNativeSeparators(file) + u" yoluna kaydedildi"_s;
    }

    // The code goes into the suggested file name and, joined to the name by " - ", into the title
    // under the date.
    const Account::StatementCustomer Customer{u"320.60.001"_s, u"EKSTRE RAPOR LTD. ŞTİ."_s};

    // Enough rows for three pages: copies of the receipt.
    void fillThreePages()
    {
        // Brings the statement to 65 rows. The copies are of the receipt type, so a detailed
        // report adds no product lines for them and both layouts grow by statement rows alone.
        for (int copy = 0; copy < 60; ++copy) {
            QList<QStandardItem *> items;
            // A QStandardItem belongs to one model and appendRow takes ownership, so the items are
            // cloned rather than shared.
            for (int column = 0; column < m_statement->columnCount(); ++column)
                items << m_statement->item(Receipt, column)->clone();
            m_statement->appendRow(items);
        }
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Hidden entries are listed too, so a dot-named leftover of an export would also break the
    // comparisons with the expected files.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }

    // Exports through the save dialog answered with `name`; the file written, empty when none.
    QString exportAs(const Account::StatementView &shown,
                     StatementReportKind kind,
                     FileType type,
                     const QString &name)
    {
        // Must come before exportFile, which takes this answer when it opens its save dialog.
        m_dialogs.answerSaveFile(path(name));
        if (!m_reports.exportFile(shown, kind, type))
            return {};
        // The path is worked out from the typed name, not reported by the export. Typing "ekstre"
        // for a workbook gives the path of "ekstre.xlsx", and reading that file afterwards shows
        // that the export used the same name.
        return StatementReports::finalName(path(name), type);
    }

    // A new folder for each test, deleted with its contents when the fixture goes, so files()
    // starts out empty.
    QTemporaryDir m_dir;
    std::unique_ptr<QStandardItemModel> m_statement;
    FixtureLines m_lines;
    ScriptedDialogs m_dialogs;
    ScriptedProgress m_progress;
    // Built from the dialogs and the progress declared above. Members are initialised in order of
    // declaration, so this one has to stay below them.
    StatementReports m_reports{m_dialogs, m_progress};
};

// The newline between pages keeps the last text of one page from running into the first text of
// the next.
QString allText(const QString &pdf)
{
    return ReportReader::pdfPages(pdf).join(u'\n');
}

// The printed summary's three amounts, read from the lines "Toplam Borç 1.234,50" etc.
std::map<QString, double> printedTotals(const QString &text)
{
    // A label that is not printed with an amount is simply absent from the map. Callers check the
    // size or count first, because at() throws for a missing key.
    std::map<QString, double> totals;
    // The label must be followed by a space and an amount with two decimals, so the column header
    // "Bakiye" with no amount behind it does not match. "Toplam Borç 2.360,00" gives the label and
    // "2.360,00".
    static const QRegularExpression line(u"(Toplam Borç|Toplam Alacak|Bakiye) (-?[\\d.]+,\\d\\d)"_s);
    for (auto match = line.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        // When a label is printed with an amount more than once, the last one in the text wins.
        totals[m.captured(1)] = Turkish.toDouble(m.captured(2));
    }
    return totals;
}

// Uses the position of a text in the extracted page as its place in print order: a product line
// belongs to the invoice whose number precedes it and ends before the next row's number.
TEST_F(Statement, DetailedPdfPrintsProductLinesUnderEveryInvoiceAndUnderNothingElse)
{
    const QString file = exportAs(view(),
                                  StatementReportKind::Detailed,
                                  FileType::Pdf,
                                  u"detayli.pdf"_s);
    // The dialog's recorded errors are printed with the failure, as they carry the reason why the
    // export gave up.
    ASSERT_FALSE(file.isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    const QStringList pages = ReportReader::pdfPages(file);
    // The order checks below compare positions within one page's text, so the whole report has to
    // fit on it.
    ASSERT_EQ(pages.size(), 1);
    const QString &text = pages.first();

    // A product header after each of the two rows whose type contains "Fatura".
    EXPECT_EQ(text.count(u"Ürün Kodu"_s), 2) << text.toStdString();
    // Gives the first occurrence, so a smaller result means printed earlier on the page.
    const auto at = [&](const QString &needle) { return text.indexOf(needle); };
    EXPECT_LT(at(u"FT-0001"_s), at(u"FREN BALATASI ÖN TAKIM"_s));
    EXPECT_LT(at(u"YAĞ FİLTRESİ"_s), at(u"TM-0001"_s));
    EXPECT_LT(at(u"SI-0001"_s), at(u"AMORTİSÖR ARKA"_s));
    EXPECT_LT(at(u"AMORTİSÖR ARKA"_s), at(u"KK-0001"_s));
    // The receipt's "lines" are never printed, and it is followed straight by the return.
    EXPECT_FALSE(text.contains(u"MAKBUZA AİT OLMAYAN SATIR"_s));
    // Cuts out the text from the receipt's number up to the return's number. Searching it for
    // "Ürün" covers both "Ürün Kodu" and "Ürün Adı".
    EXPECT_FALSE(
        text.mid(at(u"TM-0001"_s), at(u"SI-0001"_s) - at(u"TM-0001"_s)).contains(u"Ürün"_s));
    // Lines are read only for invoice rows.
    EXPECT_EQ(m_lines.opened, (QList<int>{Invoice, Return}));

    for (const QString &expected :
         {u"Ürün Adı"_s,
          u"Miktar"_s,
          u"Fiyat"_s,
          u"İskonto"_s,
          u"Net Tutar"_s,
          u"BAL-100"_s,
          // quantity plain, price, amount with VAT (1000 + 180), discount, line total
          u"1,5"_s,
          u"500,00"_s,
          u"1.180,00"_s,
          u"50,00"_s,
          u"1.130,00"_s,
          // the header and rows with their "%2.2n" amounts and dates
          u"Evrak Tipi"_s,
          u"Evrak No"_s,
          u"Evrak Tarihi"_s,
          u"Evrak Açıklaması"_s,
          u"Borç"_s,
          u"Alacak"_s,
          u"2.360,00"_s,
          u"04.03.2024"_s,
          u"Mart faturası"_s,
          u"100,25"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();
    }
    // The summary counts statement rows, not lines.
    EXPECT_TRUE(text.contains(u"İşlem Sayısı : 5"_s)) << text.toStdString();
    // A4 landscape.
    const QSizeF size = ReportReader::pdfPageSize(file, 0);
    // PDF sizes are in points, 72 to the inch: 297 mm / 25.4 * 72 = 841.9 and 210 mm / 25.4 * 72 =
    // 595.3. One point of tolerance absorbs rounding by the writer.
    EXPECT_NEAR(size.width(), 841.9, 1);
    EXPECT_NEAR(size.height(), 595.3, 1);
}

// The counterpart of the detailed test with the same statement: the invoice and return rows are
// still there, but their lines are neither printed nor read.
TEST_F(Statement, SummaryPdfPrintsNoProductLinesAndDropsTheLink)
{
    const QString file = exportAs(view(),
                                  StatementReportKind::Summary,
                                  FileType::Pdf,
                                  u"ozet.pdf"_s);
    ASSERT_FALSE(file.isEmpty());
    const QString text = allText(file);
    EXPECT_TRUE(text.contains(u"FT-0001"_s));
    EXPECT_TRUE(text.contains(u"SI-0001"_s));
    EXPECT_FALSE(text.contains(u"Ürün"_s));
    EXPECT_FALSE(text.contains(u"FREN BALATASI"_s));
    EXPECT_TRUE(m_lines.opened.isEmpty());
    // A single false: the summary never makes the link, yet it drops one that an earlier detailed
    // run may have left.
    EXPECT_EQ(m_lines.links, QList<bool>{false});
    EXPECT_EQ(m_dialogs.messages(), QStringList{saved(file)});
}

TEST_F(Statement, TheDetailedExportLinksTheLinesWhilePreparingAndDropsTheLinkAfterwards)
{
    ASSERT_FALSE(
        exportAs(view(), StatementReportKind::Detailed, FileType::Spreadsheet, u"d"_s).isEmpty());
    // The link is made once, before the lines are read, and dropped once when the export is done,
    // not once per invoice.
    EXPECT_EQ(m_lines.links, (QList<bool>{true, false}));
}

// Both layouts, both files: the row the window's filter hides is neither printed nor counted,
// and the printed "Bakiye" is the difference of the printed sums, not the last KUMULATIF.
struct HiddenRowCase
{
    // Becomes the ending of the test's name, so it may hold only letters, digits and underscores
    // and must be unique within the suite.
    const char *name;
    StatementReportKind kind;
    FileType type;
};

// Combines the statement fixture with a parameter, so that a TEST_P body can use both the
// fixture's members and GetParam().
class HiddenRow : public Statement, public ::testing::WithParamInterface<HiddenRowCase>
{};

// Runs the same expectations on two very different outputs: running text for a PDF, addressed
// cells for a workbook.
TEST_P(HiddenRow, IsNeitherPrintedNorCounted)
{
    const HiddenRowCase &c = GetParam();
    const QString file = exportAs(view(false), c.kind, c.type, u"ekstre"_s);
    ASSERT_FALSE(file.isEmpty()) << m_dialogs.errors().join(u'\n').toStdString();
    // Only the invoice's debit. The hidden carry-forward row would have added 1000 to it.
    constexpr double Debit = 2360;
    // Comes to 1836.25, which makes the expected balance 2360 - 1836.25 = 523.75. Counting the
    // hidden row would give 1523.75, and copying the last KUMULATIF would give 9999.
    constexpr double Credit = 1500 + 236 + 100.25;
    if (c.type == FileType::Pdf) {
        const QString text = allText(file);
        EXPECT_FALSE(text.contains(u"Nakli Yekün"_s));
        EXPECT_FALSE(text.contains(u"1.000,00"_s)); // its debit and balance
        EXPECT_TRUE(text.contains(u"İşlem Sayısı : 4"_s)) << text.toStdString();
        const auto totals = printedTotals(text);
        // Stops here when a total is missing, before at() is called on it.
        ASSERT_EQ(totals.size(), 3u) << text.toStdString();
        EXPECT_DOUBLE_EQ(totals.at(u"Toplam Borç"_s), Debit);
        EXPECT_DOUBLE_EQ(totals.at(u"Toplam Alacak"_s), Credit);
        // Compared with the difference of the two printed sums, so the three amounts have to agree
        // on paper as well.
        EXPECT_DOUBLE_EQ(totals.at(u"Bakiye"_s),
                         totals.at(u"Toplam Borç"_s) - totals.at(u"Toplam Alacak"_s));
        EXPECT_FALSE(text.contains(u"9.999,00 \n"_s));
    } else {
        // A map from a cell's address to its content; the content carries its text and whether it
        // is stored as a number.
        const auto cells = ReportReader::sheetCells(file);
        ASSERT_FALSE(cells.isEmpty());
        for (const ReportReader::Cell &cell : cells)
            EXPECT_FALSE(cell.text.contains(u"Nakli Yekün"_s));
        // The value right of each summary label, as a number ("Bakiye" is a column header too).
        const int summary = ReportReader::rowOf(ReportReader::findCell(cells, u"İşlem Sayısı :"_s));
        // The row of the count marks where the summary begins. The lambda below uses it as a lower
        // bound, so a label that was not found must stop the test here.
        ASSERT_GT(summary, 2);
        // Works in two passes: find the label's address at or below the summary's first row, then
        // return the first other numeric cell of that row. It therefore expects one number beside
        // each label.
        const auto valueBeside = [&](const QString &label) {
            QString at;
            for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
                // The row condition passes over the column header "Bakiye", which has the same
                // text but stands above the summary.
                if (it.value().text == label && ReportReader::rowOf(it.key()) >= summary)
                    at = it.key();
            }
            EXPECT_FALSE(at.isEmpty()) << label.toStdString();
            const int row = ReportReader::rowOf(at);
            for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
                if (ReportReader::rowOf(it.key()) == row && it.key() != at && it.value().number)
                    return it.value().text.toDouble();
            }
            // The ASSERT macros return without a value and cannot be used in a lambda that returns
            // a number, so this records the failure and lets the test go on with 0.
            ADD_FAILURE() << "no value beside " << label.toStdString();
            return 0.0;
        };
        EXPECT_DOUBLE_EQ(valueBeside(u"İşlem Sayısı :"_s), 4);
        EXPECT_DOUBLE_EQ(valueBeside(u"Toplam Borç"_s), Debit);
        EXPECT_DOUBLE_EQ(valueBeside(u"Toplam Alacak"_s), Credit);
        EXPECT_DOUBLE_EQ(valueBeside(u"Bakiye"_s), Debit - Credit);
    }
}

// All four combinations of layout and file type. The generator at the end names each one, for
// example Layouts/HiddenRow.IsNeitherPrintedNorCounted/summary_pdf.
INSTANTIATE_TEST_SUITE_P(
    Layouts,
    HiddenRow,
    ::testing::Values(
        HiddenRowCase{"summary_pdf", StatementReportKind::Summary, FileType::Pdf},
        HiddenRowCase{"detailed_pdf", StatementReportKind::Detailed, FileType::Pdf},
        HiddenRowCase{"summary_workbook", StatementReportKind::Summary, FileType::Spreadsheet},
        HiddenRowCase{"detailed_workbook", StatementReportKind::Detailed, FileType::Spreadsheet}),
    [](const auto &info) { return std::string(info.param.name); });

// The filter leaves no row although the statement has rows: the title, the header and a summary
// of nothing.
TEST_F(Statement, AnEmptyStatementGivesTitleHeaderAndAZeroSummary)
{
    Account::StatementView nothing = view();
    // Only the list of shown rows is emptied; the model keeps its five rows, so a report that
    // walked the model instead of the list would print them.
    nothing.rows.clear();
    for (const auto kind : {StatementReportKind::Summary, StatementReportKind::Detailed}) {
        // The kind's number in the name gives the two layouts separate files in the shared folder.
        const QString pdf = exportAs(nothing, kind, FileType::Pdf, u"bos%1.pdf"_s.arg(int(kind)));
        ASSERT_FALSE(pdf.isEmpty());
        const QStringList pages = ReportReader::pdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        const QString &text = pages.first();
        // The title shows the day of the export rather than a date of the statement, so the
        // expected text is worked out while the test runs.
        EXPECT_TRUE(text.contains(Common::formatDate(u"dd.mm.yyyy", QDate::currentDate(), Turkish)));
        EXPECT_TRUE(text.contains(u"Evrak Açıklaması"_s));
        EXPECT_TRUE(text.contains(u"İşlem Sayısı : 0"_s)) << text.toStdString();
        // Sums over no rows must print as "0,00" rather than be left blank.
        for (const QString &total :
             {u"Toplam Borç 0,00"_s, u"Toplam Alacak 0,00"_s, u"Bakiye 0,00"_s})
            EXPECT_TRUE(text.contains(total)) << total.toStdString() << "\n" << text.toStdString();
        for (const QString &row : {u"FT-0001"_s, u"TM-0001"_s, u"Nakli"_s, u"Ürün"_s})
            EXPECT_FALSE(text.contains(row)) << row.toStdString();

        // Typed without a suffix; exportAs returns the path with the workbook's suffix added,
        // which is the file read next.
        const QString book = exportAs(nothing,
                                      kind,
                                      FileType::Spreadsheet,
                                      u"bos%1"_s.arg(int(kind)));
        ASSERT_FALSE(book.isEmpty());
        const auto cells = ReportReader::sheetCells(book);
        EXPECT_FALSE(ReportReader::findCell(cells, u"Evrak Tipi"_s).isEmpty());
        EXPECT_TRUE(ReportReader::findCell(cells, u"FT-0001"_s).isEmpty());
        const QString count = ReportReader::findCell(cells, u"İşlem Sayısı :"_s);
        EXPECT_EQ(ReportReader::rowOf(count), 4); // date, customer, header, then the summary
    }
    // Holds for the detailed layout too: lines are asked for by shown row, and none is shown.
    EXPECT_TRUE(m_lines.opened.isEmpty());
}

// A description of 300 characters wraps inside its column; its row grows to hold every line and
// the next row starts below it.
TEST_F(Statement, ALongDescriptionWrapsInsideItsColumnAndItsRowGrows)
{
    QStringList words;
    // Each word has 10 characters, so n words joined by spaces take 11n - 1. The loop stops at 28
    // words with 307 characters. The two-digit number makes the words distinct, so each can be
    // located on the page by itself.
    for (int i = 0; words.join(u' ').size() < 300; ++i)
        words << u"açıklama%1"_s.arg(i, 2, 10, QChar(u'0'));
    const QString description = words.join(u' ');
    ASSERT_GE(description.size(), 300);
    // The column is looked up by field name, so reordering the field list does not put the text
    // into another column.
    m_statement->setData(m_statement->index(Receipt, int(StatementFields.indexOf(u"HAR_IZAH"_s))),
                         description);

    const QString file = exportAs(view(),
                                  StatementReportKind::Summary,
                                  FileType::Pdf,
                                  u"uzun.pdf"_s);
    ASSERT_FALSE(file.isEmpty());
    // The boxes below are looked up on the first page only, so receipt, description and next row
    // must all be on it.
    ASSERT_EQ(ReportReader::pdfPages(file).size(), 1);
    // The description's column: 115 to 190 mm from the body's left edge, inside the margins.
    constexpr double PointsPerMm = 72 / 25.4;
    // The 10 is the left page margin in millimetres. The column runs from 125 mm to 200 mm on the
    // page, about 354 to 567 points.
    const double left = (10 + 115) * PointsPerMm;
    const double right = (10 + 190) * PointsPerMm;
    ReportReader::PdfFile pdf(file);
    // The document numbers mark the rows: the receipt's gives the top of the grown row, the
    // return's the start of the row after it.
    const QRectF receipt = pdf.box(0, u"TM-0001"_s);
    const QRectF next = pdf.box(0, u"SI-0001"_s);
    ASSERT_FALSE(receipt.isEmpty());
    ASSERT_FALSE(next.isEmpty());
    // Collects the lowest edge of all the words; larger values lie further down the page.
    double bottom = 0;
    QList<double> lineTops;
    for (const QString &word : std::as_const(words)) {
        const QRectF box = pdf.box(0, word);
        ASSERT_FALSE(box.isEmpty()) << word.toStdString() << " is not printed";
        EXPECT_GE(box.left(), left) << word.toStdString();
        EXPECT_LE(box.right(), right) << word.toStdString();
        // The description may start level with the receipt's number; one point allows for small
        // differences between the boxes of two texts.
        EXPECT_GE(box.top(), receipt.top() - 1) << word.toStdString();
        bottom = qMax(bottom, box.bottom());
        // Counts the wrapped lines. The words come in reading order, so a top more than one point
        // below the last recorded one begins a new line, and smaller differences count as the same
        // line.
        if (lineTops.isEmpty() || box.top() > lineTops.last() + 1)
            lineTops << box.top();
    }
    EXPECT_GE(lineTops.size(), 5); // 300 characters in 75 mm of 9-point text
    // The last wrapped line must end above the return's row, which fails if the receipt's row kept
    // a fixed height.
    EXPECT_LT(bottom, next.top());
}

// First writes a real file, then lets the dialog be cancelled for the four combinations of layout
// and type, and compares the file byte by byte.
TEST_F(Statement, ACancelledSaveDialogWritesNothingAndKeepsAnOldFile)
{
    const QString first = exportAs(view(),
                                   StatementReportKind::Detailed,
                                   FileType::Pdf,
                                   u"ekstre.pdf"_s);
    ASSERT_FALSE(first.isEmpty());
    QFile written(first);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    written.close();
    // Forgets the first export's dialogs and links, so the checks below speak of the cancelled
    // runs only. The progress record is kept on purpose: it must still hold one caption at the
    // end.
    m_dialogs.clear();
    m_lines.links.clear();

    // The nesting fixes the order of the recordings: detailed PDF, detailed workbook, summary PDF,
    // summary workbook. The indexes into the dialogs shown and the expected link sequence depend
    // on it.
    for (const auto kind : {StatementReportKind::Detailed, StatementReportKind::Summary}) {
        for (const FileType type : {FileType::Pdf, FileType::Spreadsheet}) {
            m_dialogs.answerSaveFile(QString());
            EXPECT_FALSE(m_reports.exportFile(view(), kind, type));
        }
    }
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
    EXPECT_EQ(files(), QStringList{u"ekstre.pdf"_s});
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // The progress window opens only after a file name has been chosen, so the cancelled runs add
    // no caption.
    EXPECT_EQ(m_progress.captions.size(), 1); // only the first export's
    // The dialog offered the statement's own name in the folder chosen before; the detailed
    // exports made the link and, stopped by the dialog, left it; the summary ones dropped it.
    const auto asked = m_dialogs.shown(ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 4);
    EXPECT_EQ(asked.first().text, path(u"Ekstre_320.60.001_2024-03-01_2024-03-31.pdf"_s));
    EXPECT_EQ(asked.first().filter, u"PDF Dosyası (*.pdf)"_s);
    EXPECT_EQ(asked.at(1).filter, u"Excel Dosyaları (*.xlsx)"_s);
    EXPECT_EQ(m_lines.links, (QList<bool>{true, true, false, false}));
}

// The progress window's "İptal" on a later page: nothing is written, an earlier file stays.
class CancelledProgress : public Statement, public ::testing::WithParamInterface<FileType>
{};

// Cancels in the middle of an export over an existing file, then repeats the export without
// cancelling to show that the same objects still work.
TEST_P(CancelledProgress, WritesNothingAndKeepsAnOldFile)
{
    // Has to run before view(), which lists the rows present at the time of the call.
    fillThreePages();
    // Carries the type's suffix already, so the export writes to exactly this path and meets the
    // old file there.
    const QString file = path(u"ekstre"_s + StatementReports::suffix(GetParam()));
    {
        // The inner scope closes the file, which flushes the old content to disk before the export
        // starts.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski dosya");
    }
    // The second page, so one page has already been accepted when the cancel arrives.
    m_progress.cancelAt = 2;
    m_dialogs.answerSaveFile(file);
    EXPECT_FALSE(m_reports.exportFile(view(), StatementReportKind::Detailed, GetParam()));

    // No further page is asked for after the refusal, although the report has at least three.
    EXPECT_EQ(m_progress.pages, (QList<int>{1, 2}));
    ASSERT_FALSE(m_progress.counts.isEmpty());
    // The full page count is already known when the first page is announced.
    EXPECT_GE(m_progress.counts.first(), 3);
    EXPECT_EQ(m_progress.captions, QStringList{u"Detaylı Ekstre"_s});
    // The progress window is closed after a cancelled export as well, and only once.
    EXPECT_EQ(m_progress.finished, 1);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski dosya"));
    // The old file is the only entry in the folder: a cancelled run leaves no partial or temporary
    // file beside it.
    EXPECT_EQ(files(), QStringList{QFileInfo(file).fileName()});
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(m_dialogs.errors().isEmpty());

    // Not cancelled: the old file is replaced, without a question.
    m_progress.cancelAt = -1;
    // A new answer is queued because the cancelled run used up the first one.
    m_dialogs.answerSaveFile(file);
    EXPECT_TRUE(m_reports.exportFile(view(), StatementReportKind::Detailed, GetParam()));
    EXPECT_EQ(m_dialogs.shown(ScriptedDialogs::Kind::Question).size(), 0);
    QFile replaced(file);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_NE(replaced.readAll(), QByteArray("eski dosya"));
}

INSTANTIATE_TEST_SUITE_P(Files,
                         CancelledProgress,
                         ::testing::Values(FileType::Pdf, FileType::Spreadsheet),
                         [](const auto &info) {
                             return std::string(info.param == FileType::Pdf ? "pdf" : "workbook");
                         });

// Looks cells up by their text and compares addresses, so the test does not fix column letters. It
// checks positions first, then stored values, then fills and frames.
TEST_F(Statement, WorkbookColumnsLineUpWithTheirHeadersAndKeepTheLook)
{
    const QString file = exportAs(view(),
                                  StatementReportKind::Detailed,
                                  FileType::Spreadsheet,
                                  u"ekstre"_s);
    ASSERT_EQ(file, path(u"ekstre.xlsx"_s));
    EXPECT_EQ(m_dialogs.messages(), QStringList{saved(file)});
    const auto cells = ReportReader::sheetCells(file);
    const auto looks = ReportReader::sheetLooks(file);
    ASSERT_FALSE(cells.isEmpty());
    // Gives the column letters of the cell holding the text. A missing text is reported here by
    // name, which makes the failed comparison that follows easier to trace.
    const auto column = [&](const QString &text) {
        const QString at = ReportReader::findCell(cells, text);
        EXPECT_FALSE(at.isEmpty()) << text.toStdString();
        return ReportReader::columnOf(at);
    };
    const auto row = [&](const QString &text) {
        return ReportReader::rowOf(ReportReader::findCell(cells, text));
    };
    // Joins column letters and row number to an address such as "C5". An address that is not in
    // the map yields a default cell, so the check on its content fails rather than the lookup.
    const auto cell = [&](const QString &columnLetters, int r) {
        return cells.value(columnLetters + QString::number(r));
    };

    // Statement rows under the statement header.
    const int invoice = row(u"FT-0001"_s);
    EXPECT_EQ(column(u"FT-0001"_s), column(u"Evrak No"_s));
    EXPECT_EQ(column(u"Yurt İçi Satış Faturası"_s), column(u"Evrak Tipi"_s));
    EXPECT_EQ(column(u"Mart faturası"_s), column(u"Evrak Açıklaması"_s));
    // A workbook stores a date as a serial number with a date format, so a real date cell counts
    // as numeric; a date written as text would fail here.
    EXPECT_TRUE(cell(column(u"Evrak Tarihi"_s), invoice).number); // a date
    EXPECT_EQ(cell(column(u"Borç"_s), invoice).text.toDouble(), 2360.0);
    EXPECT_TRUE(cell(column(u"Borç"_s), invoice).number);
    EXPECT_EQ(cell(column(u"Bakiye"_s), invoice).text.toDouble(), 3360.0);
    EXPECT_EQ(cell(column(u"Alacak"_s), row(u"TM-0001"_s)).text.toDouble(), 1500.0);

    // Product lines under the product header that follows their invoice.
    const int header = row(u"Ürün Kodu"_s);
    const int line = row(u"BAL-100"_s);
    EXPECT_EQ(header, invoice + 1);
    EXPECT_EQ(line, header + 1);
    EXPECT_EQ(column(u"BAL-100"_s), column(u"Ürün Kodu"_s));
    EXPECT_EQ(column(u"FREN BALATASI ÖN TAKIM"_s), column(u"Ürün Adı"_s));
    EXPECT_EQ(cell(column(u"Miktar"_s), line).text.toDouble(), 2.0);
    EXPECT_EQ(cell(column(u"Fiyat"_s), line).text.toDouble(), 500.0);
    // "Tutar" is computed, amount plus VAT, and stays a number.
    EXPECT_TRUE(cell(column(u"Tutar"_s), line).number);
    EXPECT_EQ(cell(column(u"Tutar"_s), line).text.toDouble(), 1180.0);
    // The row below BAL-100 is FLT-200, the only line with a discount: 1000 + 180 - 50 = 1130.
    EXPECT_EQ(cell(column(u"İskonto"_s), line + 1).text.toDouble(), 50.0);
    EXPECT_EQ(cell(column(u"Net Tutar"_s), line + 1).text.toDouble(), 1130.0);

    // Fills and frames: the invoice salmon and dashed, the receipt in the caption colour and
    // solid, the product header and lines bisque and bold.
    const auto look = [&](const QString &columnLetters, int r) {
        return looks.value(columnLetters + QString::number(r));
    };
    // The row's outer frame is checked on its first and last statement columns: the left edge on
    // one, the right edge on the other.
    const QString first = column(u"Evrak Tipi"_s);
    const QString last = column(u"Bakiye"_s);
    // Colours are read as ARGB, opacity first: FF for opaque, then the red, green and blue bytes.
    EXPECT_EQ(look(first, invoice).fill, u"FFFA8072"_s);
    EXPECT_EQ(look(first, invoice).left, u"dashed"_s);
    EXPECT_EQ(look(first, invoice).top, u"dashed"_s);
    EXPECT_EQ(look(last, invoice).right, u"dashed"_s);
    EXPECT_EQ(look(last, invoice).fill, u"FFFA8072"_s);
    const int receipt = row(u"TM-0001"_s);
    EXPECT_EQ(look(first, receipt).fill, u"FF99B4D1"_s);
    EXPECT_EQ(look(first, receipt).bottom, u"thin"_s);
    EXPECT_EQ(look(column(u"Fiyat"_s), line).fill, u"FFFFE4C4"_s);
    EXPECT_TRUE(look(column(u"Fiyat"_s), line).bold);
    EXPECT_EQ(look(column(u"Ürün Kodu"_s), header).fill, u"FFFFE4C4"_s);
}

// The name "ekstre" gets the suffix added, while "ekstre.PDF" is kept as typed, because the suffix
// is compared without regard to case.
TEST_F(Statement, ANameWithoutTheSuffixGetsItAndAFailureIsShownWithoutSuccess)
{
    m_dialogs.answerSaveFile(path(u"ekstre"_s));
    ASSERT_TRUE(m_reports.exportPdf(view(), StatementReportKind::Summary));
    EXPECT_TRUE(QFile::exists(path(u"ekstre.pdf"_s)));
    m_dialogs.answerSaveFile(path(u"ekstre.PDF"_s));
    ASSERT_TRUE(m_reports.exportPdf(view(), StatementReportKind::Summary));
    EXPECT_TRUE(QFile::exists(path(u"ekstre.PDF"_s)));
    // Drops the two success messages, so the failed export below can be checked for having shown
    // none.
    m_dialogs.clear();

    // The folder "yok" is never created, so the file cannot be written there. The error shown must
    // name the full path.
    const QString missing = path(u"yok/ekstre.xlsx"_s);
    m_dialogs.answerSaveFile(missing);
    EXPECT_FALSE(m_reports.exportSpreadsheet(view(), StatementReportKind::Detailed));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    ASSERT_EQ(m_dialogs.errors().size(), 1);
    EXPECT_TRUE(m_dialogs.errors().first().contains(missing));
    EXPECT_FALSE(QFile::exists(missing));
}

// A name typed in the save dialog, as the file is written: the type's suffix once, the older
// workbook suffix replaced, and the message with the path as the system writes paths.
struct TypedNameCase
{
    const char *name;
    FileType type;
    // Both names are given without a folder; the test puts the temporary folder in front.
    const char16_t *typed;
    const char16_t *written;
};

class TypedName : public Statement, public ::testing::WithParamInterface<TypedNameCase>
{};

TEST_P(TypedName, IsWrittenUnderItsFinalName)
{
    const TypedNameCase &c = GetParam();
    m_dialogs.answerSaveFile(path(QString::fromUtf16(c.typed)));
    ASSERT_TRUE(m_reports.exportFile(view(), StatementReportKind::Summary, c.type))
        << m_dialogs.errors().join(u'\n').toStdString();
    const QString written = QString::fromUtf16(c.written);
    // Compares the whole folder, so a second file left under the typed name would fail as well.
    EXPECT_EQ(files(), QStringList{written});
    EXPECT_EQ(m_dialogs.messages(), QStringList{saved(path(written))});
}

// Only a workbook gives up the suffix ".xls" for its own, and the rest of the name keeps its
// capitals. For a PDF ".xls" is an ordinary part of the name, so ".pdf" is added after it.
INSTANTIATE_TEST_SUITE_P(
    Files,
    TypedName,
    ::testing::Values(
        TypedNameCase{"workbook_older_suffix", FileType::Spreadsheet, u"ekstre.xls", u"ekstre.xlsx"},
        TypedNameCase{"workbook_older_suffix_in_capitals",
                      FileType::Spreadsheet,
                      u"EKSTRE.XLS",
                      u"EKSTRE.xlsx"},
        TypedNameCase{"workbook_without_suffix", FileType::Spreadsheet, u"ekstre", u"ekstre.xlsx"},
        TypedNameCase{"workbook_with_suffix", FileType::Spreadsheet, u"ekstre.xlsx", u"ekstre.xlsx"},
        TypedNameCase{"pdf_named_like_a_workbook", FileType::Pdf, u"ekstre.xls", u"ekstre.xls.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

// The save dialog offers the statement's customer and dates, also after an export of another
// customer's statement: never that customer's file.
TEST_F(Statement, TheSaveDialogOffersTheCustomerCodeAndTheDates)
{
    // Another customer and period than view() gives, so a name remembered from this export would
    // be recognisable in the second dialog.
    Account::StatementView first = view();
    first.customer = {u"120.01.001"_s, u"AVREL BAYİ"_s};
    first.from = QDate(2026, 1, 1);
    first.to = QDate(2026, 12, 18);
    m_dialogs.answerSaveFile(path(u"birinci.pdf"_s));
    ASSERT_TRUE(m_reports.exportPdf(first, StatementReportKind::Summary));
    // The second export can stop at its dialog, because only the name it offers matters here.
    m_dialogs.answerSaveFile(QString());
    EXPECT_FALSE(m_reports.exportSpreadsheet(view(), StatementReportKind::Detailed));

    const auto asked = m_dialogs.shown(ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 2);
    // No folder has been chosen before the first dialog, so the bare name is offered. The second
    // dialog puts the folder of the saved file in front of its own name.
    EXPECT_EQ(asked.at(0).text, u"Ekstre_120.01.001_2026-01-01_2026-12-18.pdf"_s);
    EXPECT_EQ(asked.at(1).text, path(u"Ekstre_320.60.001_2024-03-01_2024-03-31.xlsx"_s));

    // A code that would make a folder of the name does not.
    Account::StatementView slashed = view();
    // The slash and the space both turn into hyphens: "120/01 A" becomes "120-01-A".
    slashed.customer.code = u"120/01 A"_s;
    EXPECT_EQ(StatementReports::suggestedName(slashed, FileType::Pdf),
              u"Ekstre_120-01-A_2024-03-01_2024-03-31.pdf"_s);
    // A view that was never filled has no customer code and no dates. Those parts are left out
    // together with their underscores, which leaves "Ekstre.xlsx".
    Account::StatementView unknown;
    EXPECT_EQ(StatementReports::suggestedName(unknown, FileType::Spreadsheet), u"Ekstre.xlsx"_s);
}

// Whose statement it is stands under the date, in the PDF and in the workbook alike.
TEST_F(Statement, TheTitleCarriesTheCustomerCodeAndNameUnderTheDate)
{
    const QString customer = u"320.60.001 - EKSTRE RAPOR LTD. ŞTİ."_s;
    const QString date = Common::formatDate(u"dd.mm.yyyy", QDate::currentDate(), Turkish);
    for (const auto kind : {StatementReportKind::Summary, StatementReportKind::Detailed}) {
        const QString pdf = exportAs(view(), kind, FileType::Pdf, u"baslik%1.pdf"_s.arg(int(kind)));
        ASSERT_FALSE(pdf.isEmpty());
        // The boxes are needed here because plain text would show that both lines are printed, but
        // not that one stands centred under the other.
        ReportReader::PdfFile file(pdf);
        const QRectF dateBox = file.box(0, date);
        const QRectF customerBox = file.box(0, customer);
        ASSERT_FALSE(dateBox.isEmpty());
        ASSERT_FALSE(customerBox.isEmpty()) << file.pages().value(0).toStdString();
        // The date's box must end before the customer's begins, give or take one point, and the
        // customer's line must end above the column headers.
        EXPECT_GT(customerBox.top(), dateBox.bottom() - 1);
        EXPECT_LT(customerBox.bottom(), file.box(0, u"Evrak Tipi"_s).top());
        EXPECT_NEAR(customerBox.center().x(), dateBox.center().x(), 2); // centred under it

        const QString book = exportAs(view(),
                                      kind,
                                      FileType::Spreadsheet,
                                      u"baslik%1"_s.arg(int(kind)));
        ASSERT_FALSE(book.isEmpty());
        const auto cells = ReportReader::sheetCells(book);
        // The workbook keeps the same order by rows: date in row 1, customer in row 2, so the
        // column header comes in row 3.
        EXPECT_EQ(ReportReader::rowOf(ReportReader::findCell(cells, date)), 1);
        EXPECT_EQ(ReportReader::rowOf(ReportReader::findCell(cells, customer)), 2);
    }
}

// The workbook prints as the report does: A4 landscape, 10 mm margins, the column header on top
// of every page.
TEST_F(Statement, TheWorkbookPrintsOnA4LandscapeWithItsHeaderOnEveryPage)
{
    // With several pages the repeated header matters in print; the settings themselves are read
    // from the sheet, not from a printout.
    fillThreePages();
    for (const auto kind : {StatementReportKind::Summary, StatementReportKind::Detailed}) {
        const QString book = exportAs(view(),
                                      kind,
                                      FileType::Spreadsheet,
                                      u"sayfa%1"_s.arg(int(kind)));
        ASSERT_FALSE(book.isEmpty());
        const ReportReader::SheetPrint print = ReportReader::sheetPrint(book);
        // Paper size is stored as a code in the sheet's page setup, where 9 means A4.
        EXPECT_EQ(print.paperSize, u"9"_s);
        EXPECT_EQ(print.orientation, u"landscape"_s);
        // Workbook margins are stored in inches, so 10 mm is expected as 10 / 25.4, about 0.3937.
        for (const char16_t *side : {u"left", u"right", u"top", u"bottom"})
            EXPECT_NEAR(print.margins.value(QString::fromUtf16(side)), 10 / 25.4, 1e-6);
        const int header = ReportReader::rowOf(
            ReportReader::findCell(ReportReader::sheetCells(book), u"Evrak Tipi"_s));
        ASSERT_GT(header, 0);
        // The header's row is looked up rather than fixed. For a header in row 3 the expected
        // range is "$3:$3", a single repeated row.
        EXPECT_EQ(print.repeatedRows, u"$%1:$%1"_s.arg(header));
    }
}

TEST_F(Statement, LinesThatCannotBeReadStopTheDetailedExport)
{
    // The return is the second row with lines, so the failure comes after the invoice's lines were
    // read. Even then neither a file nor a success message may appear.
    m_lines.failAt = Return;
    m_dialogs.answerSaveFile(path(u"ekstre.pdf"_s));
    EXPECT_FALSE(m_reports.exportPdf(view(), StatementReportKind::Detailed));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

// Shows nothing: records what it was given and runs the preview's PDF export once.
class RecordingViewer : public Reports::IReportViewer
{
public:
    void preview(const Reports::Report &report, const Exports &exports) override
    {
        shown << report.name();
        // Rendering the report while preview() runs shows that it is complete at that moment,
        // lines included.
        pages = Reports::ReportRenderer(report).pageCount();
        // Read before the export callback runs, since exporting may change the link. The tests on
        // the pointer and the list come first because last() must not be called on an empty list.
        linkedWhileShown = lines && !lines->links.isEmpty() && lines->links.last();
        // The callback may be unset, and calling an empty std::function would throw.
        if (exports.pdf)
            exports.pdf();
    }
    bool print(const Reports::Report &report) override
    {
        printed << report.name();
        return true;
    }

    // Not owned and optional; without it linkedWhileShown stays false.
    const FixtureLines *lines = nullptr;
    QStringList shown;
    QStringList printed;
    int pages = 0;
    bool linkedWhileShown = false;
};

TEST_F(Statement, PreviewAndPrintShowTheReportAndThePreviewSavesIt)
{
    RecordingViewer viewer;
    viewer.lines = &m_lines;
    // A separate object, because the fixture's m_reports was built without a viewer. It needs its
    // own locale for the same reason.
    StatementReports reports(m_dialogs, m_progress, &viewer);
    reports.setLocale(Turkish);
    // Queued before preview() because RecordingViewer starts the PDF export from inside that call.
    m_dialogs.answerSaveFile(path(u"onizleme"_s));
    EXPECT_TRUE(reports.preview(view(), StatementReportKind::Detailed));
    EXPECT_EQ(viewer.shown, QStringList{u"Detaylı Ekstre"_s});
    EXPECT_EQ(viewer.pages, 1);
    EXPECT_TRUE(viewer.linkedWhileShown);
    const QString file = path(u"onizleme.pdf"_s);
    EXPECT_EQ(m_dialogs.messages(), QStringList{saved(file)});
    EXPECT_TRUE(allText(file).contains(u"FREN BALATASI ÖN TAKIM"_s));

    EXPECT_TRUE(reports.print(view(), StatementReportKind::Summary));
    EXPECT_EQ(viewer.printed, QStringList{u"Detaysız Ekstre"_s});
    // The preview makes the link and drops it once it has closed; printing the summary then adds
    // another false.
    EXPECT_EQ(m_lines.links, (QList<bool>{true, false, false}));

    // Without a viewer both calls report failure through their result instead of showing anything.
    StatementReports withoutViewer(m_dialogs, m_progress);
    EXPECT_FALSE(withoutViewer.preview(view(), StatementReportKind::Summary));
    EXPECT_FALSE(withoutViewer.print(view(), StatementReportKind::Summary));
}

// The demo dealer's year of movements from the development ERP, as the statement window queries
// it, exported through the window's own hooks.
struct DemoCase
{
    const char *name;
    // Added to the company's carry-over date, DEVIRTARIHI in FIRMA, to give the first day of the
    // statement.
    int daysAfterCarryOver; // the statement's start
    bool carryForwardShown;
};

// Replaces the hand-built statement with the query the window uses, run on the development
// database for the demo dealer.
class DemoLedger : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A failed ASSERT in the base's SetUp only leaves that function, so without this check the
        // login below would run on a half-prepared database.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_files.isValid());
        logInDemoDealer();
        m_reports.setLocale(Turkish);
    }

    QTemporaryDir m_files;
    ScriptedDialogs m_dialogs;
    ScriptedProgress m_progress;
    // Shares the dialogs with the reports, so errors of the query and of the export end up in one
    // list. It must stay below m_dialogs, from which it is built.
    Account::StatementQuery m_query{m_dialogs, m_dm};
    StatementReports m_reports{m_dialogs, m_progress};
};

class DemoStatement : public DemoLedger, public ::testing::WithParamInterface<DemoCase>
{};

// Compares the PDF with the query's own rows three ways: the totals, the count, and the product
// lines printed between neighbouring document numbers.
TEST_P(DemoStatement, TheDetailedPdfPrintsTheRowsTheWindowShowsWithTheirLines)
{
    const DemoCase &c = GetParam();
    const QDate carryOver = scalar(u"SELECT DEVIRTARIHI FROM FIRMA"_s).toDate();
    ASSERT_TRUE(carryOver.isValid());
    ASSERT_TRUE(m_query.run(carryOver.addDays(c.daysAfterCarryOver), DevDbTest::testToday()))
        << m_dialogs.errors().join(u'\n').toStdString();
    const Data::Dataset &statement = m_query.statement();
    const int shown = m_query.shownRowCount();
    // Enough rows to spread over several pages and to contain both returns and receipts, which the
    // counters at the end confirm.
    ASSERT_GT(shown, 20);

    const QString file = m_files.filePath(u"ekstre.pdf"_s);
    m_dialogs.answerSaveFile(file);
    // These are the hooks the window calls; the query takes the place of the view the other tests
    // build by hand.
    Account::StatementReportActions actions = m_reports.actions();
    actions.detailedPdf(m_query);
    ASSERT_EQ(m_dialogs.messages(),
              QStringList{u"Dosyanız "_s + QDir::toNativeSeparators(file) + u" yoluna kaydedildi"_s})
        << m_dialogs.errors().join(u'\n').toStdString();
    EXPECT_FALSE(m_query.linesLinked());
    const QStringList pages = ReportReader::pdfPages(file);
    // The row checks below have to work across page breaks, which is why the pages are joined into
    // one text.
    ASSERT_GE(pages.size(), 2);
    const QString text = pages.join(u'\n');

    // The dealer's code in the name offered and his code and name under the title's date.
    const QString code = m_dm.Cari->fieldByName(u"KOD"_s).toString();
    const auto asked = m_dialogs.shown(ScriptedDialogs::Kind::SaveFile);
    ASSERT_EQ(asked.size(), 1);
    const QDate start = carryOver.addDays(c.daysAfterCarryOver);
    EXPECT_EQ(asked.first().text,
              u"Ekstre_%1_%2_%3.pdf"_s.arg(code,
                                           start.toString(Qt::ISODate),
                                           DevDbTest::testToday().toString(Qt::ISODate)));
    EXPECT_TRUE(pages.first().contains(code + u" - "_s + m_dm.Cari->fieldByName(u"ADI"_s).toString()))
        << pages.first().toStdString();

    EXPECT_EQ(text.contains(u"Nakli Yekün"_s), c.carryForwardShown);
    EXPECT_TRUE(text.contains(u"İşlem Sayısı : %1"_s.arg(shown))) << shown;
    double debit = 0;
    double credit = 0;
    QList<int> rows;
    for (int i = 0; i < shown; ++i) {
        // Turns the position among the shown rows into a row of the dataset. The two differ when
        // the carry-forward row is hidden.
        rows << m_query.statementRow(i);
        debit += statement.value(rows.last(), u"HAR_TUTAR_BORC_YEREL"_s).toDouble();
        credit += statement.value(rows.last(), u"HAR_TUTAR_ALACAK_YEREL"_s).toDouble();
    }
    const auto totals = printedTotals(text);
    ASSERT_EQ(totals.size(), 3u);
    // Printed amounts have two decimals, so half of the last digit is allowed against sums taken
    // from the stored values.
    EXPECT_NEAR(totals.at(u"Toplam Borç"_s), debit, 0.005);
    EXPECT_NEAR(totals.at(u"Toplam Alacak"_s), credit, 0.005);
    EXPECT_NEAR(totals.at(u"Bakiye"_s),
                totals.at(u"Toplam Borç"_s) - totals.at(u"Toplam Alacak"_s),
                0.001);

    // Row by row: between a row's number and the next row's, the product lines of an invoice or
    // a return, and nothing of the kind under a receipt.
    int returns = 0;
    int receipts = 0;
    // Searching starts at the previous row's number, so a match further up in the text is not
    // taken for a later row.
    qsizetype from = 0;
    // Stops one short of the end: the last row has no following number to mark where its text
    // ends.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const QString type = statement.value(rows.at(i), u"HAR_FIS_TIPI"_s).toString();
        const qsizetype at = text.indexOf(statement.value(rows.at(i), u"HAR_EVRAK_NO"_s).toString(),
                                          from);
        const qsizetype next
            = text.indexOf(statement.value(rows.at(i + 1), u"HAR_EVRAK_NO"_s).toString(), at + 1);
        ASSERT_GE(at, 0) << i;
        ASSERT_GT(next, at) << i;
        const QString between = text.mid(at, next - at);
        if (type == u"Satış İade Faturası"_s) {
            ++returns;
            // Moves invoiceLines() to this row's lines. The count is checked next, as a loop over
            // no lines would pass without testing anything.
            ASSERT_TRUE(m_query.openLinesOf(rows.at(i)));
            ASSERT_GT(m_query.invoiceLines().recordCount(), 0);
            EXPECT_TRUE(between.contains(u"Ürün Kodu"_s)) << between.toStdString();
            for (int line = 0; line < m_query.invoiceLines().recordCount(); ++line)
                EXPECT_TRUE(
                    between.contains(m_query.invoiceLines().value(line, u"URUNKOD"_s).toString()));
        } else if (type == u"Tahsilat Makbuzu"_s) {
            ++receipts;
            EXPECT_FALSE(between.contains(u"Ürün"_s)) << between.toStdString();
        }
        from = at;
    }
    // Show that both branches ran; a statement without returns or receipts would otherwise pass
    // unchecked.
    EXPECT_GT(returns, 0);
    EXPECT_GT(receipts, 0);
}

// One day's difference decides the carry-forward row: starting on the carry-over date it is
// hidden, starting a day later it is shown.
INSTANTIATE_TEST_SUITE_P(
    CarryOver,
    DemoStatement,
    ::testing::Values(DemoCase{"start_on_the_carry_over_date_hides_the_carry_forward_row", 0, false},
                      DemoCase{"start_a_day_later_shows_it", 1, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The demo dealer's statement with the window's default dates (the year so far on the ERP's day):
// each "Bakiye (TL)" follows from the rows shown above it, from the first on, and the last one,
// the printed report's "Bakiye" and the status bar's "Güncel Borcunuz" are one amount.
TEST_F(DemoLedger, TheLastBalanceTheReportsBakiyeAndGuncelBorcunuzAgree)
{
    const QDate today = DevDbTest::testToday();
    const QDate from = Account::StatementQuery::defaultStart(today);
    // The rest of the test needs a start on which the carry-forward row is hidden. Stopping here
    // tells a change in the data from a fault in the balances.
    ASSERT_EQ(scalar(u"SELECT DEVIRTARIHI FROM FIRMA"_s).toDate(), from)
        << "the default start is the carry-over date: the carry-forward row is hidden";
    ASSERT_GT(scalar(u"SELECT COUNT(*) FROM CARI_HAREKET WHERE CARIID = :C AND ISLEMTARIHI < :D"_s,
                     {{u"C"_s, demoCustomerId()}, {u"D"_s, from.startOfDay()}})
                  .toInt(),
              10)
        << "the demo dealer has movements before the year";
    ASSERT_TRUE(m_query.run(from, today)) << m_dialogs.errors().join(u'\n').toStdString();
    const Data::Dataset &statement = m_query.statement();
    ASSERT_GT(m_query.shownRowCount(), 20);

    // Takes a row of the dataset, so a position among the shown rows has to go through
    // statementRow() first.
    const auto amount = [&](int row, const char16_t *field) {
        return statement.value(row, QString::fromUtf16(field)).toDouble();
    };
    const int first = m_query.statementRow(0);
    EXPECT_EQ(statement.value(first, u"HAR_FIS_TIPI"_s).toString(), u"Cari Devir"_s);
    EXPECT_EQ(statement.value(first, u"HAR_ISLEM_TARIHI"_s).toDate(), from);
    // Starts at zero, so the balance carried into the year must come from the first shown row, the
    // "Cari Devir" dated on the start day, and not from a hidden one.
    double balance = 0;
    for (int shown = 0; shown < m_query.shownRowCount(); ++shown) {
        const int row = m_query.statementRow(shown);
        balance += amount(row, u"HAR_TUTAR_BORC_YEREL") - amount(row, u"HAR_TUTAR_ALACAK_YEREL");
        // Checked at each shown row, so the first one that departs from the sum of those above it
        // stops the test and is named with its number.
        ASSERT_NEAR(amount(row, u"KUMULATIF"), balance, 0.005)
            << "row " << shown << " "
            << statement.value(row, u"HAR_EVRAK_NO"_s).toString().toStdString();
    }
    const double last = amount(m_query.statementRow(m_query.shownRowCount() - 1), u"KUMULATIF");

    const QString file = m_files.filePath(u"ekstre.pdf"_s);
    m_dialogs.answerSaveFile(file);
    // Exports the same query without running it again, so the printed balance and the rows summed
    // above come from one result.
    ASSERT_TRUE(m_reports.exportPdf(m_query, StatementReportKind::Summary))
        << m_dialogs.errors().join(u'\n').toStdString();
    const auto totals = printedTotals(allText(file));
    ASSERT_EQ(totals.count(u"Bakiye"_s), 1u);
    EXPECT_NEAR(totals.at(u"Bakiye"_s), last, 0.005);

    RecordingShell shell;
    // Loads the customer as the application does and puts the balance in the status bar of the
    // recording shell.
    ASSERT_TRUE(App::CustomerLoad(m_dm, m_dialogs, shell).loadOpenCustomer());
    // The printed amount goes through the same formatter as the status bar's text, so the
    // comparison is about the amount and not about how it is written.
    EXPECT_EQ(shell.statusBalance, App::CustomerLoad::balanceText(totals.at(u"Bakiye"_s)));
    EXPECT_TRUE(shell.statusBalance.startsWith(u"Güncel Borcunuz : "_s))
        << shell.statusBalance.toStdString();
}

} // namespace
