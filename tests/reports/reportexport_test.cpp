#include "reports/exportprogresswindow.h"
#include "reports/qtreportviewer.h"
#include "reports/report.h"
#include "reports/reportpreviewdialog.h"
#include "reports/reportreader.h" // tests/reports
#include "reports/reportrenderer.h"
#include "reports/rowsource.h"
#include "reports/spreadsheetwriter.h"
#include "support/modalguard.h"
#include "support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Reports::Band;
using Reports::BandKind;
using Reports::ReportElement;

namespace {

constexpr int MovementCount = 50;
// The ledger's pages, worked out by hand: A4 landscape leaves 190 mm between the margins; every
// page loses 16 mm to its header and footer, the first 10 mm more to the title (164 mm of rows,
// then 174). Five movements take 53 mm (four rows of 7, an invoice row of 7 with its 6 mm
// product header and two 6 mm lines). Page 1 takes movements 1-15 (159 mm), page 2 16-32
// (3 x 53 + 2 x 7 = 173), page 3 33-49 (2 x 7 + 25 + 2 x 53 + 4 x 7 = 173); invoice 50 with its
// header and first line (19 mm) does not fit the 1 mm left, so page 4 has it and the summary.
constexpr int LedgerPages = 4;

// A ledger of 50 movements on A4 landscape: movement n has debit n * 100.25 and credit 10;
// every fifth movement is an invoice with two product lines. Enough rows for three pages.
class Ledger : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        auto rows = std::make_shared<Reports::RowTable>(
            QStringList{u"TIP"_s, u"NO"_s, u"TARIH"_s, u"BORC"_s, u"ALACAK"_s});
        for (int n = 1; n <= MovementCount; ++n) {
            rows->addRow({n % 5 == 0 ? u"Satış Faturası"_s : u"Tahsilat Makbuzu"_s,
                          u"EV%1"_s.arg(n, 4, 10, QChar(u'0')),
                          QDateTime(QDate(2024, 5, n % 28 + 1), QTime(0, 0)),
                          n * 100.25,
                          10.0});
        }
        m_report.setName(u"Ekstre"_s);
        Reports::PageSetup page;
        page.orientation = QPageLayout::Landscape;
        m_report.setPage(page);
        m_report.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));

        Band title(BandKind::ReportTitle, 10);
        title.add(ReportElement::label(u"Hesap Ekstresi"_s, 0, 0, 277, 10).setBold());
        m_report.setBand(title);
        Band header(BandKind::PageHeader, 8);
        header.add(ReportElement::label(u"Evrak Tipi"_s, 0, 0, 60, 8))
            .add(ReportElement::label(u"Evrak No"_s, 60, 0, 40, 8))
            .add(ReportElement::label(u"Evrak Tarihi"_s, 100, 0, 40, 8))
            .add(ReportElement::label(u"Borç"_s, 140, 0, 40, 8))
            .add(ReportElement::label(u"Alacak"_s, 180, 0, 40, 8));
        m_report.setBand(header);
        Band row(BandKind::MasterData, 7);
        row.add(ReportElement::textField(u"TIP"_s, 0, 0, 60, 7))
            .add(ReportElement::textField(u"NO"_s, 60, 0, 40, 7))
            .add(ReportElement::dateField(u"TARIH"_s, u"dd.mm.yyyy"_s, 100, 0, 40, 7))
            .add(ReportElement::numberField(u"BORC"_s, u"%2.2n"_s, 140, 0, 40, 7))
            .add(ReportElement::numberField(u"ALACAK"_s, u"%2.2n"_s, 180, 0, 40, 7));
        row.styleOf = [](const Reports::IRowSource &rows, int r) {
            Reports::BandStyle style;
            style.background = rows.value(r, u"TIP"_s).toString().contains(u"Fatura"_s)
                                   ? QColor(250, 128, 114)
                                   : QColor();
            return style;
        };
        m_report.setBand(row);
        Band productHeader(BandKind::DetailHeader, 6);
        productHeader.add(ReportElement::label(u"Ürün Adı"_s, 10, 0, 80, 6));
        m_report.setBand(productHeader);
        Band product(BandKind::DetailData, 6);
        product.add(ReportElement::textField(u"URUN"_s, 10, 0, 80, 6))
            .add(ReportElement::numberField(u"TUTAR"_s, u"%2.2n"_s, 140, 0, 40, 6));
        m_report.setBand(product);
        Band summary(BandKind::Summary, 20);
        summary.add(ReportElement::label(u"İşlem Sayısı :"_s, 0, 0, 40, 6))
            .add(ReportElement::count(40, 0, 20, 6))
            .add(ReportElement::label(u"Toplam Borç"_s, 0, 7, 40, 6))
            .add(ReportElement::sum(u"BORC"_s, u"%2.2n"_s, 40, 7, 40, 6))
            .add(ReportElement::label(u"Bakiye"_s, 0, 14, 40, 6))
            .add(ReportElement::difference(u"BORC"_s, u"ALACAK"_s, u"%2.2n"_s, 40, 14, 40, 6));
        m_report.setBand(summary);
        Band footer(BandKind::PageFooter, 8);
        footer.add(ReportElement::horizontalRule(0, 0.5, 277, 2))
            .add(ReportElement::label(u"[Date] [Time]"_s, 0, 1, 100, 7))
            .add(ReportElement::label(u"Page [Page#] / [TotalPages#]"_s, 177, 1, 100, 7));
        m_report.setBand(footer);

        m_report.setMasterRows(rows);
        m_report.setDetailRows([rows](int master) {
            auto lines = std::make_shared<Reports::RowTable>(QStringList{u"URUN"_s, u"TUTAR"_s});
            if (rows->value(master, u"TIP"_s).toString().contains(u"Fatura"_s)) {
                lines->addRow({u"FREN BALATASI %1"_s.arg(master + 1), 1500.5});
                lines->addRow({u"YAĞ FİLTRESİ %1"_s.arg(master + 1), 99.0});
            }
            return std::shared_ptr<const Reports::IRowSource>(lines);
        });
    }

    static double debitTotal()
    {
        return 100.25 * MovementCount * (MovementCount + 1) / 2; // 127.818,75
    }

    QTemporaryDir m_dir;
    Reports::Report m_report;
};

TEST_F(Ledger, PdfPagesCarryTitleHeadersFootersRowsAndTotals)
{
    const QString file = m_dir.filePath(u"ekstre.pdf"_s);
    QString error;
    ASSERT_TRUE(Reports::writePdf(m_report, file, &error)) << error.toStdString();
    const QStringList pages = ReportReader::pdfPages(file);
    ASSERT_EQ(pages.size(), LedgerPages);

    EXPECT_TRUE(pages.first().contains(u"Hesap Ekstresi"_s));
    static const QRegularExpression stamp(u"\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d"_s);
    for (int page = 0; page < pages.size(); ++page) {
        const QString &text = pages.at(page);
        EXPECT_EQ(text.contains(u"Hesap Ekstresi"_s), page == 0) << page;
        EXPECT_TRUE(text.contains(u"Evrak No"_s)) << page;
        EXPECT_TRUE(text.contains(u"Page %1 / %2"_s.arg(page + 1).arg(LedgerPages))) << page;
        EXPECT_TRUE(text.contains(stamp)) << page;
    }
    const QString all = pages.join(u'\n');
    for (int n = 1; n <= MovementCount; ++n)
        EXPECT_TRUE(all.contains(u"EV%1"_s.arg(n, 4, 10, QChar(u'0')))) << n;
    // Turkish separators: 50 x 100,25 and the invoice lines under their invoices only.
    EXPECT_TRUE(all.contains(u"5.012,50"_s));
    EXPECT_TRUE(all.contains(u"FREN BALATASI 15"_s));
    EXPECT_TRUE(all.contains(u"YAĞ FİLTRESİ 50"_s));
    EXPECT_FALSE(all.contains(u"FREN BALATASI 6"_s)); // no 6, 60 to 69: not invoices
    EXPECT_EQ(all.count(u"Ürün Adı"_s), MovementCount / 5);
    // The summary on the last page, each value on its label's line: count, sum and difference
    // of the master rows. (A bare "50" is on that page anyway, in "EV0050".)
    static const QRegularExpression lineEnd(u"\r?\n"_s);
    const QStringList lastPage = pages.last().split(lineEnd);
    EXPECT_TRUE(lastPage.contains(u"İşlem Sayısı : 50"_s)) << pages.last().toStdString();
    EXPECT_TRUE(lastPage.contains(u"Toplam Borç 127.818,75"_s)) << pages.last().toStdString();
    EXPECT_TRUE(lastPage.contains(u"Bakiye 127.318,75"_s)) << pages.last().toStdString();
}

TEST_F(Ledger, SpreadsheetHoldsNumbersAsNumbersAndTextsAsTexts)
{
    const QString file = m_dir.filePath(u"ekstre.xlsx"_s);
    QString error;
    ASSERT_TRUE(Reports::writeSpreadsheet(m_report, file, &error)) << error.toStdString();
    const QHash<QString, ReportReader::Cell> cells = ReportReader::sheetCells(file);
    ASSERT_FALSE(cells.isEmpty());

    // Columns start at every element edge: 0, 10 (the product texts), 40 and 60 (the summary's
    // values), 80, 90, 100, 140, 180, 220 and the body's right edge; A is 0-10, B 10-40, C 40-60,
    // D 60-80, G 100-140, H 140-180, I 180-220.
    EXPECT_EQ(cells.value(u"A1"_s).text, u"Hesap Ekstresi"_s);
    EXPECT_EQ(cells.value(u"A2"_s).text, u"Evrak Tipi"_s);
    EXPECT_EQ(cells.value(u"D2"_s).text, u"Evrak No"_s);
    EXPECT_EQ(cells.value(u"G2"_s).text, u"Evrak Tarihi"_s);
    EXPECT_EQ(cells.value(u"H2"_s).text, u"Borç"_s);
    EXPECT_EQ(cells.value(u"I2"_s).text, u"Alacak"_s);
    // Row 3 is the first movement: a text, a date (a number in the sheet) and two amounts.
    EXPECT_EQ(cells.value(u"A3"_s).text, u"Tahsilat Makbuzu"_s);
    EXPECT_FALSE(cells.value(u"A3"_s).number);
    EXPECT_EQ(cells.value(u"D3"_s).text, u"EV0001"_s);
    EXPECT_TRUE(cells.value(u"G3"_s).number);
    EXPECT_TRUE(cells.value(u"H3"_s).number);
    EXPECT_DOUBLE_EQ(cells.value(u"H3"_s).text.toDouble(), 100.25);
    EXPECT_DOUBLE_EQ(cells.value(u"I3"_s).text.toDouble(), 10.0);

    // Movements 1-4 take rows 3-6; the fifth (row 7) is an invoice with its header and lines,
    // which stand 10 mm in (column B), their amount under "Borç".
    EXPECT_EQ(cells.value(u"A7"_s).text, u"Satış Faturası"_s);
    EXPECT_EQ(cells.value(u"B8"_s).text, u"Ürün Adı"_s);
    EXPECT_EQ(cells.value(u"B9"_s).text, u"FREN BALATASI 5"_s);
    EXPECT_TRUE(cells.value(u"H9"_s).number);
    EXPECT_DOUBLE_EQ(cells.value(u"H9"_s).text.toDouble(), 1500.5);

    // The summary, a sheet row for each of its lines: 50 movements, 10 of them invoices with 3
    // more rows each, after the 2 header rows.
    const int summaryRow = 2 + MovementCount + 10 * 3 + 1;
    const auto cell = [&](char column, int row) {
        return cells.value(u"%1%2"_s.arg(column).arg(row));
    };
    EXPECT_EQ(cell('A', summaryRow).text, u"İşlem Sayısı :"_s);
    EXPECT_TRUE(cell('C', summaryRow).number);
    EXPECT_EQ(cell('C', summaryRow).text, u"50"_s);
    EXPECT_EQ(cell('A', summaryRow + 1).text, u"Toplam Borç"_s);
    EXPECT_DOUBLE_EQ(cell('C', summaryRow + 1).text.toDouble(), debitTotal());
    EXPECT_EQ(cell('A', summaryRow + 2).text, u"Bakiye"_s);
    EXPECT_DOUBLE_EQ(cell('C', summaryRow + 2).text.toDouble(), debitTotal() - 500);
    EXPECT_TRUE(cells.value(u"A%1"_s.arg(summaryRow + 3)).text.isEmpty()); // no page footer
}

enum class Writer { Pdf, Spreadsheet };

class FileWriters : public Ledger, public ::testing::WithParamInterface<Writer>
{
protected:
    bool write(const QString &file, QString *error)
    {
        return GetParam() == Writer::Pdf ? Reports::writePdf(m_report, file, error)
                                         : Reports::writeSpreadsheet(m_report, file, error);
    }
};

TEST_P(FileWriters, AFolderThatIsNotThereIsAFailureWithAReason)
{
    const QString file = m_dir.filePath(u"yok/rapor.dosya"_s);
    QString error;
    EXPECT_FALSE(write(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(FileWriters, AnEarlierFileIsReplacedWholeAndNothingElseIsLeftBeside)
{
    const QString file = m_dir.filePath(u"rapor.dosya"_s);
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write(QByteArray(200000, 'x'));
    }
    QString error;
    ASSERT_TRUE(write(file, &error)) << error.toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray start = written.read(4);
    EXPECT_EQ(start, GetParam() == Writer::Pdf ? QByteArray("%PDF") : QByteArray("PK\x03\x04"));
    EXPECT_FALSE(written.readAll().contains(QByteArray(1000, 'x')));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"rapor.dosya"_s});
}

// A write that fails (here the name leaves no room for the file written beside it first) says
// why and leaves the file of that name as it was.
TEST_P(FileWriters, AFailedWriteSaysWhyAndLeavesTheOldFile)
{
    const QString file = m_dir.filePath(QString(250, u'r'));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski");
    }
    QString error;
    EXPECT_FALSE(write(file, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Both,
                         FileWriters,
                         ::testing::Values(Writer::Pdf, Writer::Spreadsheet),
                         [](const auto &info) {
                             return std::string(info.param == Writer::Pdf ? "pdf" : "spreadsheet");
                         });

TEST_F(Ledger, PreviewShowsThePagesAndOffersTheCallersExports)
{
    int pdfExports = 0;
    int spreadsheetExports = 0;
    QPrinter printer(QPrinter::HighResolution);
    Reports::ReportPreviewDialog preview(m_report,
                                         &printer,
                                         {[&] { ++pdfExports; }, [&] { ++spreadsheetExports; }});
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    // It fits the screen it opens on, a small one included.
    const QRect room = preview.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(preview.geometry()))
        << preview.width() << "x" << preview.height() << " on " << room.width() << "x"
        << room.height();
    // The pages the preview was actually given to show, not the renderer's own count again.
    const auto *pages = preview.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->pageCount(), LedgerPages);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    ASSERT_NE(preview.pdfAction(), nullptr);
    ASSERT_NE(preview.spreadsheetAction(), nullptr);
    EXPECT_EQ(preview.pdfAction()->text(), u"PDF Aktar"_s);
    EXPECT_EQ(preview.spreadsheetAction()->text(), u"Excel Aktar"_s);
    preview.pdfAction()->trigger();
    preview.spreadsheetAction()->trigger();
    preview.spreadsheetAction()->trigger();
    EXPECT_EQ(pdfExports, 1);
    EXPECT_EQ(spreadsheetExports, 2);

    Reports::ReportPreviewDialog withoutExports(m_report, &printer, {});
    EXPECT_EQ(withoutExports.pdfAction(), nullptr);
    EXPECT_EQ(withoutExports.spreadsheetAction(), nullptr);
}

TEST_F(Ledger, ThePrinterIsAskedForFirstAndACancelPrintsNothing)
{
    ScriptedDialogs dialogs;
    Reports::QtReportViewer viewer(dialogs);
    bool asked = false;
    QTimer::singleShot(0, [&] {
        const ModalGuard cancelAtEnd;
        asked = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()) != nullptr;
    });
    EXPECT_FALSE(viewer.print(m_report));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Progress before each page: the pages in order, and a stop that leaves an earlier file as it was
// and nothing beside it.
TEST_P(FileWriters, ProgressIsAskedBeforeEachPageAndAStopWritesNothing)
{
    const auto write = [&](const QString &file, const Reports::PageProgress &progress) {
        QString error;
        const Reports::WriteResult result
            = GetParam() == Writer::Pdf
                  ? Reports::writePdf(m_report, file, progress, &error)
                  : Reports::writeSpreadsheet(m_report, file, progress, &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return result;
    };
    const QString file = m_dir.filePath(u"rapor.dosya"_s);
    QList<std::pair<int, int>> asked;
    ASSERT_EQ(write(file,
                    [&](int page, int pages) {
                        asked.append({page, pages});
                        return true;
                    }),
              Reports::WriteResult::Written);
    EXPECT_EQ(asked,
              (QList<std::pair<int, int>>{{1, LedgerPages},
                                          {2, LedgerPages},
                                          {3, LedgerPages},
                                          {4, LedgerPages}}));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray before = written.readAll();
    written.close();

    asked.clear();
    EXPECT_EQ(write(file,
                    [&](int page, int pages) {
                        asked.append({page, pages});
                        return page < 3;
                    }),
              Reports::WriteResult::Cancelled);
    EXPECT_EQ(asked.size(), 3);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), before);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"rapor.dosya"_s});

    EXPECT_EQ(write(m_dir.filePath(u"yeni.dosya"_s), [](int, int) { return false; }),
              Reports::WriteResult::Cancelled);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(u"yeni.dosya"_s)));
}

// The paper the user picks in the preview's page setup is the paper the pages are laid out on.
TEST_F(Ledger, PreviewLaysThePagesOutOnThePaperTheUserPicked)
{
    QPrinter printer(QPrinter::HighResolution);
    Reports::ReportPreviewDialog preview(m_report, &printer, {});
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    auto *pages = preview.findChild<QPrintPreviewWidget *>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->pageCount(), LedgerPages);

    const QPageLayout portrait(QPageSize(QPageSize::A4),
                               QPageLayout::Portrait,
                               QMarginsF(10, 10, 10, 10),
                               QPageLayout::Millimeter);
    printer.setPageLayout(portrait);
    pages->updatePreview();
    QCoreApplication::processEvents();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // The landscape rows shrunk to the portrait width: more of them on a taller page.
    const int portraitPages = Reports::ReportRenderer(m_report, portrait).pageCount();
    EXPECT_LT(portraitPages, LedgerPages);
    EXPECT_EQ(pages->pageCount(), portraitPages);
    EXPECT_EQ(preview.pageCount(), portraitPages);
}

TEST_F(Ledger, APrinterKeepsThePaperTheUserPickedAndPrintsEveryRow)
{
    const QString file = m_dir.filePath(u"kagit.pdf"_s);
    {
        QPdfWriter writer(file);
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        QString error;
        ASSERT_TRUE(Reports::ReportRenderer(m_report, writer.pageLayout()).print(writer, &error))
            << error.toStdString();
    }
    const QStringList pages = ReportReader::pdfPages(file);
    ASSERT_FALSE(pages.isEmpty());
    const QSizeF size = ReportReader::pdfPageSize(file, 0);
    EXPECT_NEAR(size.width(), 595.3, 1);
    EXPECT_NEAR(size.height(), 841.9, 1);
    const QString all = pages.join(u'\n');
    for (int n = 1; n <= MovementCount; ++n)
        EXPECT_TRUE(all.contains(u"EV%1"_s.arg(n, 4, 10, QChar(u'0')))) << n;
    // Nothing runs off the narrower page: the rightmost amount ends inside its right margin.
    const QRectF amount = ReportReader::pdfTextBox(file, 0, u"100,25"_s);
    ASSERT_FALSE(amount.isEmpty());
    EXPECT_LE(amount.right(), 595.3 - 10 * 72 / 25.4);
}

// Rows with a long description that wraps, on pages of a few rows each.
class WrappedRows : public ::testing::Test
{
protected:
    static constexpr double PointsPerMm = 72 / 25.4;
    static constexpr double ColumnLeftMm = 60;
    static constexpr double ColumnWidthMm = 60;

    static QString words(int row, int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list << u"s%1k%2"_s.arg(row).arg(i);
        return list.join(u' ');
    }

    Reports::Report report(const QList<QString> &descriptions)
    {
        auto rows = std::make_shared<Reports::RowTable>(QStringList{u"NO"_s, u"IZAH"_s});
        for (qsizetype row = 0; row < descriptions.size(); ++row)
            rows->addRow({u"NO%1"_s.arg(row), descriptions.at(row)});
        Reports::Report report;
        report.setName(u"Sarma"_s);
        Band header(BandKind::PageHeader, 8);
        header.add(ReportElement::label(u"Açıklama"_s, ColumnLeftMm, 0, ColumnWidthMm, 8));
        report.setBand(header);
        Band row(BandKind::MasterData, 6);
        row.add(ReportElement::textField(u"NO"_s, 0, 0, 40, 6))
            .add(
                ReportElement::textField(u"IZAH"_s, ColumnLeftMm, 0, ColumnWidthMm, 6).setWordWrap())
            .add(ReportElement::verticalRule(ColumnLeftMm, 0, 6, 0.5).setStretch());
        row.setFrame(Qt::SolidLine);
        report.setBand(row);
        Band footer(BandKind::PageFooter, 8);
        footer.add(ReportElement::label(u"Sayfa [Page#]"_s, 0, 0, 40, 8));
        report.setBand(footer);
        report.setMasterRows(rows);
        return report;
    }

    // Every word of every description is printed whole, inside its column and inside the page's
    // body; a row's words come before the next row's number.
    void expectPrintedWhole(const QString &file, const QList<QString> &descriptions)
    {
        ReportReader::PdfFile pdf(file);
        const QStringList &pages = pdf.pages();
        ASSERT_FALSE(pages.isEmpty());
        const double bodyBottom = pdf.pageSize(0).height() - 10 * PointsPerMm;
        const double left = (10 + ColumnLeftMm) * PointsPerMm;
        const double right = (10 + ColumnLeftMm + ColumnWidthMm) * PointsPerMm;
        for (qsizetype row = 0; row < descriptions.size(); ++row) {
            for (const QString &word : descriptions.at(row).split(u' ')) {
                // The word alone, not the start of a longer one ("s1k1" in "s1k10").
                const QRegularExpression exact(u"(?<![\\w])"_s + word + u"(?![\\w])"_s);
                int page = 0;
                while (page < pages.size() && !pages.at(page).contains(exact))
                    ++page;
                ASSERT_LT(page, pages.size()) << word.toStdString() << " is not printed";
                const QRectF box = pdf.box(page, pages.at(page).indexOf(exact), word.size());
                ASSERT_FALSE(box.isEmpty()) << word.toStdString();
                EXPECT_GE(box.left(), left - 0.5) << word.toStdString();
                EXPECT_LE(box.right(), right + 0.5) << word.toStdString();
                EXPECT_LE(box.bottom(), bodyBottom - 8 * PointsPerMm)
                    << word.toStdString() << " runs into the footer on page " << page + 1;
            }
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(WrappedRows, GrowTheirRowsAcrossPageBreaksAndLoseNothing)
{
    QList<QString> descriptions;
    for (int row = 0; row < 40; ++row)
        descriptions << (row % 3 == 0 ? words(row, 45) : words(row, 2));
    const Reports::Report wrapped = report(descriptions);
    const QString file = m_dir.filePath(u"sarma.pdf"_s);
    ASSERT_TRUE(Reports::writePdf(wrapped, file));
    expectPrintedWhole(file, descriptions);
    // Grown rows take more pages than 40 rows of 6 mm would.
    EXPECT_GT(ReportReader::pdfPages(file).size(), 1);
    EXPECT_GT(Reports::ReportRenderer(wrapped).pageCount(), 1);
}

TEST_F(WrappedRows, ARowTallerThanAPageIsCutBetweenLinesOntoTheNextPages)
{
    const QList<QString> descriptions{words(0, 3), words(1, 700), words(2, 3)};
    const Reports::Report wrapped = report(descriptions);
    const QString file = m_dir.filePath(u"uzun.pdf"_s);
    ASSERT_TRUE(Reports::writePdf(wrapped, file));
    EXPECT_GE(ReportReader::pdfPages(file).size(), 3);
    expectPrintedWhole(file, descriptions);
}

// A computed element: the sum of two fields of its row, printed with its pattern and written to
// the workbook as a number; a null field counts as 0, a row with neither field prints nothing.
TEST(ComputedField, SumsItsFieldsInPdfAndWorkbook)
{
    QTemporaryDir dir;
    auto rows = std::make_shared<Reports::RowTable>(QStringList{u"AD"_s, u"TUTAR"_s, u"KDV"_s});
    rows->addRow({u"birinci"_s, 1000.0, 180.0});
    rows->addRow({u"ikinci"_s, 99.5, QVariant()});
    Reports::Report report;
    report.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    Band header(BandKind::PageHeader, 6);
    header.add(ReportElement::label(u"Ad"_s, 0, 0, 40, 6))
        .add(ReportElement::label(u"Toplam"_s, 40, 0, 40, 6));
    report.setBand(header);
    Band row(BandKind::MasterData, 6);
    row.add(ReportElement::textField(u"AD"_s, 0, 0, 40, 6))
        .add(ReportElement::fieldSum({u"TUTAR"_s, u"KDV"_s}, u"%2.2n"_s, 40, 0, 40, 6))
        .add(ReportElement::fieldSum({u"YOK1"_s, u"YOK2"_s}, u"%2.2n"_s, 80, 0, 40, 6))
        .add(ReportElement::computed(
            [](const Reports::IRowSource &source, int r) {
                return QVariant(source.value(r, u"TUTAR"_s).toDouble() * 2);
            },
            u"#,##0.00 'TL'"_s,
            120,
            0,
            40,
            6));
    report.setBand(row);
    report.setMasterRows(rows);

    const QString pdf = dir.filePath(u"c.pdf"_s);
    ASSERT_TRUE(Reports::writePdf(report, pdf));
    // Each row's texts in a run: nothing printed where the missing fields' sum stands.
    const QString text = ReportReader::pdfPages(pdf).join(u'\n').simplified();
    EXPECT_TRUE(text.contains(u"birinci 1.180,00 2.000,00 TL ikinci 99,50 199,00 TL"_s))
        << text.toStdString();

    const QString book = dir.filePath(u"c.xlsx"_s);
    ASSERT_TRUE(Reports::writeSpreadsheet(report, book));
    const auto cells = ReportReader::sheetCells(book);
    EXPECT_EQ(cells.value(u"B1"_s).text, u"Toplam"_s);
    EXPECT_TRUE(cells.value(u"B2"_s).number);
    EXPECT_DOUBLE_EQ(cells.value(u"B2"_s).text.toDouble(), 1180);
    EXPECT_DOUBLE_EQ(cells.value(u"B3"_s).text.toDouble(), 99.5);
    EXPECT_FALSE(cells.contains(u"C2"_s));
    EXPECT_DOUBLE_EQ(cells.value(u"D3"_s).text.toDouble(), 199);
}

// Rows copied from a model: exactly the rows asked for, in that order; none when none is asked.
struct CopyCase
{
    const char *name;
    QList<int> rows; // empty: fromModel(model), every row
    bool allRows;
    QStringList fields;
    QStringList expected; // KOD of each copied row
};

class RowsFromModel : public ::testing::TestWithParam<CopyCase>
{};

TEST_P(RowsFromModel, CopiesExactlyTheRowsAskedFor)
{
    const CopyCase &c = GetParam();
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({u"KOD"_s, u"TUTAR"_s});
    for (int row = 0; row < 3; ++row) {
        model.setData(model.index(row, 0), u"K%1"_s.arg(row));
        model.setData(model.index(row, 1), row * 1.5);
    }
    const Reports::RowTable table = c.allRows
                                        ? Reports::RowTable::fromModel(model)
                                        : Reports::RowTable::fromModel(model, c.rows, c.fields);
    QStringList copied;
    for (int row = 0; row < table.rowCount(); ++row)
        copied << table.value(row, u"KOD"_s).toString();
    EXPECT_EQ(copied, c.expected);
    if (!c.fields.isEmpty()) {
        EXPECT_EQ(table.fields(), c.fields);
        EXPECT_FALSE(table.value(0, u"TUTAR"_s).isValid()); // not asked for
    } else if (table.rowCount() > 0 && table.rowCount() == c.expected.size()) {
        EXPECT_EQ(table.value(table.rowCount() - 1, u"tutar"_s).toDouble(),
                  c.expected.last().mid(1).toInt() * 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases,
    RowsFromModel,
    ::testing::Values(
        CopyCase{"every_row", {}, true, {}, {u"K0"_s, u"K1"_s, u"K2"_s}},
        // A filter that leaves nothing prints nothing.
        CopyCase{"no_row_asked_gives_no_row", {}, false, {}, {}},
        CopyCase{"the_rows_asked_in_their_order", {2, 0}, false, {}, {u"K2"_s, u"K0"_s}},
        CopyCase{"rows_that_are_not_there_are_left_out", {5, 1, -1}, false, {}, {u"K1"_s}},
        CopyCase{"only_the_fields_asked_for",
                 {0, 1},
                 false,
                 {u"KOD"_s, u"YOK"_s},
                 {u"K0"_s, u"K1"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// The progress window: shown with its caption at the start, the page written so far, "İptal"
// taken at the next page, gone at the end.
TEST(ExportProgress, ShowsThePagesAndTakesTheUsersCancel)
{
    QWidget owner;
    owner.show();
    Reports::ExportProgressWindow progress(&owner);
    progress.start(u"Detaylı Ekstre"_s);
    QProgressDialog *dialog = progress.dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), u"Detaylı Ekstre"_s);
    EXPECT_TRUE(progress.advance(1, 3));
    EXPECT_TRUE(progress.advance(2, 3));
    EXPECT_EQ(dialog->labelText(), u"Sayfa 2 / 3"_s);
    EXPECT_EQ(dialog->maximum(), 3);
    dialog->cancel();
    EXPECT_FALSE(progress.advance(3, 3));
    progress.finish();
    EXPECT_EQ(progress.dialog(), nullptr);
    // A new export starts afresh.
    progress.start(u"Detaysız Ekstre"_s);
    EXPECT_TRUE(progress.advance(1, 1));
    progress.finish();
}

} // namespace
