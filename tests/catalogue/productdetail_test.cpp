/*
 * Checks how a product handed over by another window is priced, put into the basket and shown. A
 * one-row source dataset imitates the search, deals or advertisement row; product() takes that row
 * out of it, the detail adds it, and the cases read TVK_BASKET back to see what was stored. The
 * later cases drive the windows on top of the same path and watch the basket events they send.
 * Answers to questions and file dialogs have to be scripted before the call that asks for them.
 */
#include "catalogue/gorsel.h"
#include "catalogue/productdetail.h"
#include "catalogue/stokanaliz.h"
#include "catalogue/stokincele.h"

#include "data/sharedstatements.h"
#include "data/signincontext.h"
#include "orders/basketcounter.h"
#include "orders/quickorderconstants.h"
#include "support/devdbfixture.h"
#include "support/recordingbasketevents.h"
#include "support/scripteddialogs.h"
#include "widgets/pictureview.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Catalogue::DetailOrigin;
using Catalogue::ProductDetail;

namespace {

// The demo dealer logged in; a source dataset shaped like a search, deals or advertisement row
// of one product with prices the cases choose.
class ProductDetailOnErp : public DevDbTest::SmallErp
{
protected:
    void SetUp() override
    {
        SmallErp::SetUp();
        if (HasFatalFailure())
            return;
        logInDemoDealer();
        // Both discounts are set to distinct values other than zero, so a case can tell whether
        // they were taken over, swapped or left out.
        run(u"UPDATE CARI SET ISKONTO=7, ISKONTO2=3 WHERE ID=:ID"_s, {{u"ID"_s, demoCustomerId()}});
        // Opened again so that the customer dataset holds the discounts just written and not those
        // read earlier.
        m_dm.Cari->close();
        ASSERT_TRUE(m_dm.Cari->open());
        // Leftover rows would turn a first add into the question about increasing the quantity,
        // and stored() could read the wrong row.
        run(u"DELETE FROM TVK_BASKET"_s);
        // A product with a USER_PROGRAM row of PARAMETRE 1 is one that has a picture; the other
        // product is chosen for having no row there at all.
        m_product = scalar(u"SELECT MIN(RECORDID) FROM USER_PROGRAM WHERE PARAMETRE=1"_s).toInt();
        m_productWithoutPicture
            = scalar(
                  u"SELECT MIN(ID) FROM STOK WHERE ID NOT IN (SELECT RECORDID FROM USER_PROGRAM)"_s)
                  .toInt();
        // The expected prices use a comma for decimals and a dot for grouping, and the quantity
        // texts are written with a comma too.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    }

    // Puts back the default that was in force when the fixture was constructed, as the setting is
    // shared by the whole process.
    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    // One row: the product with the given prices; PROGRAM_ADI as the catalogue carries it.
    void openSource(int product,
                    double discounted,
                    double local,
                    double vatRate = 18,
                    const QString &unit = u"ADET"_s)
    {
        // The dataset is reused within a case, so the previous result is closed before the
        // statement and its parameters change.
        m_source.close();
        // Brand and discount are fixed at "BOSCH" and 12.5, while prices, unit and tax rate are
        // parameters. The column names matter most, because the detail finds its values by them.
        m_source.setSql(
            u"SELECT S.ID, S.KOD, S.ADI, 'BOSCH' AS MARKA, S.OZELALAN1, :NET AS ISKONTOLUSU, "
            ":LOCAL AS DOVIZLITL, 12.5 AS ISKONTO, :BIRIM AS BIRIM, :ORAN AS ORAN, "
            "(SELECT PROGRAM_ADI FROM USER_PROGRAM U WHERE U.RECORDID=S.ID AND U.PARAMETRE=1) AS "
            "PROGRAM_ADI "
            "FROM STOK S WHERE S.ID=:ID"_s);
        m_source.setParam(u"NET"_s, discounted);
        m_source.setParam(u"LOCAL"_s, local);
        m_source.setParam(u"ORAN"_s, vatRate);
        m_source.setParam(u"BIRIM"_s, unit);
        m_source.setParam(u"ID"_s, product);
        ASSERT_TRUE(m_source.open()) << m_source.lastError().text.toStdString();
        // Guards against a product ID that does not exist, which would leave the case with an
        // empty product.
        ASSERT_EQ(m_source.recordCount(), 1);
    }

    // The product of the source's row as a window hands it over.
    Catalogue::ProductRow product() const { return Catalogue::ProductRow::currentOf(m_source); }

    // The column name is inserted into the text because SQL parameters can stand only for values;
    // the product is bound normally. Without a basket row the result is an invalid QVariant, which
    // the refused quantities rely on.
    QVariant stored(const QString &column)
    {
        return scalar(u"SELECT %1 FROM TVK_BASKET WHERE STOKID=:S"_s.arg(column),
                      {{u"S"_s, m_product}});
    }

    // Takes the current default during construction, before SetUp() replaces it.
    const QLocale m_previousLocale;
    Data::Dataset m_source{m_dm, u"Source"_s, Data::Dataset::Kind::Query};
    ScriptedDialogs m_dialogs;
    RecordingBasketEvents m_basketEvents;
    Data::SignInContext m_signIn;
    int m_product = 0;
    int m_productWithoutPicture = 0;
};

// The window that handed the product over goes on (a new search, another row): the detail
// still adds the product and the price it was opened with.
TEST_F(ProductDetailOnErp, TheHandedOverProductStaysWhileTheSourceMovesOn)
{
    openSource(m_product, 10.125, 12);
    ProductDetail detail(m_dialogs, m_dm, DetailOrigin::Search, product());
    // The source now shows a different product at 99 and is then closed. A detail that still read
    // from it would return those values or nothing.
    openSource(m_productWithoutPicture, 99, 99);
    m_source.close();

    EXPECT_EQ(detail.productId(), m_product);
    EXPECT_EQ(detail.price(), 10.125);
    ASSERT_EQ(detail.addToBasket(u"1"_s), ProductDetail::AddOutcome::Added);
    EXPECT_EQ(stored(u"FIYAT"_s).toDouble(), 10.125);
    // A closed dataset has no current row, and this comes back as an empty product and not as an
    // error.
    EXPECT_TRUE(Catalogue::ProductRow::currentOf(m_source).isEmpty());
}

// Unit price and amount follow different rules. The price is stored as 10.125, but the amount uses
// it rounded to the even cent: 10.12 x 3 = 30.36. Rounding up would give 30.39, and rounding only
// the total 30.38.
TEST_F(ProductDetailOnErp, SearchPriceGoesInUnroundedAndTheAmountOnTheEvenCent)
{
    openSource(m_product, 10.125, 12);
    ProductDetail detail(m_dialogs, m_dm, DetailOrigin::Search, product());
    ASSERT_EQ(detail.addToBasket(u"3"_s), ProductDetail::AddOutcome::Added);
    EXPECT_EQ(stored(u"FIYAT"_s).toDouble(), 10.125);
    EXPECT_DOUBLE_EQ(stored(u"TUTAR"_s).toDouble(), 30.36);
    EXPECT_EQ(stored(u"MIKTAR"_s).toDouble(), 3.0);
    EXPECT_EQ(stored(u"ONAY"_s).toInt(), 1);
    // The customer's own discounts from SetUp() are stored with the row, not the 12.5 that the
    // source row shows.
    EXPECT_EQ(stored(u"ISKONTO1"_s).toDouble(), 7.0);
    EXPECT_EQ(stored(u"ISKONTO2"_s).toDouble(), 3.0);
    EXPECT_EQ(stored(u"KDVORAN"_s).toDouble(), 18.0);
    EXPECT_EQ(m_dm.BasketGet->recordCount(), 1); // the basket query was reopened
    EXPECT_TRUE(m_dialogs.texts().isEmpty());
}

// For a deal the local price of 41.3 counts and not the discounted 10, and the customer discounts
// are stored as 0. Increasing the row must keep this: 3 x 41.3 = 123.9.
TEST_F(ProductDetailOnErp, DealsUseTheLocalPriceWithoutCustomerDiscountsForNewAndIncreasedRows)
{
    openSource(m_product, 10, 41.3);
    ProductDetail detail(m_dialogs, m_dm, DetailOrigin::Deals, product());
    ASSERT_EQ(detail.addToBasket(u"2"_s), ProductDetail::AddOutcome::Added);
    EXPECT_EQ(stored(u"FIYAT"_s).toDouble(), 41.3);
    EXPECT_EQ(stored(u"ISKONTO1"_s).toDouble(), 0.0);
    EXPECT_EQ(stored(u"ISKONTO2"_s).toDouble(), 0.0);

    // The product is already in the basket, so the next add asks first and needs its answer ready.
    m_dialogs.answerYes();
    ASSERT_EQ(detail.addToBasket(u"1"_s), ProductDetail::AddOutcome::Added);
    EXPECT_EQ(stored(u"MIKTAR"_s).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(stored(u"TUTAR"_s).toDouble(), 123.9);
    EXPECT_EQ(stored(u"FIYAT"_s).toDouble(), 41.3);
}

// Answering No leaves the 2 pieces as they are; answering Yes adds to them, so 2 + 5 = 7 pieces at
// 20 make 140.
TEST_F(ProductDetailOnErp, ASecondAddAsksAndNoChangesNothing)
{
    openSource(m_product, 20, 24);
    ProductDetail detail(m_dialogs, m_dm, DetailOrigin::Search, product());
    ASSERT_EQ(detail.addToBasket(u"2"_s), ProductDetail::AddOutcome::Added);

    m_dialogs.answerNo();
    EXPECT_EQ(detail.addToBasket(u"5"_s), ProductDetail::AddOutcome::Declined);
    EXPECT_EQ(stored(u"MIKTAR"_s).toDouble(), 2.0);
    // Exactly one question also shows that the first add, into an empty basket, did not ask.
    ASSERT_EQ(m_dialogs.questions().size(), 1);
    EXPECT_EQ(m_dialogs.questions().constFirst().text,
              u"Aynı ürün sepette mevcut. Miktarı arttırılsın mı?"_s);
    EXPECT_EQ(m_dialogs.questions().constFirst().caption, u"Onay"_s);

    m_dialogs.answerYes();
    EXPECT_EQ(detail.addToBasket(u"5"_s), ProductDetail::AddOutcome::Added);
    EXPECT_EQ(stored(u"MIKTAR"_s).toDouble(), 7.0);
    EXPECT_EQ(stored(u"TUTAR"_s).toDouble(), 140.0);
}

// One quantity text with the unit it is ordered in and the outcome expected.
struct QuantityCase
{
    // Becomes the last part of the test name, so it has to be unique and made of letters, digits
    // and underscores.
    const char *name;
    const char16_t *text;
    const char16_t *unit;
    ProductDetail::AddOutcome outcome;
    // Read only when the outcome is Added; the refused cases carry 0 as a filler.
    double stored;
};

class DetailQuantity : public ProductDetailOnErp, public ::testing::WithParamInterface<QuantityCase>
{};

// One rule with the quick order: a product sold in pieces is ordered in whole numbers.
TEST_P(DetailQuantity, FollowsTheOneQuantityRule)
{
    const QuantityCase &c = GetParam();
    // The unit travels in the source row, because the decision whether a fraction is allowed
    // depends on it.
    openSource(m_product, 10, 12, 18, QString::fromUtf16(c.unit));
    ProductDetail detail(m_dialogs, m_dm, DetailOrigin::Search, product());
    const ProductDetail::AddOutcome outcome = detail.addToBasket(QString::fromUtf16(c.text));
    EXPECT_EQ(outcome, c.outcome);
    if (outcome == ProductDetail::AddOutcome::Added) {
        EXPECT_EQ(stored(u"MIKTAR"_s).toDouble(), c.stored);
        return;
    }
    // A refused quantity must leave no basket row behind, not even one with 0.
    EXPECT_FALSE(stored(u"MIKTAR"_s).isValid());
    // The expected note contains the fixed text "1,5", so another NotWhole case has to use the
    // same quantity or this check must take it from the case.
    if (c.outcome == ProductDetail::AddOutcome::NotWhole)
        EXPECT_EQ(m_dialogs.messages(),
                  QStringList{
                      Orders::FractionForPieceNote.arg(QString::fromUtf16(c.unit), u"1,5"_s)});
    else
        EXPECT_EQ(m_dialogs.messages(),
                  QStringList{u"Lütfen Miktar Alanına Sayısal Değer Yazınız"_s});
}

using Outcome = ProductDetail::AddOutcome;
// The same "1,5" is refused for ADET and TAKIM but accepted for LİTRE. Zero, negative, empty and
// non-numeric texts share one outcome and one message.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    DetailQuantity,
    ::testing::Values(
        QuantityCase{"zero_is_refused", u"0", u"ADET", Outcome::NotANumber, 0},
        QuantityCase{"negative_is_refused", u"-2", u"ADET", Outcome::NotANumber, 0},
        QuantityCase{"fraction_of_pieces_is_refused", u"1,5", u"ADET", Outcome::NotWhole, 0},
        QuantityCase{"fraction_of_sets_is_refused", u"1,5", u"TAKIM", Outcome::NotWhole, 0},
        QuantityCase{"fraction_of_litres", u"1,5", u"LİTRE", Outcome::Added, 1.5},
        QuantityCase{"whole_pieces", u"2", u"ADET", Outcome::Added, 2},
        QuantityCase{"empty", u"", u"ADET", Outcome::NotANumber, 0},
        QuantityCase{"word", u"iki", u"ADET", Outcome::NotANumber, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the window ------------------------------------------------------------------------------

TEST_F(ProductDetailOnErp, WindowShowsTheFieldsAndThePictureOfTheUserRow)
{
    openSource(m_product, 10.125, 1234.5);
    Catalogue::TStokIncele window(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    window.setProduct(DetailOrigin::Search, product());
    EXPECT_EQ(window.fieldText(u"Fiyatı :"_s), u"1.234,50 TL"_s);
    // The display rounds 10.125 up to 10,13, unlike the basket amount, which is calculated with
    // 10.12.
    EXPECT_EQ(window.fieldText(u"Net Fiyatı :"_s), u"10,13 TL"_s);
    EXPECT_EQ(window.fieldText(u"İskonto Oranı :"_s), u"12,5"_s);
    EXPECT_EQ(window.fieldText(u"Markası :"_s), u"BOSCH"_s);
    EXPECT_TRUE(window.hasPicture());
    EXPECT_EQ(window.pictureCaption(), u"Ürün Resmi"_s);
    // The procedure prepared the picture in the user row the window shows.
    EXPECT_FALSE(scalar(u"SELECT LASTIMAGE FROM TVK_B2BUSERS WHERE CARIID=:C AND SIRANO=1"_s,
                        {{u"C"_s, demoCustomerId()}})
                     .isNull());
}

// The detail's picture is read-only with a zoom slider; its menu copies and saves it, and "Kes"
// cannot take it out. The window keeps the size its contents give it.
TEST_F(ProductDetailOnErp, WindowPictureZoomsCopiesAndSavesButIsNeverCutAndTheBorderIsFixed)
{
    openSource(m_product, 10, 12);
    Catalogue::TStokIncele window(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    window.setProduct(DetailOrigin::Search, product());
    window.show();
    // The picture is fitted to the space the layout gives it, so sizes are read only once the
    // window is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));

    Widgets::PictureView *view = window.pictureView();
    ASSERT_TRUE(window.hasPicture());
    EXPECT_TRUE(view->zoomSlider()->isVisible());
    QStringList entries;
    // Disabled entries get a suffix, so one list comparison covers captions, order and state
    // together.
    for (const QAction *action : view->contextMenu()->actions())
        entries << action->text() + (action->isEnabled() ? u""_s : u" (kapalı)"_s);
    EXPECT_EQ(entries, (QStringList{u"Kes (kapalı)"_s, u"Kopyala"_s, u"Farklı Kaydet..."_s}));

    // Fitted to the room it has from the first showing on, not to a size before the layout.
    const QSize fitted = view->pictureLabel()->pixmap().size();
    const QSize room = view->pictureLabel()->parentWidget()->size();
    // The expected size is the full picture scaled into the available room with its proportions
    // kept, so one side fills the room and the other may fall short.
    EXPECT_EQ(fitted, view->picture().size().scaled(room, Qt::KeepAspectRatio))
        << room.width() << "x" << room.height();
    view->setZoomPercent(200);
    EXPECT_GT(view->pictureLabel()->pixmap().width(), fitted.width());

    // Emptied first, so that the picture found later can only come from the copy made here.
    QApplication::clipboard()->clear();
    // Called directly, past the disabled menu entry, to show that the view itself refuses to cut.
    view->cutPicture();
    EXPECT_TRUE(window.hasPicture());
    view->copyPicture();
    // The view stands at 200 percent here, yet the copy has the size of the original picture and
    // not of the zoomed one.
    EXPECT_EQ(QApplication::clipboard()->pixmap().size(), view->picture().size());

    // The name has no extension on purpose: the file is read back as "urun.png", so saving has to
    // append it.
    const QString path = m_dir.filePath(u"urun"_s);
    m_dialogs.answerSaveFile(path);
    view->savePicture();
    EXPECT_FALSE(QImage(path + u".png"_s).isNull());
    EXPECT_TRUE(m_dialogs.errors().isEmpty());

    // The history window follows the same fixed-size rule and needs no loaded product for it.
    Catalogue::TStokAnaliz history(m_dialogs, m_dm);
    history.show();
    EXPECT_EQ(history.minimumSize(), history.maximumSize());
}

TEST_F(ProductDetailOnErp, WindowWithoutPictureRowSaysSo)
{
    openSource(m_productWithoutPicture, 10, 12);
    Catalogue::TStokIncele window(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    window.setProduct(DetailOrigin::Deals, product());
    EXPECT_FALSE(window.hasPicture());
    EXPECT_EQ(window.pictureCaption(), u"Bu Ürünün Resmi Bulunmamaktadır"_s);
    // The source row does carry a discount of 12.5, but a detail opened from the deals leaves the
    // field empty.
    EXPECT_EQ(window.fieldText(u"İskonto Oranı :"_s), QString());
    // The net price field shows the local price of 12 here and not the discounted 10.
    EXPECT_EQ(window.fieldText(u"Net Fiyatı :"_s), u"12"_s); // deals carry no money format
}

TEST_F(ProductDetailOnErp, AdvertisementShowsItsOwnPictureWithoutTheLookup)
{
    // Cleared for all users, so the count of 0 afterwards proves that no picture was prepared
    // there and the one shown came from REKLAM_MEDIA.
    run(u"UPDATE TVK_B2BUSERS SET LASTIMAGE=NULL"_s);
    const int media = scalar(u"SELECT MIN(ID) FROM REKLAM_MEDIA"_s).toInt();
    openSource(m_product, 10, 12);
    Catalogue::TStokIncele window(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    // The third argument is the ID of the advertisement picture; with 0 the window has no picture,
    // even though the product itself has one.
    window.setProduct(DetailOrigin::Advertisement, product(), media);
    EXPECT_TRUE(window.hasPicture());
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM TVK_B2BUSERS WHERE LASTIMAGE IS NOT NULL"_s).toInt(), 0);

    Catalogue::TStokIncele before(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    before.setProduct(DetailOrigin::Advertisement, product(), 0); // none clicked yet
    EXPECT_FALSE(before.hasPicture());
}

TEST_F(ProductDetailOnErp, EnterInTheQuantityAddsAndEveryClosingStartsTheCounter)
{
    openSource(m_product, 10, 12);
    Catalogue::TStokIncele window(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    window.setProduct(DetailOrigin::Search, product());
    window.show();
    // Selecting everything first makes the typed 4 replace the text in the field instead of being
    // added to it.
    window.quantityEditor()->selectAll();
    QTest::keyClicks(window.quantityEditor(), u"4"_s);
    QTest::keyClick(window.quantityEditor(), Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(stored(u"MIKTAR"_s).toDouble(), 4.0);
    // Adding reports a change, while closing asks for a recount, so the two are counted apart.
    EXPECT_EQ(m_basketEvents.changes, 1);
    EXPECT_EQ(m_basketEvents.recounts, 1);
    // Said in the status bar, not in a box that takes the focus and a click.
    EXPECT_EQ(m_basketEvents.notices,
              QStringList{
                  u"Sepete eklendi: %1, 4 %2"_s.arg(m_source.fieldByName(u"KOD"_s).toString(),
                                                    m_source.fieldByName(u"BIRIM"_s).toString())});
    // The dealer must not have to confirm anything after a successful add, so no dialog text of
    // any kind is allowed.
    EXPECT_TRUE(m_dialogs.texts().isEmpty());

    Catalogue::TStokIncele cancelled(m_dialogs, m_dm, m_signIn, &m_basketEvents);
    cancelled.setProduct(DetailOrigin::Search, product());
    cancelled.show();
    cancelled.reject(); // "İptal"
    // Cancelling changes nothing in the basket, so the changes stay at 1, but this closing asks
    // for a recount as well and raises that number to 2.
    EXPECT_EQ(m_basketEvents.changes, 1);
    EXPECT_EQ(m_basketEvents.recounts, 2);
}

TEST_F(ProductDetailOnErp, PictureWindowOnlyWithAPictureAndTheStretchChoiceStays)
{
    Catalogue::TGorsel window(m_dialogs, m_dm, m_signIn);
    openSource(m_productWithoutPicture, 10, 12);
    // A product without a picture makes load() return false without a message; the caller can tell
    // from the result that there is nothing to show.
    EXPECT_FALSE(window.load(product()));
    EXPECT_TRUE(m_dialogs.texts().isEmpty());

    openSource(m_product, 10, 12);
    ASSERT_TRUE(window.load(product()));
    EXPECT_FALSE(window.picture().isNull());
    EXPECT_FALSE(window.isStretched());
    window.toggleStretch();
    // The same window is loaded a second time, so the choice has to survive load() and must not
    // fall back to unstretched.
    ASSERT_TRUE(window.load(product())); // a later opening
    EXPECT_TRUE(window.isStretched());
}

} // namespace
