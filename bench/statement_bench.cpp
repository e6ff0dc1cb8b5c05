// The detailed statement report of 10,000 ledger rows, every other one an invoice with three
// product lines, exported as a PDF the way the statement window does it (rows copied from the
// statement's model, the lines of each invoice read, laid out, wrapped, paged, framed and
// filled, written through the save file), against its floor: the same texts, formatted
// beforehand, drawn by QPainter into a QPdfWriter line under line with no layout logic at all.
// Pairs alternate (subject, floor, subject, ...); the figure is the median of the per-pair
// ratios of processor time. Each side's peak heap above its start is sampled before every page.

#include "benchdialogs.h"
#include "pairedrun.h"

#include "account/statementreports.h"
#include "common/dialogs.h"
#include "common/formats.h"
#include "reports/exportprogress.h"
#include "reports/iexportprogress.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Odd rows are invoices, so 10,000 rows give 5,000 invoices and, at three lines each, 15,000
// product lines.
constexpr int StatementRows = 10'000;
constexpr int LinesPerInvoice = 3;
constexpr double Goal = 2.0;
constexpr int Pairs = 5;

// Both sides format with this locale: the subject receives it through setLocale(), and the floor's
// texts are built with it in floorLines(). Changing it on one side only would make the two PDFs
// hold different texts.
const QLocale Turkish(QLocale::Turkish, QLocale::Turkey);

// Adds the bytes handed out from malloc's arenas (uordblks) to those in blocks mapped directly
// from the system (hblkhd). glibc counts the two apart, and large buffers usually land in the
// second, so either figure alone would miss part of the heap.
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The highest heap seen since start(), above the heap at start().
class HeapPeak
{
public:
    // Must be called before each measured run: it moves the base to the present heap and drops the
    // peak of the run before. What is already allocated, such as the ledger, is thereby left out
    // of the figure.
    void start()
    {
        m_base = heapInUse();
        m_peak = m_base;
    }
    void sample() { m_peak = std::max(m_peak, heapInUse()); }
    // Cannot wrap below zero after start(), since m_peak begins at m_base and only rises. A heap
    // that shrinks during the run gives 0. Growth that comes and goes between two samples is not
    // seen.
    size_t peak() const { return m_peak - m_base; }

private:
    size_t m_base = 0;
    size_t m_peak = 0;
};

// The order is a contract with the rows appended in Ledger() and with floorLines(), which reads by
// column number: 1 type, 2 document number, 3 date, 4 description, 6 debit, 7 credit, 8 balance.
const QStringList StatementFields{u"HAR_ID"_s,
                                  u"HAR_FIS_TIPI"_s,
                                  u"HAR_EVRAK_NO"_s,
                                  u"HAR_ISLEM_TARIHI"_s,
                                  u"HAR_IZAH"_s,
                                  u"HAR_TUTAR_YEREL"_s,
                                  u"HAR_TUTAR_BORC_YEREL"_s,
                                  u"HAR_TUTAR_ALACAK_YEREL"_s,
                                  u"KUMULATIF"_s,
                                  u"HAR_OWN_BOLUM_ID"_s,
                                  u"HAR_OWNER_ID"_s};
// Ledger() fills the lines in this order and floorLines() reads them by number, 0 to 7, so a field
// moved here has to move in both places.
const QStringList LineFields{u"URUNKOD"_s,
                             u"URUNADI"_s,
                             u"HAR_MIKTAR"_s,
                             u"HAR_FIYAT"_s,
                             u"HAR_TUTAR"_s,
                             u"HAR_KDV_TUTARI"_s,
                             u"HAR_ISKONTOLAR_TOPLAMI"_s,
                             u"SATIR_GENEL_TOPLAM"_s};
const QString Products[] = {u"FREN BALATASI ÖN TAKIM"_s,
                            u"YAĞ FİLTRESİ"_s,
                            u"AMORTİSÖR ARKA SAĞ"_s,
                            u"TRİGER SETİ DEVİRDAİM POMPALI"_s,
                            u"BUJİ İRİDYUM"_s,
                            u"DEBRİYAJ SETİ"_s};

// Builds a model whose header labels are the field names. A row shorter than the field list leaves
// its last cells as invalid variants, because value() is used and not at(). With no rows the
// result still has its named columns, which LedgerLines relies on for its empty model.
std::unique_ptr<QStandardItemModel> tableOf(const QStringList &fields,
                                            const QList<QVariantList> &rows)
{
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    model->setHorizontalHeaderLabels(fields);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < fields.size(); ++column)
            model->setData(model->index(int(row), int(column)),
                           rows.at(row).value(column),
                           Qt::EditRole);
    }
    return model;
}

// The one place that decides which rows carry product lines. Ledger() fills lines by it and
// floorLines() dereferences lines by it, so the two must keep asking the same function.
bool isInvoice(int row)
{
    return row % 2 == 1;
}

// A year of movements: invoices and returns with their lines, receipts and card payments.
struct Ledger
{
    std::unique_ptr<QStandardItemModel> statement;
    std::vector<std::unique_ptr<QStandardItemModel>> lines; // by statement row; empty for others

    Ledger()
    {
        QList<QVariantList> rows;
        double balance = 0;
        for (int row = 0; row < StatementRows; ++row) {
            const bool invoice = isInvoice(row);
            // Spreads the amounts between 100.00 and 1099.99 without a random generator, so each
            // run sees the same data. Row 1 gives 100 + 7919 / 100 = 179.19. The largest product,
            // 9999 * 7919, is about 79 million and fits an int.
            const double amount = 100 + (row * 7919 % 100000) / 100.0;
            const double debit = invoice ? amount : 0;
            const double credit = invoice ? 0 : amount / 2;
            // Running balance in row order: row 0 is a receipt credited with 100 / 2 = 50, giving
            // -50; row 1 is an invoice debited with 179.19, giving 129.19.
            balance += debit - credit;
            const QString type = !invoice        ? (row % 4 == 0 ? u"Tahsilat Makbuzu"_s
                                                                 : u"Kredi Kartıyla Tahsilat"_s)
                                 : row % 10 == 1 ? u"Satış İade Faturası"_s
                                                 : u"Yurt İçi Satış Faturası"_s;
            // Every seventh description is long enough to wrap in its column.
            const QString description
                = row % 7 == 0
                      ? u"Mart ayı sevkiyatı, bayi kampanyası kapsamında vade farkı uygulanmadan kesildi %1"_s
                            .arg(row)
                      : u"Hareket %1"_s.arg(row);
            // Values follow StatementFields. Thirty rows share a day, so the dates run from 1
            // January to 29 November 2024 (9999 / 30 = 333 days later).
            rows.append({row + 1,
                         type,
                         u"EV%1"_s.arg(row, 6, 10, QChar(u'0')),
                         QDateTime(QDate(2024, 1, 1).addDays(row / 30), QTime(0, 0)),
                         description.left(75),
                         amount,
                         debit,
                         credit,
                         balance,
                         invoice ? 12700 : 13130,
                         1000 + row});
        }
        statement = tableOf(StatementFields, rows);
        // Gives every statement row a slot, so lines can be indexed by row number directly; the
        // slots of rows that are not invoices stay null.
        lines.resize(StatementRows);
        for (int row = 0; row < StatementRows; ++row) {
            if (!isInvoice(row))
                continue;
            QList<QVariantList> invoiceLines;
            for (int line = 0; line < LinesPerInvoice; ++line) {
                const double price = 10 + (row + line) % 900;
                const double quantity = 1 + line;
                const double net = price * quantity;
                invoiceLines.append({u"URN-%1"_s.arg((row * 3 + line) % 5000, 5, 10, QChar(u'0')),
                                     Products[(row + line) % 6],
                                     quantity,
                                     price,
                                     net,
                                     net * 0.2,
                                     0.0,
                                     net * 1.2});
            }
            lines[size_t(row)] = tableOf(LineFields, invoiceLines);
        }
    }
};

// Hands the export the product lines from memory instead of from a database, so no query time
// enters the subject's figure. It borrows the ledger, which must outlive it.
class LedgerLines : public Account::IStatementLines
{
public:
    explicit LedgerLines(const Ledger &ledger)
        : m_ledger(ledger)
        , m_empty(tableOf(LineFields, {}))
    {}
    void setLinesLinked(bool) override {}
    // Selects the model that invoiceLines() returns until the next call. A row without lines
    // selects null, which invoiceLines() turns into the empty model; a row outside the ledger
    // makes at() throw.
    bool openLinesOf(int row) override
    {
        m_current = m_ledger.lines.at(size_t(row)).get();
        return true;
    }
    const QAbstractItemModel &invoiceLines() const override
    {
        return m_current ? *m_current : *m_empty;
    }

private:
    const Ledger &m_ledger;
    std::unique_ptr<QStandardItemModel> m_empty;
    const QAbstractItemModel *m_current = nullptr;
};

// Stands in for the progress window: it shows nothing and uses the export's progress calls as the
// moments to sample the heap. The HeapPeak belongs to the caller and is started there, not in
// start().
class SampledProgress : public Reports::IExportProgress
{
public:
    explicit SampledProgress(HeapPeak &peak)
        : m_peak(peak)
    {}
    void start(const QString &) override {}
    bool advance(int, int) override
    {
        m_peak.sample();
        return true;
    }
    void finish() override { m_peak.sample(); }

private:
    HeapPeak &m_peak;
};

// --- the floor: the report's texts, one drawn line under another ---------------------------

struct Cell
{
    double xMm;
    double widthMm;
    Qt::Alignment alignment;
    QString text;
};

struct Line
{
    bool bold = false;
    std::vector<Cell> cells;
};

// An A4 landscape page of 297 x 210 mm less the 10 mm margins that drawFloor() sets on every side.
// The last column ends exactly at the edge: 248 + 29 = 277.
constexpr double BodyWidthMm = 277;
constexpr double BodyHeightMm = 190;
constexpr double LineHeightMm = 6;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

QString amount(const QVariant &value)
{
    return Common::formatValue(Common::ReportAmountFormat, value.toDouble(), Turkish);
}

// Does all the formatting before any run is timed, so the floor's time holds only the drawing and
// the PDF writing. The result is 10,000 movements, 5,000 line headings, 15,000 product lines and 4
// closing lines: 30,004 in all.
std::vector<Line> floorLines(const Ledger &ledger)
{
    const QStandardItemModel &rows = *ledger.statement;
    // data() asks for the display role here; QStandardItemModel keeps display and edit values as
    // one, so this returns what tableOf() stored under the edit role, still as numbers and dates.
    const auto value = [&](int row, int column) { return rows.data(rows.index(row, column)); };
    std::vector<Line> lines;
    double debit = 0;
    double credit = 0;
    for (int row = 0; row < StatementRows; ++row) {
        lines.push_back(
            {false,
             {{0, 55, Left, value(row, 1).toString()},
              {55, 35, Left, value(row, 2).toString()},
              {90, 25, Left, Common::formatDate(u"dd.mm.yyyy", value(row, 3).toDateTime(), Turkish)},
              {115, 75, Left, value(row, 4).toString()},
              {190, 29, Right, amount(value(row, 6))},
              {219, 29, Right, amount(value(row, 7))},
              {248, 29, Right, amount(value(row, 8))}}});
        debit += value(row, 6).toDouble();
        credit += value(row, 7).toDouble();
        // Must come before the lines are dereferenced below, as the slot of a receipt or card
        // payment is null.
        if (!isInvoice(row))
            continue;
        lines.push_back({true,
                         {{0, 55, Centre, u"Ürün Kodu"_s},
                          {55, 85, Centre, u"Ürün Adı"_s},
                          {140, 21, Centre, u"Miktar"_s},
                          {161, 29, Right, u"Fiyat"_s},
                          {190, 29, Right, u"Tutar"_s},
                          {219, 29, Right, u"İskonto"_s},
                          {248, 29, Right, u"Net Tutar"_s}}});
        const QStandardItemModel &items = *ledger.lines.at(size_t(row));
        for (int line = 0; line < items.rowCount(); ++line) {
            const auto item = [&](int column) { return items.data(items.index(line, column)); };
            lines.push_back(
                {true,
                 {{0, 55, Centre, item(0).toString()},
                  {55, 85, Centre, item(1).toString()},
                  {140, 21, Centre, Common::formatValue(u"", item(2).toDouble(), Turkish)},
                  {161, 29, Right, amount(item(3))},
                  {190, 29, Right, amount(item(4).toDouble() + item(5).toDouble())},
                  {219, 29, Right, amount(item(6))},
                  {248, 29, Right, amount(item(7))}}});
        }
    }
    lines.push_back(
        {true,
         {{0, 55, Left, u"İşlem Sayısı :"_s}, {55, 35, Left, QString::number(StatementRows)}}});
    lines.push_back({true, {{190, 58, Right, u"Toplam Borç"_s}, {248, 29, Right, amount(debit)}}});
    lines.push_back(
        {true, {{190, 58, Right, u"Toplam Alacak"_s}, {248, 29, Right, amount(credit)}}});
    lines.push_back(
        {true, {{190, 58, Right, u"Bakiye"_s}, {248, 29, Right, amount(debit - credit)}}});
    return lines;
}

// Built at the first call and shared afterwards, so the repeated page headings cost the floor no
// string building.
const Line &headerLine()
{
    static const Line header{true,
                             {{0, 55, Centre, u"Evrak Tipi"_s},
                              {55, 35, Centre, u"Evrak No"_s},
                              {90, 25, Centre, u"Evrak Tarihi"_s},
                              {115, 75, Centre, u"Evrak Açıklaması"_s},
                              {190, 29, Right, u"Borç"_s},
                              {219, 29, Right, u"Alacak"_s},
                              {248, 29, Right, u"Bakiye"_s}}};
    return header;
}

// Positions are kept in millimetres and turned into device units only when drawn. There is no
// measuring of text and no wrapping: each line takes the same 6 mm whatever it holds.
void drawFloor(const std::vector<Line> &lines, const QString &file, HeapPeak &peak)
{
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10),
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    // At 600 dots per inch this is about 23.6 units per millimetre. The resolution has to be set
    // before this is read, or all positions would be scaled wrongly.
    const double perMm = writer.logicalDpiX() / 25.4;
    QFont plain(u"DejaVu Sans"_s);
    plain.setPointSizeF(9);
    QFont bold = plain;
    bold.setBold(true);
    double top = 0;
    // Draws at the current top and then moves it down by one line, so callers check the room left
    // before the call.
    const auto draw = [&](const Line &line) {
        painter.setFont(line.bold ? bold : plain);
        for (const Cell &cell : line.cells) {
            painter.drawText(QRectF(cell.xMm * perMm,
                                    top * perMm,
                                    cell.widthMm * perMm,
                                    LineHeightMm * perMm),
                             int(cell.alignment) | Qt::TextSingleLine,
                             cell.text);
        }
        top += LineHeightMm;
    };
    peak.sample();
    draw(headerLine());
    for (const Line &line : lines) {
        // A page takes the heading and 30 lines: after those top is 186, and 186 + 6 exceeds 190.
        // The 30,004 lines therefore fill 1,001 pages. The sample is taken before newPage(), as on
        // the subject's side.
        if (top + LineHeightMm > BodyHeightMm) {
            peak.sample();
            writer.newPage();
            top = 0;
            draw(headerLine());
        }
        draw(line);
    }
    // Ends the document inside the timed call, so the writing of its closing part is counted and
    // the last sample comes after it.
    painter.end();
    peak.sample();
}

} // namespace

int main(int argc, char **argv)
{
    // Lets the program run without a display, while a platform chosen in the environment is kept.
    // It must be set before QApplication is created, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    // The ledger, the floor's lines and the counters below are captured by reference in the two
    // lambdas, so they must live until the benchmarks have run.
    const Ledger ledger;
    const std::vector<Line> lines = floorLines(ledger);
    const QString subjectFile = folder.filePath(u"detayli.pdf"_s);
    const QString floorFile = folder.filePath(u"taban.pdf"_s);

    HeapPeak subjectPeak;
    HeapPeak floorPeak;
    size_t subjectBytes = 0;
    size_t floorBytes = 0;
    Bench::PairedCases cases;
    cases.add(
        "statement_detailed_pdf",
        Goal,
        Pairs,
        [&] {
            // The dialogs, progress, lines and reports are made anew for each run, ahead of
            // start() and the clock, so neither figure includes setting them up.
            BenchDialogs dialogs(Common::Dialogs::Button::No, subjectFile);
            dialogs.setMessagesExpected(true);
            SampledProgress progress(subjectPeak);
            LedgerLines invoiceLines(ledger);
            Account::StatementReports reports(dialogs, progress);
            reports.setLocale(Turkish);
            Account::StatementView view;
            view.statement = ledger.statement.get();
            for (int row = 0; row < StatementRows; ++row)
                view.rows << row;
            view.lines = &invoiceLines;
            subjectPeak.start();
            const double seconds = Bench::measure([&] {
                if (!reports.exportPdf(view, Account::StatementReportKind::Detailed))
                    std::fprintf(stderr, "export failed\n");
            });
            // Keeps the highest peak of all runs, because start() wipes the one in subjectPeak at
            // the next run.
            subjectBytes = std::max(subjectBytes, subjectPeak.peak());
            return seconds;
        },
        [&] {
            floorPeak.start();
            const double seconds = Bench::measure([&] { drawFloor(lines, floorFile, floorPeak); });
            floorBytes = std::max(floorBytes, floorPeak.peak());
            return seconds;
        });
    // Runs the pairs; the report and the two heap figures printed below are only filled in after
    // this.
    benchmark::RunSpecifiedBenchmarks();
    cases.report();
    std::printf("statement_detailed_pdf peak heap: subject %.1f MB, floor %.1f MB\n",
                subjectBytes / 1048576.0,
                floorBytes / 1048576.0);
    return 0;
}
