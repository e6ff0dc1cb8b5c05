/*
 * Exports a dealer's basket to an xlsx workbook and checks what was written. The fixture fills the
 * basket through the quick order, so the rows pass through the same parsing and product lookup as
 * typed ones. The tests then read the workbook back with the quick order's reader, look at the
 * cell types in the raw sheet XML, cancel the file dialog, and press the button of the basket
 * window. The file name comes from an answer given to the scripted dialogs before the export
 * starts.
 */
#include "orders/basket.h"
#include "orders/basketexport.h"
#include "orders/basketform.h"
#include "orders/quickorder.h"
#include "orders/quickorderconstants.h"
#include "orders/quickorderlist.h"

#include "data/dataset.h"

#include "devdb/devdbconstants.h"
#include "support/devdbfixture.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <minizip/unzip.h>

using namespace Qt::StringLiterals;
using Orders::QuickOrder;

namespace {

// The first sheet's XML of a workbook; empty when there is none.
QByteArray firstSheet(const QString &file)
{
    unzFile zip = unzOpen(QFile::encodeName(file).constData());
    if (!zip)
        return {};
    QByteArray data;
    if (unzLocateFile(zip, "xl/worksheets/sheet1.xml", 1) == UNZ_OK
        && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[16384];
        int read = 0;
        // Zero marks the end of the entry and a negative value a read error; both end the loop, so
        // an error leaves the bytes read until then.
        while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0)
            data.append(buffer, read);
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    return data;
}

// Cell references of the sheet written as numbers (no type, or "n").
QStringList numberCells(const QString &file)
{
    QStringList numbers;
    // In a sheet's XML a text cell carries a type such as "s" or "inlineStr", while a number may
    // leave the attribute out. With no sheet the reader stops at once with an error and the list
    // stays empty.
    QXmlStreamReader sheet(firstSheet(file));
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"c") {
            const QString type = sheet.attributes().value(u"t"_s).toString();
            if (type.isEmpty() || type == u"n")
                numbers << sheet.attributes().value(u"r"_s).toString();
        }
    }
    return numbers;
}

// The demo dealer's basket holding three products put in by the quick order: one whose code
// looks like a number, a fractional quantity and a plain one.
class BasketExportErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // checked before the ERP is used.
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        run(u"DELETE FROM TVK_BASKET"_s);
        const Data::ResultSet ids = run(u"SELECT ID FROM STOK WHERE DURUM=1 ORDER BY ID LIMIT 3"_s);
        ASSERT_EQ(ids.rowCount(), 3);
        run(u"UPDATE STOK SET KOD='8200314431' WHERE ID=:I"_s, {{u"I"_s, ids.at(0, 0)}});
        run(u"UPDATE STOK SET KOD='FR-1001/A' WHERE ID=:I"_s, {{u"I"_s, ids.at(1, 0)}});
        // Sold by the litre: a fraction of it may be ordered.
        run(u"UPDATE STK_BIRIM SET BIRIMID=(SELECT ID FROM GRUP WHERE TIP=:T AND IZAH=:U) "
            "WHERE SIRANO=0 AND STOKID=:I"_s,
            {{u"T"_s, DevDb::GrupType::Unit}, {u"U"_s, u"LİTRE"_s}, {u"I"_s, ids.at(1, 0)}});
        const QString third
            = scalar(u"SELECT KOD FROM STOK WHERE ID=:I"_s, {{u"I"_s, ids.at(2, 0)}}).toString();
        QuickOrder order(m_dialogs, m_dm, m_basket);
        // Each line separates code and quantity differently: tab, semicolon, space. The second
        // also uses a decimal comma, so 1,5 must reach the basket as 1.5.
        ASSERT_TRUE(order.setText(u"8200314431\t3\nFR-1001/A;1,5\n"_s + third + u" 12"_s));
        ASSERT_EQ(order.addToBasket(), QuickOrder::AddOutcome::Added)
            << m_dialogs.texts().join(u'\n').toStdString();
        // The rows were written by the quick order; reopening brings them into the dataset that
        // the tests export.
        ASSERT_TRUE(m_basket.reopen());
        ASSERT_EQ(m_basket.dataset().recordCount(), 3);
        // Drops whatever the setup showed, so that a test can count its own dialogs from zero.
        m_dialogs.clear();
    }

    // (code, quantity) of every basket row, in the basket's order.
    QList<QPair<QString, double>> basketLines() const
    {
        QList<QPair<QString, double>> lines;
        const Data::Dataset &rows = m_basket.dataset();
        for (int r = 0; r < rows.recordCount(); ++r)
            lines << qMakePair(rows.value(r, u"KODU"_s).toString(),
                               rows.value(r, u"MIKTAR"_s).toDouble());
        return lines;
    }

    ScriptedDialogs m_dialogs;
    Orders::Basket m_basket{m_dialogs, m_dm};
};

TEST_F(BasketExportErp, WorkbookReadsBackIntoTheSameCodesAndQuantities)
{
    const QString chosen = m_dir.filePath(u"sepet"_s); // the suffix is the filter's
    m_dialogs.answerSaveFile(chosen);
    const QString file = Orders::BasketExport::exportToFile(m_dialogs, m_basket.dataset());
    ASSERT_EQ(file, chosen + u".xlsx"_s) << m_dialogs.texts().join(u'\n').toStdString();
    // The first is the file dialog, the second the message that the file was saved.
    ASSERT_EQ(m_dialogs.shown().size(), 2);
    EXPECT_EQ(m_dialogs.shown().at(0).filter, u"Excel Dosyaları (*.xlsx)"_s);
    EXPECT_EQ(m_dialogs.lastMessage(),
              u"Dosyanız "_s + QDir::toNativeSeparators(file) + u" yoluna kaydedildi"_s);
    EXPECT_TRUE(m_dialogs.errors().isEmpty());

    const Orders::QuickOrderList read = Orders::QuickOrderReader::fromFile(file);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    QList<QPair<QString, double>> lines;
    for (const Orders::QuickOrderEntry &entry : read.entries) {
        EXPECT_TRUE(entry.problem.isEmpty()) << entry.problem.toStdString();
        lines << qMakePair(entry.code, entry.quantityText.toDouble());
    }
    EXPECT_EQ(lines, basketLines());

    // And the quick order finds each of them again, with its quantity.
    QuickOrder again(m_dialogs, m_dm, m_basket);
    ASSERT_TRUE(again.loadFile(file));
    ASSERT_EQ(again.lines().size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(again.lines().at(i).addable()) << again.lines().at(i).note().toStdString();
        EXPECT_EQ(again.lines().at(i).product()->code, basketLines().at(i).first);
        EXPECT_DOUBLE_EQ(*again.lines().at(i).quantity, basketLines().at(i).second);
    }
}

TEST_F(BasketExportErp, HeaderRowFirstAndNumbersKeptAsNumbers)
{
    m_dialogs.answerSaveFile(m_dir.filePath(u"sepet.xlsx"_s));
    const QString file = Orders::BasketExport::exportToFile(m_dialogs, m_basket.dataset());
    ASSERT_FALSE(file.isEmpty());
    const QStringList numbers = numberCells(file);
    // Row 1 is the header; quantity, price, amount and mark of every row are numbers, the code
    // that looks like one stays text.
    for (int row = 2; row <= 4; ++row) {
        // Column A holds the codes. A2 to A4 are the three products, and 8200314431 among them
        // would lose its text type if the export guessed types from the content.
        EXPECT_FALSE(numbers.contains(u"A%1"_s.arg(row))) << row;
        for (const QChar column : {u'C', u'D', u'E', u'F'})
            EXPECT_TRUE(numbers.contains(column + QString::number(row))) << row;
    }
    // The header of a number column must be text. This also shows that numberCells does not simply
    // list every cell.
    EXPECT_FALSE(numbers.contains(u"C1"_s));
}

TEST_F(BasketExportErp, CancelledDialogWritesNothing)
{
    const QString existing = m_dir.filePath(u"Sepetim.xlsx"_s);
    // An empty file name stands for a cancelled dialog.
    m_dialogs.answerSaveFile(QString());
    EXPECT_TRUE(Orders::BasketExport::exportToFile(m_dialogs, m_basket.dataset()).isEmpty());
    EXPECT_FALSE(QFile::exists(existing));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_TRUE(m_dialogs.errors().isEmpty());
    // Lists the whole directory, so a workbook written under some other name would be noticed too.
    EXPECT_EQ(QDir(m_dir.path()).entryList({u"*.xlsx"_s}), QStringList());
}

TEST_F(BasketExportErp, ButtonOfTheBasketWindowWritesTheRowsShown)
{
    // The window has a basket of its own, separate from m_basket, so its rows are loaded through
    // form.basket() before the click.
    Orders::TBasketForm form(m_dialogs, m_dm);
    ASSERT_NE(form.exportButton(), nullptr);
    EXPECT_EQ(form.exportButton()->text(), u"Excel'e Aktar"_s);
    ASSERT_TRUE(form.basket().reopen());
    const QString file = m_dir.filePath(u"pencere.xlsx"_s);
    m_dialogs.answerSaveFile(file);
    form.exportButton()->click();
    ASSERT_TRUE(QFile::exists(file)) << m_dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(Orders::QuickOrderReader::fromFile(file).entries.size(), 3);
    EXPECT_EQ(m_dialogs.lastMessage(),
              u"Dosyanız "_s + QDir::toNativeSeparators(file) + u" yoluna kaydedildi"_s);
}

} // namespace
