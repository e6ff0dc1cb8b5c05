/*
 * Checks that readActiveSheet turns the active sheet of a workbook into rows of cells, or says why
 * it can't. The input comes from three sources: workbooks made by the project's own
 * writeSpreadsheet, a file that is no package at all, and a package put together part by part with
 * minizip. Each test works in its own temporary directory and reads the file back by its path. A
 * result carries either a sheet or an error, so a test asserts that the sheet is there before it
 * looks inside.
 */
#include "reports/report.h"
#include "reports/rowsource.h"
#include "reports/spreadsheetreader.h"
#include "reports/spreadsheetwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <memory>

using namespace Qt::StringLiterals;
using Reports::Band;
using Reports::BandKind;
using Reports::ReportElement;

namespace {

// A sheet of a heading and `rows` rows of a code and a quantity, as the writer makes it.
QString writeRows(const QTemporaryDir &dir, int rows)
{
    // The heading takes the first row of the sheet, so `rows` data rows make rows + 1 sheet rows:
    // 3 give 4 and 120 give 121.
    Band header(BandKind::PageHeader, 6);
    header.add(ReportElement::label(u"Ürün Kodu"_s, 0, 0, 40, 6));
    header.add(ReportElement::label(u"Miktar"_s, 40, 0, 20, 6));
    Band row(BandKind::MasterData, 6);
    row.add(ReportElement::textField(u"KOD"_s, 0, 0, 40, 6));
    row.add(ReportElement::numberField(u"MIKTAR"_s, {}, 40, 0, 20, 6));
    auto table = std::make_shared<Reports::RowTable>(QStringList{u"KOD"_s, u"MIKTAR"_s});
    // The code is a text with a leading zero and the quantity a number one above the index: i = 2
    // gives "02" and 3. A code taken for a number on the way would lose its zero and show up in
    // the test.
    for (int i = 0; i < rows; ++i)
        table->addRow({u"0%1"_s.arg(i), i + 1});
    Reports::Report report;
    report.setName(u"Liste"_s);
    report.setPage(Reports::PageSetup{});
    report.setBand(header);
    report.setBand(row);
    report.setMasterRows(std::move(table));
    // The row count is part of the name, so lists of different lengths can lie in the same
    // directory.
    const QString file = dir.filePath(u"liste%1.xlsx"_s.arg(rows));
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value;
    // after a failed write the caller still goes on to read the path.
    EXPECT_TRUE(Reports::writeSpreadsheet(report, file));
    return file;
}

TEST(SpreadsheetReader, ReadsTextsAsTextsAndNumbersAsDigits)
{
    QTemporaryDir dir;
    const Reports::SheetReadResult read = Reports::readActiveSheet(writeRows(dir, 3), 10);
    ASSERT_TRUE(read.sheet.has_value());
    EXPECT_EQ(read.sheet->name, u"Liste"_s);
    ASSERT_EQ(read.sheet->rows.size(), 4);
    EXPECT_EQ(read.sheet->rows.at(0).cells.value(0).text, u"Ürün Kodu"_s);
    // Index 0 is the heading, so index 3 is the third data row, made with i = 2: code "02",
    // quantity 3.
    const Reports::SheetCell code = read.sheet->rows.at(3).cells.value(0);
    EXPECT_EQ(code.kind, Reports::SheetCell::Kind::Text);
    EXPECT_EQ(code.text, u"02"_s);
    const Reports::SheetCell quantity = read.sheet->rows.at(3).cells.value(1);
    EXPECT_EQ(quantity.kind, Reports::SheetCell::Kind::Number);
    EXPECT_EQ(quantity.text, u"3"_s);
    // The row's number counts from 1 as the sheet does, while the list counts from 0: index 3 is
    // row 4.
    EXPECT_EQ(read.sheet->rows.at(3).number, 4);
}

// The size the sheet states decides before any row is read; rows up to the limit are read.
TEST(SpreadsheetReader, RefusesASheetLongerThanTheLimit)
{
    QTemporaryDir dir;
    const QString file = writeRows(dir, 120);
    // 120 data rows and the heading make 121, above the limit of 100; the count is reported beside
    // the error, without a sheet.
    const Reports::SheetReadResult tooLong = Reports::readActiveSheet(file, 100);
    EXPECT_EQ(tooLong.error, Reports::SheetReadResult::Error::TooManyRows);
    EXPECT_EQ(tooLong.rowCount, 121);
    EXPECT_FALSE(tooLong.sheet.has_value());
    // The limit is inclusive: the same file passes when exactly 121 rows are allowed.
    const Reports::SheetReadResult fits = Reports::readActiveSheet(file, 121);
    ASSERT_TRUE(fits.sheet.has_value());
    EXPECT_EQ(fits.sheet->rows.size(), 121);
}

TEST(SpreadsheetReader, SomethingElseIsNotAWorkbook)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"resim.xlsx"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The name ends in .xlsx but the content starts as a PNG picture does, so only the bytes can
    // give it away.
    out.write("\x89PNG\r\n\x1a\n");
    // Closing flushes the bytes to disk before the reader opens the same path.
    out.close();
    const Reports::SheetReadResult read = Reports::readActiveSheet(file, 10);
    EXPECT_EQ(read.error, Reports::SheetReadResult::Error::NotWorkbook);
    EXPECT_FALSE(read.sheet.has_value());
}

// A package of the given parts, stored as a program other than ours might lay it out.
QString writePackage(const QTemporaryDir &dir, const QList<QPair<const char *, QByteArray>> &parts)
{
    // The name is fixed, so a directory holds one such package at a time.
    const QString file = dir.filePath(u"paket.xlsx"_s);
    zipFile zip = zipOpen64(QFile::encodeName(file).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    for (const auto &[name, bytes] : parts) {
        // Zeroed, so that no field of the entry's date or attributes is left uninitialised.
        zip_fileinfo info{};
        // An archive has one entry open for writing at a time, so each part is opened, written and
        // closed before the next.
        EXPECT_EQ(zipOpenNewFileInZip64(zip,
                                        name,
                                        &info,
                                        nullptr,
                                        0,
                                        nullptr,
                                        0,
                                        nullptr,
                                        Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION,
                                        0),
                  ZIP_OK);
        EXPECT_EQ(zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size())), ZIP_OK);
        zipCloseFileInZip(zip);
    }
    // Closing writes the archive's central directory, without which the file can't be read as a
    // zip.
    zipClose(zip, nullptr);
    return file;
}

// Parts where the package's relationships put them, not where one writer does; a merge that
// claims the whole sheet costs only the cells the sheet holds.
TEST(SpreadsheetReader, FollowsTheRelationshipsAndBoundsMerges)
{
    QTemporaryDir dir;
    const QByteArray ns
        = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The path to follow: the root relationships lead to kitap/defter.xml, whose activeTab 1
    // counts from 0 and so means the second sheet, "Yeni", with the id b. Its target starts with a
    // slash and is resolved from the package root, while ../metin/ortak.xml is resolved from
    // kitap/.
    const QString file = writePackage(
        dir,
        {
            {"_rels/.rels",
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"r1\" Type=\""
                 + rel
                 + "officeDocument\" Target=\"kitap/defter.xml\"/>"
                   "</Relationships>"},
            {"kitap/defter.xml",
             "<workbook " + ns
                 + "><bookViews><workbookView activeTab=\"1\"/></bookViews>"
                   "<sheets><sheet name=\"Eski\" sheetId=\"1\" r:id=\"a\"/>"
                   "<sheet name=\"Yeni\" sheetId=\"2\" r:id=\"b\"/></sheets></workbook>"},
            {"kitap/_rels/defter.xml.rels",
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"a\" Type=\""
                 + rel
                 + "worksheet\" Target=\"sayfalar/bir.xml\"/>"
                   "<Relationship Id=\"b\" Type=\""
                 + rel
                 + "worksheet\" Target=\"/sayfalar/iki.xml\"/>"
                   "<Relationship Id=\"c\" Type=\""
                 + rel
                 + "sharedStrings\" Target=\"../metin/ortak.xml\"/>"
                   "</Relationships>"},
            {"metin/ortak.xml",
             "<sst " + ns
                 + "><si><t>Kod</t></si><si><r><t>FR-</t></r><r><t>1001</t></r></si></sst>"},
            {"kitap/sayfalar/bir.xml",
             "<worksheet " + ns
                 + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                   "</sheetData></worksheet>"},
            {"sayfalar/iki.xml",
             "<worksheet " + ns
                 + "><dimension ref=\"A1:B3\"/><sheetData>"
                   "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
                   "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>2</v></c></row>"
                   "<row r=\"3\"><c r=\"B3\"><v>4</v></c></row></sheetData>"
                   "<mergeCells><mergeCell ref=\"A2:XFD1048576\"/></mergeCells></worksheet>"},
        });
    const Reports::SheetReadResult read = Reports::readActiveSheet(file, 10);
    ASSERT_TRUE(read.sheet.has_value());
    EXPECT_EQ(read.sheet->name, u"Yeni"_s);
    ASSERT_EQ(read.sheet->rows.size(), 3);
    // A2 points at shared string 1, whose two runs "FR-" and "1001" are joined into one text.
    EXPECT_EQ(read.sheet->rows.at(1).cells.value(0).text, u"FR-1001"_s);
    // Row 3 states B3 alone; its column 0 is there because the merge starting at A2 reaches down
    // over it.
    const QMap<int, Reports::SheetCell> last = read.sheet->rows.at(2).cells;
    EXPECT_EQ(last.size(), 2); // A3 and B3 under the merge, nothing beyond the sheet's columns
    EXPECT_TRUE(last.value(0).mergedFromAbove);
}

} // namespace
