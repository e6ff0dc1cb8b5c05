/*
 * Shows one product with its picture and prices, takes a quantity and puts the product into the
 * basket. setProduct must come first: it creates the ProductDetail that the labels, the picture
 * and the basket step all work from, and a further call rebinds the same window to another
 * product. The button and Enter in the quantity field both end in addToBasket, which closes the
 * dialog only when the product was added. Every accept or reject passes through done, where the
 * basket recount is requested.
 */
#include "stokincele.h"

#include "detailconstants.h"
#include "picturelookup.h"

#include "common/formats.h"
#include "data/dataset.h"
#include "data/tdm.h"
#include "orders/basketcounter.h"
#include "orders/basketevents.h"
#include "widgets/pictureview.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Catalogue {

namespace {

constexpr QSize PictureSize(260, 200);
// Bounds the quantity on both sides of zero, so negative quantities can be entered too.
constexpr int QuantityLimit = 999999;
constexpr int MeasuredDecimals = 3;

// One line of the table in setProduct: which product field goes to the label registered under the
// caption.
struct Shown
{
    QString caption;
    QString field; // empty: read from the detail by origin
    bool money = false;
};

} // namespace

TStokIncele::TStokIncele(Common::Dialogs &dialogs,
                         Data::TDM &dm,
                         const Data::SignInContext &signIn,
                         Orders::BasketEvents *basketEvents,
                         QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dialogs(dialogs)
    , m_dm(dm)
    , m_basketEvents(basketEvents)
    , m_lookup(std::make_unique<PictureLookup>(dialogs, dm, signIn))
    , m_picture(
          std::make_unique<Data::Dataset>(dm, u"StokInceleResim"_s, Data::Dataset::Kind::Query))
{
    setObjectName(u"StokIncele"_s);
    setWindowTitle(u"Ürün İncele"_s);
    setModal(true);
    // A fixed dialog border: the window keeps the size its contents give it.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QHBoxLayout(this);
    m_pictureBox = new QGroupBox(u"Ürün Resmi"_s, this);
    auto *pictureLayout = new QVBoxLayout(m_pictureBox);
    // Read-only: the picture can be zoomed, copied and saved, not cut out.
    m_pictureView = new Widgets::PictureView(dialogs, m_pictureBox);
    m_pictureView->setMinimumSize(PictureSize);
    m_pictureView->pictureLabel()->setAccessibleName(u"Ürün Resmi"_s);
    pictureLayout->addWidget(m_pictureView);
    layout->addWidget(m_pictureBox);

    auto *right = new QVBoxLayout;
    // Registers each value label in m_values under its caption, which is how setProduct and
    // fieldText find it again. The form is returned so that a caller can append rows of its own.
    auto addGroup = [this, right](const QString &title, const QStringList &captions) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        for (const QString &caption : captions) {
            auto *value = new QLabel(box);
            // Product texts come from data; plain text keeps characters such as < from being read
            // as markup.
            value->setTextFormat(Qt::PlainText);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            auto *label = new QLabel(caption, box);
            label->setBuddy(value);
            value->setAccessibleName(caption);
            form->addRow(label, value);
            m_values.insert(caption, value);
        }
        right->addWidget(box);
        return form;
    };
    addGroup(u"Ürün Bilgileri"_s,
             {u"Ürün Kodu :"_s, u"Ürün Adı :"_s, u"Markası :"_s, u"Fiyatı :"_s, u"Oem Numarası :"_s});
    // The form is kept because the quantity row is appended to it below.
    QFormLayout *order = addGroup(u"Sipariş Detayları"_s, {u"İskonto Oranı :"_s, u"Net Fiyatı :"_s});

    auto *quantityRow = new QHBoxLayout;
    m_quantity = new QDoubleSpinBox(this);
    m_quantity->setDecimals(0);
    m_quantity->setRange(-QuantityLimit, QuantityLimit);
    m_quantity->setValue(1);
    m_quantity->setAccessibleName(u"Sipariş Miktarı"_s);
    // Lets eventFilter see Enter before the spin box does.
    m_quantity->installEventFilter(this);
    m_unit = new QLabel(this);
    quantityRow->addWidget(m_quantity);
    quantityRow->addWidget(m_unit);
    auto *quantityLabel = new QLabel(u"Sipariş Miktarı :"_s, this);
    quantityLabel->setBuddy(m_quantity);
    order->addRow(quantityLabel, quantityRow);

    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(u"Sepete Ekle"_s, this);
    auto *cancel = new QPushButton(u"İptal"_s, this);
    // Neither button may become the dialog's automatic default; Enter in the quantity field is
    // handled by eventFilter instead.
    m_add->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &TStokIncele::addToBasket);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    right->addStretch();
    layout->addLayout(right, 1);
    // Ties the dialog to its size hint, so it grows or shrinks when setProduct puts in longer or
    // shorter texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here, where PictureLookup is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TStokIncele::~TStokIncele() = default;

void TStokIncele::setProduct(DetailOrigin origin,
                             const ProductRow &product,
                             int advertisementPicture)
{
    // Replaces the detail of the previous product. The field names below and showPicture read from
    // it, so it has to be created first.
    m_detail = std::make_unique<ProductDetail>(m_dialogs, m_dm, origin, product, m_basketEvents);
    m_advertisementPicture = advertisementPicture;

    // The search results carry money formats; the deals and advertisements show plain numbers.
    const bool formatted = origin == DetailOrigin::Search;
    // An empty field name and a null value both give an empty label rather than a zero. Doubles
    // that are not money go through the general format, everything else through toString.
    auto text = [&](const QString &field, bool money) -> QString {
        if (field.isEmpty())
            return {};
        const QVariant value = product.value(field);
        if (value.isNull())
            return {};
        if (money)
            return formatted ? Common::formatFloat(Common::MoneyPattern, value.toDouble())
                             : Common::formatGeneral(value.toDouble());
        if (value.typeId() == QMetaType::Double)
            return Common::formatGeneral(value.toDouble());
        return value.toString();
    };
    // The captions must match those given to addGroup in the constructor letter for letter: the
    // loop below uses the looked-up label without a null check. The fields for discount and net
    // price depend on the origin, so the detail names them.
    const QList<Shown> shown{
        {u"Ürün Kodu :"_s, u"KOD"_s},
        {u"Ürün Adı :"_s, u"ADI"_s},
        {u"Markası :"_s, u"MARKA"_s},
        {u"Fiyatı :"_s, u"DOVIZLITL"_s, true},
        {u"Oem Numarası :"_s, u"OZELALAN1"_s},
        {u"İskonto Oranı :"_s, m_detail->discountField()},
        {u"Net Fiyatı :"_s, m_detail->netPriceField(), true},
    };
    for (const Shown &item : shown)
        m_values.value(item.caption)->setText(text(item.field, item.money));
    const QString unit = product.value(u"BIRIM"_s).toString();
    m_unit->setText(unit);
    // Whole numbers for pieces, fractions for what is measured: the quick order's rule.
    m_quantity->setDecimals(Common::unitTakesFractions(unit) ? MeasuredDecimals : 0);
    // Drops the quantity left from the previous product. It follows setDecimals, so the value is
    // shown with the new unit's decimals: 1 for pieces, three decimals for a measured unit.
    m_quantity->setValue(1);
    showPicture();
}

// Needs m_detail, so it runs at the end of setProduct. Caption and picture are reset first, so
// nothing of the previous product stays when the lookup finds nothing.
void TStokIncele::showPicture()
{
    m_pictureBox->setTitle(u"Ürün Resmi"_s);
    m_pictureView->setPicture({});
    bool found = false;
    // Advertisements bring the picture's own ID; with 0, none clicked yet, no query is made. Other
    // origins look the picture up by product ID and picture name.
    if (m_detail->origin() == DetailOrigin::Advertisement) {
        found = m_advertisementPicture > 0
                && m_lookup->openAdvertisementPicture(m_advertisementPicture, *m_picture);
    } else {
        const PictureLookup::Result result = m_lookup->lookUp(m_detail->productId(),
                                                              m_detail->pictureName(),
                                                              *m_picture);
        // Only this result changes the caption; any other result that is not Found leaves the
        // usual title over an empty view.
        if (result == PictureLookup::Result::NoPicture)
            m_pictureBox->setTitle(NoPictureCaption);
        found = result == PictureLookup::Result::Found;
    }
    // Stays null when nothing was found or the bytes are not a readable image; the view is then
    // empty and hasPicture returns false.
    QPixmap pixmap;
    if (found)
        pixmap.loadFromData(PictureLookup::picture(*m_picture));
    m_pictureView->setPicture(pixmap);
}

// An unknown caption gives an empty string, the same as a label without text.
QString TStokIncele::fieldText(const QString &caption) const
{
    const QLabel *label = m_values.value(caption);
    return label ? label->text() : QString();
}

QString TStokIncele::pictureCaption() const
{
    return m_pictureBox->title();
}

bool TStokIncele::hasPicture() const
{
    return !m_pictureView->picture().isNull();
}

// Runs at each showing: with the quantity selected, the first typed digit replaces it.
void TStokIncele::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_quantity->setFocus();
    m_quantity->selectAll();
}

// Enter on the main keys and on the keypad adds to the basket. The event is consumed, so neither
// the spin box nor the dialog handles the same key press again.
bool TStokIncele::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_quantity && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addToBasket();
            return true; // consumed
        }
    }
    return QDialog::eventFilter(object, event);
}

// Does nothing before setProduct. Any outcome but Added leaves the window open with the typed
// quantity, so the user can correct it or cancel.
void TStokIncele::addToBasket()
{
    if (!m_detail)
        return;
    // The typed text, not the spin box's last accepted value.
    if (m_detail->addToBasket(m_quantity->cleanText()) != ProductDetail::AddOutcome::Added)
        return;
    // Announced before accept, so the notice goes out ahead of the recount that done asks for.
    if (m_basketEvents)
        m_basketEvents->announceAdded(m_detail->addedNotice());
    accept();
}

// accept and reject both end here, so a cancelled window asks for a recount as well.
void TStokIncele::done(int result)
{
    QDialog::done(result);
    // However it closes, the basket button counts again a second later.
    if (m_basketEvents)
        m_basketEvents->askRecount();
}

} // namespace Catalogue
