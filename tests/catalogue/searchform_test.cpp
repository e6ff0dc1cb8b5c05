// The search window under the offscreen platform, on the development ERP with the demo dealer
// logged in: its lists, searches, result grid, detail and picture hooks, and basket panel.

#include "catalogue/catalogueconstants.h"
#include "catalogue/searchform.h"
#include "orders/basketcounter.h"
#include "support/recordingbasketevents.h"

#include "searchfixture.h"
#include "support/screenshot.h"
#include "widgets/grid/datagrid.h"
#include "widgets/grid/gridcustomisationpopup.h"
#include "widgets/grid/gridheader.h"
#include "widgets/picturetransition.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Catalogue::TSearchForm;

namespace {

// The tests drive a real search window with key presses, mouse clicks and emitted grid signals,
// then check its widgets, the datasets behind it and the database tables. Each test gets a newly
// built window, after the parts that its searches must find have been inserted. Word, whole-text
// and criteria searches fill one grid from different datasets, so the grid's model tells which
// search ran. Free-text searches also write the log on which an accepted detail later books its
// product code. Dialog answers are queued before the action that asks for them, and callbacks that
// record their product take the place of the detail and picture windows.
constexpr int WaitMs = 5000;

// The window shown at a dealer's size over the small ERP, with parts whose names the searches
// need.
class SearchWindow : public SearchTest::DealerSearch
{
protected:
    void SetUp() override
    {
        DealerSearch::SetUp();
        if (HasFatalFailure())
            return;
        // Both names hold CELIK and SAFT but in a different order, so a search for "celik saft"
        // must match words and not one phrase. Only the first part has a picture, which gives the
        // picture test one row of each kind.
        addPart(u"TST-0001"_s, u"CELIK SAFT ON SAG TESTARAC"_s, u"urunresim/saft.png"_s);
        addPart(u"TST-0002"_s, u"SAFT CELIK KOMPLE TESTARAC"_s, {});
        // The window comes after the parts and the login, since it works on the same data module
        // and fills its brand list when shown.
        m_form = std::make_unique<TSearchForm>(m_dialogs, m_dm, &m_basketEvents);
        m_form->resize(1280, 800);
        m_form->show();
        // Tests measure heights and send keys, which needs a window that is really on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void TearDown() override
    {
        // The window goes first, while the dialogs, the data module and the Turkish locale it
        // works with are still in place.
        m_form.reset();
        DealerSearch::TearDown();
    }

    void addPart(const QString &code, const QString &name, const QString &picture)
    {
        // Insert and SCOPE_IDENTITY() run as one batch, so the ID returned is that of this new
        // row. The picture row below needs it as its RECORDID.
        const int id
            = run(u"INSERT INTO STOK (KOD, ADI, KDVID) VALUES (:K, :A, 1) ; SELECT SCOPE_IDENTITY()"_s,
                  {{u"K"_s, code}, {u"A"_s, name}})
                  .at(0, 0)
                  .toInt();
        // An empty name adds no picture row at all, which is how TST-0002 comes to be without a
        // picture.
        if (!picture.isEmpty())
            run(u"INSERT INTO USER_PROGRAM (RECORDID, PARAMETRE, PROGRAM_ADI) VALUES (:ID, 1, :P)"_s,
                {{u"ID"_s, id}, {u"P"_s, picture}});
    }

    // Asked from the current window at each call, so it stays right after a test replaces m_form.
    Widgets::DataGrid *grid() const { return m_form->grid(); }

    // Types as a user does, Turkish letters included.
    static void type(QLineEdit *edit, const QString &text)
    {
        for (const QChar c : text) {
            // keyClick() takes a plain char, which can carry ASCII only. A letter such as "ş"
            // (U+015F) does not fit, so it is sent as an unknown key with the letter as its text,
            // and the field inserts that text.
            if (c.unicode() < 0x80) {
                QTest::keyClick(edit, char(c.unicode()));
            } else {
                QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release,
                                    edit,
                                    Qt::Key_unknown,
                                    QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    // Clears the field first, because typing would otherwise add to the text of the previous
    // search. Enter runs the search before this returns, so the callers can check the grid at
    // once.
    void typeAndSearch(const QString &text)
    {
        QLineEdit *edit = m_form->searchEdit();
        edit->clear();
        type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Walks the visible rows but returns the source row, which is what value(), setCurrentRow()
    // and the grid's signals are given in these tests. Returns -1 if no visible row has the code.
    int rowOfCode(const QString &code) const
    {
        for (int row = 0; row < grid()->visibleRowCount(); ++row) {
            const int source = grid()->sourceRow(row);
            if (grid()->value(source, u"KOD"_s).toString() == code)
                return source;
        }
        return -1;
    }

    // Keeps the blank first entry, so expected lists must start with an empty string too.
    QStringList listEntries(const QComboBox *list) const
    {
        QStringList entries;
        for (int i = 0; i < list->count(); ++i)
            entries << list->itemText(i);
        return entries;
    }

    // Reads the brands straight from the tables, so the window's list is checked against a
    // separate source. The inner join leaves out parts without a brand group.
    QStringList brandsOfTheErp()
    {
        const Data::ResultSet rows = run(
            u"SELECT DISTINCT G.IZAH FROM STOK S JOIN GRUP G ON G.ID = S.OZELGRUP1 ORDER BY G.IZAH"_s);
        QStringList brands;
        for (int row = 0; row < rows.rowCount(); ++row)
            brands << rows.at(row, 0).toString();
        return brands;
    }

    // Declared before m_form because the window is given its address and must be destroyed first.
    RecordingBasketEvents m_basketEvents;
    std::unique_ptr<TSearchForm> m_form;
};

// --- showing and the lists -------------------------------------------------------------------

TEST_F(SearchWindow, ShowingFillsTheBrandsAfterABlankHidesTheBasketPanelAndFocusesTheFreeText)
{
    const QStringList brands = brandsOfTheErp();
    // With fewer than two brands, the order and the separation of the entries would hardly be
    // tested.
    ASSERT_GT(brands.size(), 1);
    EXPECT_EQ(listEntries(m_form->brandList()), QStringList{QString()} + brands);
    // Groups belong to a brand. Until one is chosen, the list holds just its blank entry.
    EXPECT_EQ(listEntries(m_form->groupList()), QStringList{QString()});
    EXPECT_EQ(listEntries(m_form->subModelList()), QStringList{QString()});
    EXPECT_FALSE(m_form->basketPanel()->isVisible());
    m_form->activateWindow();
    // Focus is checked only once the window is active, as activation is asynchronous on most
    // platforms.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    EXPECT_EQ(m_form->focusWidget(), m_form->searchEdit());
    // Part of the window but never shown; the precise search is always on.
    EXPECT_FALSE(m_form->subModelList()->isVisible());
    EXPECT_FALSE(m_form->campaignOnlyBox()->isVisible());
    EXPECT_FALSE(m_form->preciseSearchBox()->isVisible());
    EXPECT_TRUE(m_form->preciseSearchBox()->isChecked());
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.lastText().toStdString();

    // A second showing starts the lists afresh.
    m_form->brandList()->setCurrentIndex(1);
    // Choosing a brand has filled the group list. Hiding and showing must return both lists to the
    // state of the first showing.
    m_form->hide();
    m_form->show();
    EXPECT_EQ(listEntries(m_form->brandList()), QStringList{QString()} + brands);
    EXPECT_EQ(m_form->brandList()->currentIndex(), 0);
    EXPECT_EQ(listEntries(m_form->groupList()), QStringList{QString()});
}

// At 1280×800 the criteria and the advertisement fold away with one button and give their room
// to the results; the free-text search stays and still runs on Enter.
TEST_F(SearchWindow, TheCriteriaFoldAwayAndGiveTheirRoomToTheResults)
{
    // A height in pixels, not a number of rows.
    const int rowsBefore = grid()->height();
    QPushButton *fold = m_form->foldButton();
    EXPECT_EQ(fold->text(), u"Kriterleri Gizle"_s);

    QTest::mouseClick(fold, Qt::LeftButton);
    // The layout gives out the freed room when its events are handled. Without this the heights
    // below could still be the old ones.
    QApplication::processEvents();
    EXPECT_TRUE(m_form->isCriteriaFolded());
    EXPECT_EQ(fold->text(), u"Kriterleri Göster"_s);
    EXPECT_FALSE(m_form->criteriaEdit(TSearchForm::CriteriaText::Code)->isVisible());
    EXPECT_FALSE(m_form->advertisementArea()->isVisible());
    EXPECT_TRUE(m_form->searchEdit()->isVisible());
    // What stays above the results is at most a fifth of the window.
    EXPECT_LE(grid()->y(), m_form->height() / 5);
    // The margin of 100 pixels makes sure that the criteria's room really went to the grid and not
    // merely a few pixels of spacing.
    EXPECT_GT(grid()->height(), rowsBefore + 100);
    // Enter in the field must still work while the criteria are folded. Both added parts contain
    // SAFT, hence at least two rows.
    typeAndSearch(u"saft"_s);
    EXPECT_GE(grid()->visibleRowCount(), 2);

    QTest::mouseClick(fold, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(m_form->isCriteriaFolded());
    EXPECT_TRUE(m_form->criteriaEdit(TSearchForm::CriteriaText::Code)->isVisible());
    EXPECT_TRUE(m_form->advertisementArea()->isVisible());
}

// A column the dealer hides in the column list stays hidden at the next search and the next
// start; the others keep the columns every search sets.
TEST_F(SearchWindow, TheDealersColumnChoiceStaysAcrossSearchesAndStarts)
{
    TSearchForm::ColumnChoices stored;
    // No earlier choices are handed in. The callback keeps the latest ones, playing the part of
    // the storage between two starts.
    m_form->setColumnChoices({}, [&stored](const TSearchForm::ColumnChoices &choices) {
        stored = choices;
    });
    typeAndSearch(u"saft"_s);
    // The column must be visible to begin with, or hiding it would prove nothing.
    const int oem2 = grid()->columnIndex(u"OZELALAN6"_s);
    ASSERT_TRUE(grid()->isColumnVisible(oem2));

    Widgets::GridCustomisationPopup *popup = grid()->showCustomisation();
    const QString caption = grid()->columns().at(oem2).displayCaption();
    const QList<QListWidgetItem *> entries = popup->list()->findItems(caption, Qt::MatchExactly);
    // The entry is found by its caption, so exactly one must match for the right column to be
    // unticked.
    ASSERT_EQ(entries.size(), 1) << caption.toStdString();
    // Changing the check state is what the user's click does, and it must both hide the column and
    // report the choice.
    entries.first()->setCheckState(Qt::Unchecked);
    popup->close();
    EXPECT_FALSE(grid()->isColumnVisible(oem2));
    // Only the column the dealer touched is reported, not the state of all the others. This is
    // what leaves the rest to the defaults that a search sets.
    EXPECT_EQ(stored, (TSearchForm::ColumnChoices{{u"OZELALAN6"_s, false}}));

    typeAndSearch(u"saft"_s);
    // The index is asked for again, since the search has set the columns anew. OZELALAN1 below
    // shows that the choice did not spread to a neighbour.
    EXPECT_FALSE(grid()->isColumnVisible(grid()->columnIndex(u"OZELALAN6"_s)));
    EXPECT_TRUE(grid()->isColumnVisible(grid()->columnIndex(u"OZELALAN1"_s)));

    // The next start: a new window given what was kept.
    m_form = std::make_unique<TSearchForm>(m_dialogs, m_dm, &m_basketEvents);
    // The kept choices are handed over before the first search, which must apply them on top of
    // its own column defaults.
    m_form->setColumnChoices(stored, {});
    m_form->resize(1280, 800);
    m_form->show();
    typeAndSearch(u"saft"_s);
    EXPECT_FALSE(grid()->isColumnVisible(grid()->columnIndex(u"OZELALAN6"_s)));
}

TEST_F(SearchWindow, ABrandListsItsGroupsUnderTheProgressDialogAndTheBlankBrandEmptiesThem)
{
    QComboBox *brands = m_form->brandList();
    // Entry 0 is the blank, so 1 is the first real brand.
    const QString brand = brands->itemText(1);
    // GRUP is joined twice: G1 narrows the parts to the chosen brand, and G2 gives the names of
    // the groups those parts have.
    const Data::ResultSet rows
        = run(u"SELECT DISTINCT G2.IZAH FROM STOK S JOIN GRUP G1 ON G1.ID = S.OZELGRUP1 "
              "JOIN GRUP G2 ON G2.ID = S.OZELGRUP2 WHERE G1.IZAH = :B ORDER BY G2.IZAH"_s,
              {{u"B"_s, brand}});
    QStringList groups{QString()};
    for (int row = 0; row < rows.rowCount(); ++row)
        groups << rows.at(row, 0).toString();
    // The brand needs at least one group besides the blank, or an empty list would pass.
    ASSERT_GT(groups.size(), 1);

    // The list is filled before this call returns, so the progress dialog can be examined in its
    // finished state straight after.
    brands->setCurrentIndex(1);
    EXPECT_EQ(listEntries(m_form->groupList()), groups);
    QProgressDialog *progress = m_form->groupProgress();
    EXPECT_EQ(progress->windowTitle(), brand + u" Modelleri listeleniyor."_s);
    EXPECT_EQ(progress->labelText(), u"Araç modelleri listeleniyor..."_s);
    EXPECT_EQ(progress->minimum(), 0);
    // The blank is not counted as a step: a list of blank, A and B has three entries and a maximum
    // of 2. The value must reach that maximum, and the dialog must then be gone.
    EXPECT_EQ(progress->maximum(), groups.size() - 1);
    EXPECT_EQ(progress->value(), groups.size() - 1);
    EXPECT_FALSE(progress->isVisible());

    brands->setCurrentIndex(0);
    // Going back to the blank brand leaves no entry at all, not even the blank one that the first
    // showing puts there.
    EXPECT_EQ(m_form->groupList()->count(), 0);
    EXPECT_EQ(brands->count(), brandsOfTheErp().size() + 1);
}

// --- searches and the result grid --------------------------------------------------------------

struct ColumnExpectation
{
    QString caption;
    // Empty for a column without data of its own, such as the "Sepete Ekle" button.
    QString field;
    // The state right after a search, before the user changes it.
    bool shown;
};

TEST_F(SearchWindow, EverySearchSetsTheNineteenColumnsCaptionsHiddenStateAndCountAgain)
{
    // The order matters and the fields are not unique: MIKTAR stands at 0 and 10, KAMPANYADURUMU
    // at 3 and 18. The columns are therefore compared by position and not looked up by field.
    const QList<ColumnExpectation> expected{
        {u"Ana Depo"_s, u"MIKTAR"_s, true},
        {u"Şube"_s, u"MIKTAR2"_s, true},
        {u"Şube 2"_s, u"MIKTAR3"_s, true},
        {u"Kmpny"_s, u"KAMPANYADURUMU"_s, true},
        {u"Ürün Kodu"_s, u"KOD"_s, true},
        {u"Ürün Adı"_s, u"ADI"_s, true},
        {u"Oem No"_s, u"OZELALAN1"_s, true},
        {u"Oem No 2"_s, u"OZELALAN6"_s, true},
        {u"Liste Fiyatı"_s, u"FIYATI"_s, false},
        {u"Sembol"_s, u"SEMBOL"_s, false},
        {u"Stok Durumu"_s, u"MIKTAR"_s, false},
        {u"Marka"_s, u"MARKA"_s, true},
        {u"Birim"_s, u"BIRIM"_s, false},
        {u"1. İskonto Oranı %"_s, u"ISKONTO"_s, true},
        {u"2. İskonto Oranı %"_s, u"ISKONTO2"_s, false},
        {u"Net Fiyat (KDV Dahil)"_s, u"ISKONTOLUSU"_s, true},
        {u"Resim"_s, u"RESIMDURUM"_s, true},
        {u"Sepete Ekle"_s, QString(), true},
        {QString(), u"KAMPANYADURUMU"_s, false},
    };
    // Run after each kind of search. An ASSERT inside it leaves only the lambda, so the test goes
    // on with the next search, and the given name tells which one failed.
    auto check = [&](const char *when) {
        const QList<Widgets::GridColumn> &columns = grid()->columns();
        ASSERT_EQ(columns.size(), expected.size()) << when;
        for (int c = 0; c < columns.size(); ++c) {
            EXPECT_EQ(columns.at(c).caption, expected.at(c).caption) << when << " column " << c;
            EXPECT_EQ(columns.at(c).field, expected.at(c).field) << when << " column " << c;
            EXPECT_EQ(grid()->isColumnVisible(c), expected.at(c).shown) << when << " column " << c;
        }
        // Only the last is never offered in the column list.
        for (int c = 0; c < columns.size(); ++c)
            EXPECT_EQ(columns.at(c).neverOffered, c == columns.size() - 1)
                << when << " column " << c;
        // The footer's count is compared with the rows really shown, so it must be worked out
        // again for each result.
        EXPECT_EQ(grid()->summaryValue(0).toInt(), grid()->visibleRowCount()) << when;
    };

    // columnIndex() finds a column by caption as well as by field. The index stays good over the
    // searches below, because each one sets the same columns in the same order.
    const int brand = grid()->columnIndex(u"Marka"_s);
    const int listPrice = grid()->columnIndex(u"Liste Fiyatı"_s);
    grid()->setColumnVisible(brand, false); // the user's own choices last until the next search
    // One shown column is hidden and one hidden column is shown, so the check notices a search
    // that resets in one direction only.
    grid()->setColumnVisible(listPrice, true);
    typeAndSearch(u"celik saft"_s);
    // The two-word text is served by cumleayir, and the grid must show that same dataset.
    EXPECT_EQ(m_form->resultDataset(), m_dm.cumleayir);
    EXPECT_EQ(grid()->model(), m_dm.cumleayir);
    EXPECT_GE(grid()->visibleRowCount(), 2);
    check("word search");

    // Hidden again, since the word search has just restored it and the criteria search needs
    // something to reset.
    grid()->setColumnVisible(brand, false);
    // The code is a shared beginning of TST-0001 and TST-0002, so exactly those two rows are
    // expected.
    m_form->criteriaEdit(TSearchForm::CriteriaText::Code)->setText(u"TST-000"_s);
    m_form->searchCriteria();
    EXPECT_EQ(grid()->model(), m_dm.categorysearch);
    EXPECT_EQ(grid()->visibleRowCount(), 2);
    check("criteria search");

    // A whole product code typed as free text is served by a third dataset, TESTARA.
    typeAndSearch(u"TST-0002"_s);
    EXPECT_EQ(grid()->model(), m_dm.TESTARA);
    check("whole-text search");
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.lastText().toStdString();

    // The footer counts under "Ürün Kodu"; prices in the search's display patterns.
    const int code = grid()->columnIndex(u"KOD"_s);
    const int net = grid()->columnIndex(u"Net Fiyat (KDV Dahil)"_s);
    // The last search was for TST-0002 and found that one part, so the footer shows 1.
    EXPECT_EQ(grid()->summaryText(0), u"1"_s);
    EXPECT_EQ(grid()->columns().at(code).caption, u"Ürün Kodu"_s);
    EXPECT_EQ(grid()->columns().at(net).format, u"#,##0.00 TL"_s);
    // The list price is a hidden column, but its pattern must be set all the same, as the dealer
    // can show it.
    EXPECT_EQ(grid()->columns().at(listPrice).format, u"#,##0.00"_s);
}

// At a dealer's 1280 pixels no caption of the results is cut short: a long one takes two lines.
TEST_F(SearchWindow, EveryResultCaptionShowsWholeAtTheDealersWidth)
{
    // Both added parts carry TESTARAC in their names, so the results are filled without depending
    // on the demo data.
    m_form->searchEdit()->setText(u"TESTARAC"_s);
    m_form->searchText();
    // Lets the header finish its layout, as the line breaks depend on the final column widths.
    QCoreApplication::processEvents();
    Widgets::DataGrid *grid = m_form->grid();
    auto *header = qobject_cast<Widgets::GridHeader *>(grid->view()->horizontalHeader());
    ASSERT_NE(header, nullptr);
    int shown = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        ++shown;
        const QString caption = grid->view()->model()->headerData(column, Qt::Horizontal).toString();
        // Joining the lines with blanks must give back the caption. A caption broken into "Net
        // Fiyat" and "(KDV Dahil)" passes, while one cut short with dots does not.
        EXPECT_EQ(header->captionLines(column).join(u' '), caption) << caption.toStdString();
    }
    // Keeps the loop from passing with few or no visible columns. A search shows thirteen of the
    // nineteen.
    EXPECT_GT(shown, 10);
}

TEST_F(SearchWindow, StateIconsAreDistinctAndUnknownValuesShowNone)
{
    const QList<Widgets::GridColumn> &columns = grid()->columns();
    // The three stock columns come first and share the same four states. Their icons are set up
    // without any search having run.
    for (const int c : {0, 1, 2}) {
        QList<qint64> keys;
        for (const QString &state : {u"TEDARİK"_s, u"SINIRLI"_s, u"YOK"_s, u"VAR"_s}) {
            const QIcon icon = columns.at(c).iconFor(state);
            ASSERT_FALSE(icon.isNull()) << c << state.toStdString();
            // The keys go into a set below, which drops repeats. If two states gave the same
            // pixmap key, fewer than four would be left.
            keys << icon.pixmap(16, 16).cacheKey();
        }
        EXPECT_EQ(QSet<qint64>(keys.cbegin(), keys.cend()).size(), 4);
        // A state the grid does not know must give a null icon and not borrow one of the four.
        EXPECT_TRUE(columns.at(c).iconFor(u"BİLİNMİYOR"_s).isNull());
    }
    // Columns 3 and 16 are the campaign and picture columns of the search layout. An empty
    // campaign state has no icon, while both picture states have one.
    EXPECT_FALSE(columns.at(3).iconFor(u"KAMPANYALI"_s).isNull());
    EXPECT_TRUE(columns.at(3).iconFor(QString()).isNull());
    EXPECT_FALSE(columns.at(16).iconFor(u"RESİM VAR"_s).isNull());
    EXPECT_FALSE(columns.at(16).iconFor(u"RESİM YOK"_s).isNull());

    // The legend of the status bar, in its order.
    QStringList legend;
    for (const QLabel *label : m_form->findChildren<QLabel *>()) {
        // Legend labels sit in a widget inside the status bar, so the bar is their grandparent. A
        // label placed directly on the window has no grandparent, and qobject_cast then simply
        // gives null. Labels without text are left out.
        if (qobject_cast<QStatusBar *>(label->parentWidget()->parentWidget())
            && !label->text().isEmpty())
            legend << label->text();
    }
    EXPECT_EQ(legend,
              (QStringList{u"Ürün Var"_s,
                           u"Ürün Yok"_s,
                           u"Sınırlı Sayıda"_s,
                           u"Kampanyalı"_s,
                           u"Sipariş Üzerine"_s}));
}

// Counts the Enter keys that reach a widget.
class EnterCounter : public QObject
{
public:
    // Returns false so that the event goes on to its widget. The filter only watches and must not
    // change what Enter does.
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Counts presses and not releases, and only the main Enter key, which is the one
        // typeAndSearch() sends.
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return)
            ++count;
        return false;
    }
    int count = 0;
};

TEST_F(SearchWindow, TheFieldShowsTheFoldedTextAndOnlyTheFreeTextSearchSaysNothingWasFound)
{
    EnterCounter beyondTheField;
    // A key that the field does not accept is passed on to its parents. Watching the window
    // therefore shows whether Enter got out of the field.
    m_form->installEventFilter(&beyondTheField);
    typeAndSearch(u"çelik şaft"_s);
    EXPECT_EQ(beyondTheField.count, 0) << "Enter searches and goes no further";
    m_form->removeEventFilter(&beyondTheField);
    // The typed "çelik şaft" is folded to plain capitals in the field itself, and the log below
    // must hold this same folded text, once.
    EXPECT_EQ(m_form->searchEdit()->text(), u"CELIK SAFT"_s);
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(loggedKeywords(), QStringList{u"CELIK SAFT"_s});

    // A text that matches no part, so the grid empties and the message appears.
    typeAndSearch(u"xqzwxq"_s);
    EXPECT_EQ(m_form->searchEdit()->text(), u"XQZWXQ"_s);
    EXPECT_EQ(grid()->visibleRowCount(), 0);
    EXPECT_EQ(m_dialogs.messages(), QStringList{u"Aradığınız kriterlerde ürün bulunamamıştır."_s});

    m_form->criteriaEdit(TSearchForm::CriteriaText::Name)->setText(u"XQZWXQ"_s);
    m_form->searchCriteria();
    EXPECT_EQ(grid()->model(), m_dm.categorysearch);
    EXPECT_EQ(grid()->visibleRowCount(), 0);
    // Still the one message from the free-text search: the criteria search also found nothing but
    // stays silent.
    EXPECT_EQ(m_dialogs.messages().size(), 1);
}

TEST_F(SearchWindow, CriteriaFieldsKeepUpperCaseAndTheCriteriaSearchPassesThemAsTheyStand)
{
    QLineEdit *oem = m_form->criteriaEdit(TSearchForm::CriteriaText::Oem1);
    // Sent key by key, so the change to capitals is tested as it happens while the user types.
    type(oem, u"0 986 ab"_s);
    EXPECT_EQ(oem->text(), u"0 986 AB"_s);
    // Choosing a brand also fills the group list, which the second half of the test needs.
    m_form->brandList()->setCurrentIndex(1);
    const QString brand = m_form->brandList()->currentText();
    m_form->searchCriteria();
    // A criterion goes to the procedure as its label, a colon and the text: "0 986 ab" typed in
    // the first Oem box arrives as "Oem1:0 986 AB". An unused criterion, like the group here, is
    // passed empty.
    EXPECT_EQ(m_dm.categorysearch->param(u"@SFIELD1"_s).toString(), u"Marka:"_s + brand);
    EXPECT_EQ(m_dm.categorysearch->param(u"@SFIELD2"_s).toString(), QString());
    EXPECT_EQ(m_dm.categorysearch->param(u"@SFIELD5"_s).toString(), u"Oem1:0 986 AB"_s);

    // Enter in any criteria box runs the criteria search, as "Arama" beside them does.
    m_form->groupList()->setCurrentIndex(1);
    QTest::keyClick(oem, Qt::Key_Return);
    EXPECT_EQ(m_dm.categorysearch->param(u"@SFIELD2"_s).toString(),
              u"Grup:"_s + m_form->groupList()->itemText(1));
    m_form->groupList()->setCurrentIndex(0);
    // The keypad's Enter, pressed in a list and not in a text box, must search as well.
    QTest::keyClick(m_form->groupList(), Qt::Key_Enter);
    // This parameter held a group after the previous search. Finding it empty proves that the
    // search ran again and did not keep the old value.
    EXPECT_EQ(m_dm.categorysearch->param(u"@SFIELD2"_s).toString(), QString());
    EXPECT_EQ(m_dm.categorysearch->param(u"@SFIELD1"_s).toString(), u"Marka:"_s + brand);
}

// --- the detail, the picture and the success ----------------------------------------------------

TEST_F(SearchWindow, DetailOkBooksTheFocusedCodeOnTheNewestLogRowAndCancelBooksNothing)
{
    struct Opening
    {
        Catalogue::DetailOrigin origin;
        QString code;
    };
    QList<Opening> openings;
    bool answer = false;
    // Stands in for the detail window: it notes what it was opened with and returns the answer.
    // Both locals are captured by reference, so changing the answer later affects the next
    // opening.
    m_form->setProductDetail(
        [&](Catalogue::DetailOrigin origin, const Catalogue::ProductRow &product) {
            openings << Opening{origin, product.value(u"KOD"_s).toString()};
            return answer;
        });

    // Nothing to open while the grid is empty.
    m_form->openDetail();
    // Without a current row, the callback must not be called at all.
    EXPECT_TRUE(openings.isEmpty());

    typeAndSearch(u"celik saft"_s);
    QTest::qWait(5); // the two log rows get distinct moments
    typeAndSearch(u"celik saft"_s);
    // Both searches logged the same text, so only the time tells the rows apart. Row 0 is the
    // older and row 1 the newest.
    const Data::ResultSet logRows = run(u"SELECT ID FROM B2B_SEARCHLOG ORDER BY SEARCH_TIME"_s);
    ASSERT_EQ(logRows.rowCount(), 2);
    const int newest = logRows.at(1, 0).toInt();
    const int second = rowOfCode(u"TST-0002"_s);
    ASSERT_GE(second, 0);
    // openDetail() works on the focused row, so the row is chosen first, and not the first one in
    // the data.
    ASSERT_TRUE(grid()->setCurrentRow(second));

    m_form->openDetail(); // İptal
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings.at(0).origin, Catalogue::DetailOrigin::Search);
    EXPECT_EQ(openings.at(0).code, u"TST-0002"_s);
    // The window was opened but not accepted, so neither log row may hold a code. bookedCodes()
    // also checks that code and time are set together.
    for (const QString &code : bookedCodes())
        EXPECT_TRUE(code.isEmpty());

    answer = true; // put into the basket
    m_form->openDetail();
    QMap<int, QString> codes = bookedCodes();
    EXPECT_EQ(codes.value(newest), u"TST-0002"_s);
    // The older row has the same keyword and must stay empty: a success belongs to the latest
    // search alone.
    EXPECT_EQ(codes.value(logRows.at(0, 0).toInt()), QString());

    // The row button opens the product of its own row.
    const int first = rowOfCode(u"TST-0001"_s);
    // The focus was put on TST-0002, so getting TST-0001 shows that the row comes from the signal.
    Q_EMIT grid()->buttonClicked(first, grid()->columnIndex(u"Sepete Ekle"_s));
    ASSERT_EQ(openings.size(), 3);
    EXPECT_EQ(openings.at(2).code, u"TST-0001"_s);
    // A second success on the same search replaces the code booked before.
    EXPECT_EQ(bookedCodes().value(newest), u"TST-0001"_s);

    // An empty free-text field books nothing.
    m_form->searchEdit()->clear();
    // The detail still opens and is accepted, but for TST-0002. The log keeps TST-0001, which
    // shows that nothing was booked.
    Q_EMIT grid()->rowDoubleClicked(second, 5);
    ASSERT_EQ(openings.size(), 4);
    EXPECT_EQ(bookedCodes().value(newest), u"TST-0001"_s);

    // Without a mouse: Enter on a result opens it as a double-click does, Space presses the
    // row's "Sepete Ekle"; each opens the window once.
    ASSERT_TRUE(grid()->setCurrentRow(first));
    // The keys go to the table view inside the grid, so it needs the focus and not the search
    // field.
    grid()->view()->setFocus();
    QTest::keyClick(grid()->view(), Qt::Key_Return);
    ASSERT_EQ(openings.size(), 5);
    EXPECT_EQ(openings.at(4).code, u"TST-0001"_s);
    // The counts of five and six make sure that one key press does not open the window twice, once
    // as a key and once as a click.
    QTest::keyClick(grid()->view(), Qt::Key_Space);
    ASSERT_EQ(openings.size(), 6);
    EXPECT_EQ(openings.at(5).code, u"TST-0001"_s);
    EXPECT_TRUE(m_dialogs.shown().isEmpty()) << m_dialogs.lastText().toStdString();
}

TEST_F(SearchWindow, PictureEntryServesOnlyARowWithAPictureName)
{
    QStringList shownFor;
    // Records the product code in place of opening a picture window.
    m_form->setPictureWindow([&](const Catalogue::ProductRow &product) {
        shownFor << product.value(u"KOD"_s).toString();
    });
    typeAndSearch(u"celik saft"_s);
    QAction *picture = nullptr;
    // The entry is found by its text, so its position in the menu may change. The number of
    // entries is checked separately below.
    for (QAction *action : m_form->resultMenu()->actions()) {
        if (action->text() == u"Ürün Görseli"_s)
            picture = action;
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(m_form->resultMenu()->actions().size(), 3);

    const int withPicture = rowOfCode(u"TST-0001"_s);
    const int without = rowOfCode(u"TST-0002"_s);
    grid()->setCurrentRow(without);
    // The entry is switched on or off when the menu is about to open, so the signal must be sent
    // before its state is read.
    Q_EMIT grid()->contextMenuAboutToShow(without);
    EXPECT_FALSE(picture->isEnabled());
    // Calling the method directly goes round the disabled entry, and it must still refuse a row
    // without a picture name.
    m_form->showPicture();
    EXPECT_TRUE(shownFor.isEmpty());

    grid()->setCurrentRow(withPicture);
    Q_EMIT grid()->contextMenuAboutToShow(withPicture);
    EXPECT_TRUE(picture->isEnabled());
    // Goes through the menu entry, so its connection to showPicture() is tested too.
    picture->trigger();
    EXPECT_EQ(shownFor, QStringList{u"TST-0001"_s});
}

TEST_F(SearchWindow, ClearingEmptiesTheGridTheListsAndEveryField)
{
    // Opens cumleayir and fills the grid, so that clearing has something to close.
    typeAndSearch(u"celik saft"_s);
    m_form->brandList()->setCurrentIndex(1);
    ASSERT_GT(m_form->groupList()->count(), 1);
    // The criteria texts are numbered from 0 without gaps, so casting the index reaches each of
    // the boxes.
    for (int i = 0; i < TSearchForm::CriteriaTextCount; ++i)
        m_form->criteriaEdit(TSearchForm::CriteriaText(i))->setText(u"X"_s);
    m_form->campaignOnlyBox()->setChecked(true);

    m_form->clearScreen();
    // The dataset itself is closed, not merely hidden from the grid.
    EXPECT_FALSE(m_dm.cumleayir->isOpen());
    EXPECT_EQ(grid()->visibleRowCount(), 0);
    EXPECT_EQ(m_form->brandList()->currentIndex(), 0);
    // The brand list goes back to its blank but keeps its brands, so a new search can start at
    // once. The group and sub-model lists lose even their blank entry.
    EXPECT_GT(m_form->brandList()->count(), 1);
    EXPECT_EQ(m_form->groupList()->count(), 0);
    EXPECT_EQ(m_form->subModelList()->count(), 0);
    EXPECT_TRUE(m_form->searchEdit()->text().isEmpty());
    for (int i = 0; i < TSearchForm::CriteriaTextCount; ++i)
        EXPECT_TRUE(m_form->criteriaEdit(TSearchForm::CriteriaText(i))->text().isEmpty());
    EXPECT_FALSE(m_form->campaignOnlyBox()->isChecked());
}

// --- the basket panel ------------------------------------------------------------------------

TEST_F(SearchWindow, BasketPanelFloatsAndItsButtonColumnsChangeTheQuantityAndDelete)
{
    // Leaves the row written below as the only one, so row 0, the footer total and the unfiltered
    // SELECT further down all refer to it.
    run(u"DELETE FROM TVK_BASKET"_s);
    // The row is written through the window's own basket, so the reopen fills the dataset that the
    // panel shows.
    Catalogue::ProductSearchBasket &panel = m_form->searchBasket();
    const int product = scalar(u"SELECT ID FROM STOK WHERE KOD = 'TST-0001'"_s).toInt();
    Orders::BasketRowWrite write;
    write.customerId = m_customerId;
    write.productId = product;
    write.quantity = 2;
    write.price = 10;
    write.amount = 20;
    ASSERT_TRUE(panel.basket().write(write));
    ASSERT_TRUE(panel.basket().reopen());

    m_form->basketButton()->click();
    QDockWidget *dock = m_form->basketPanel();
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->windowTitle(), u"Sepetim"_s);
    EXPECT_TRUE(dock->features().testFlag(QDockWidget::DockWidgetFloatable));
    // Floated and docked again, because the screenshot is to show the panel inside the window.
    dock->setFloating(true);
    EXPECT_TRUE(dock->isFloating());
    dock->setFloating(false);
    // Fills the result grid with more rows for the picture. It has no effect on the basket.
    typeAndSearch(u"fren"_s);
    QTest::qWait(50); // the wrapped rows' heights
    saveScreenshot(*m_form, m_dir.path(), u"searchform.png"_s);

    Widgets::DataGrid *basket = m_form->basketGrid();
    QStringList captions;
    for (const Widgets::GridColumn &column : basket->columns())
        captions << column.caption;
    EXPECT_EQ(captions,
              (QStringList{u"Ürün Kodu"_s,
                           u"Ürün Adı"_s,
                           u"Miktar"_s,
                           u"Fiyat"_s,
                           u"Tutar"_s,
                           u"Tarih-Saat"_s,
                           u"Miktar Değiştir"_s,
                           u"Sil"_s}));
    ASSERT_EQ(basket->visibleRowCount(), 1);
    // The decimal comma comes from the Turkish locale that the fixture sets: 2 * 10 is shown as
    // "20,00 TL".
    EXPECT_EQ(basket->summaryText(0), u"20,00 TL"_s);
    // Money as money: two decimals, whatever the amount's binary tail.
    EXPECT_EQ(basket->displayText(0, basket->columnIndex(u"Fiyat"_s)), u"10,00"_s);
    EXPECT_EQ(basket->displayText(0, basket->columnIndex(u"Tutar"_s)), u"20,00"_s);

    // Queued before the click, since the prompt is answered while the signal is being handled.
    // "2,5" at a price of 10 makes the amount 25, in the table and in the footer.
    m_dialogs.answerInput(u"2,5"_s);
    Q_EMIT basket->buttonClicked(0, basket->columnIndex(u"Miktar Değiştir"_s));
    EXPECT_EQ(m_dialogs.messages(), QStringList{u"Sepet Güncellendi."_s});
    EXPECT_DOUBLE_EQ(scalar(u"SELECT TUTAR FROM TVK_BASKET"_s).toDouble(), 25.0);
    EXPECT_EQ(basket->summaryText(0), u"25,00 TL"_s);

    m_dialogs.answerYes();
    // Taken after the quantity change, so the one further change expected below belongs to the
    // deletion alone.
    const int changes = m_basketEvents.changes;
    Q_EMIT basket->buttonClicked(0, basket->columnIndex(u"Sil"_s));
    // The deletion is checked in the counter, in the grid and at the listener, as each of them
    // could lag behind the table.
    EXPECT_EQ(Orders::BasketCounter(m_dialogs, m_dm).count(), 0);
    EXPECT_EQ(basket->visibleRowCount(), 0);
    EXPECT_EQ(m_basketEvents.changes, changes + 1);

    // Hidden again at the next showing.
    m_form->hide();
    m_form->show();
    // The panel was open when the window was hidden, so showing the window must close it and not
    // restore it.
    EXPECT_FALSE(dock->isVisible());
}

} // namespace
