#pragma once

#include "advertisementrotator.h"
#include "productdetail.h"
#include "productsearch.h"
#include "productsearchbasket.h"
#include "searchbasketpanel.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QProgressDialog;
class QPushButton;

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data
namespace Orders {
class BasketEvents;
}
namespace Widgets {
class DataGrid;
class PictureTransition;
} // namespace Widgets

namespace Catalogue {

// The product search: a page of the main window's work area with the criteria and free-text
// searches, the result grid, the docked "Sepetim" panel and the place of the advertisement
// pictures.
class TSearchForm : public QWidget
{
    Q_OBJECT
public:
    // The five upper-case text fields of the criteria group.
    enum class CriteriaText { Oem3, Oem1, Oem2, Code, Name };
    static constexpr int CriteriaTextCount = int(CriteriaText::Name) + 1;

    // Something done with the product of the focused result row.
    using RowAction = std::function<void(const ProductRow &product)>;

    TSearchForm(Common::Dialogs &dialogs,
                Data::TDM &dm,
                Orders::BasketEvents *basketEvents = nullptr,
                QWidget *parent = nullptr);
    ~TSearchForm() override;

    // The main window copies its basket button's caption here whenever it counts the basket.
    void setBasketCaption(const QString &caption);
    QString basketCaption() const;

    // The advertisement pictures of the window; started by the main window at each opening,
    // nothing happens while it already runs.
    void startAdvertisementWorker();

    // The product detail (its OK books the search's success), the picture window ("Ürün
    // Görseli") and the product history ("Stok Analizi"); an action not given stays disabled.
    void setProductDetail(OpenProductDetail open);
    void setPictureWindow(RowAction show);
    void setStockAnalysis(RowAction open);
    // A click on an advertisement picture hands its REKLAM_MEDIA ID to the shell (the chosen
    // advertisement) before the detail opens.
    void setAdvertisementChosen(std::function<void(int mediaId)> choose);
    const AdvertisementRotator &advertisementRotator() const { return m_rotator; }
    const AdvertisementPictures &advertisements() const { return m_rotator.pictures(); }
    bool isReadingAdvertisements() const { return m_rotator.isReading(); }

    // --- controls (the main window, the advertisements and tests reach them) ----------------
    ProductSearch &search() { return m_search; }
    ProductSearchBasket &searchBasket() { return m_basket; }
    Widgets::DataGrid *grid() const { return m_grid; }
    Widgets::DataGrid *basketGrid() const;
    Data::Dataset *resultDataset() const { return m_result; }
    QLineEdit *searchEdit() const { return m_searchEdit; }
    QComboBox *brandList() const { return m_brand; }
    QComboBox *groupList() const { return m_group; }
    QComboBox *subModelList() const { return m_subModel; }
    QLineEdit *criteriaEdit(CriteriaText which) const { return m_criteria[int(which)]; }
    QCheckBox *campaignOnlyBox() const { return m_campaignOnly; }
    QCheckBox *preciseSearchBox() const { return m_precise; }
    QPushButton *basketButton() const { return m_basketButton; }
    SearchBasketPanel *basketPanel() const { return m_basketPanel; }
    QProgressDialog *groupProgress() const { return m_progress; }
    // The upper right corner, where the advertisement pictures show.
    Widgets::PictureTransition *advertisementArea() const { return m_advertisementArea; }
    // "Kriterleri Gizle": the criteria fields and the advertisement give their room to the
    // results at 1280×800; the free-text search stays. Kept while the program runs.
    QPushButton *foldButton() const { return m_foldButton; }
    void setCriteriaFolded(bool folded);
    bool isCriteriaFolded() const;
    // The dealer's own choice of result columns (by field name), laid over the columns every
    // search sets; `store` keeps each change for the next search and the next start.
    using ColumnChoices = QHash<QString, bool>;
    void setColumnChoices(const ColumnChoices &choices,
                          std::function<void(const ColumnChoices &)> store);
    const ColumnChoices &columnChoices() const { return m_columnChoices; }
    QMenu *resultMenu() const;

public Q_SLOTS:
    void searchText();           // "Arama" of the free text, and Enter in its field
    void searchCriteria();       // "Arama" of "Arama Kriterleri"
    void openDetail();           // "Ürün  Detayları" and the menu's "Sepete Ekle"
    void showBasketPanel();      // "Sepetim"
    void clearScreen();          // "Ekranı  Temizle"
    void showPicture();          // "Ürün Görseli"
    void openStockAnalysis();    // "Stok Analizi"
    void changeBasketQuantity(); // "Miktar Değiştir" of the focused basket row
    void removeBasketRow();      // "Sil" of the focused basket row
    void advertisementStep();    // one rotation step; the ten-second timer runs it again
    void advertisementClicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildCriteria(QWidget *parent);
    QWidget *buildFreeText(QWidget *parent);
    void buildResultGrid(QWidget *parent);
    void buildBasketPanel();
    void buildLegend();
    void setResultColumns();
    void applyColumnChoices();
    void keepColumnChoice(int column, bool shown);
    void showResult(Data::Dataset *dataset);
    void fillBrands();
    void brandChanged(int index);
    void emptyGroups();
    SearchCriteria criteria() const;
    ProductRow focusedProduct() const;
    void openDetailOfRow(int sourceRow);

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
    ProductSearch m_search;
    ProductSearchBasket m_basket;
    OpenProductDetail m_openDetail;
    RowAction m_showPicture;
    RowAction m_openStockAnalysis;

    QMainWindow *m_frame = nullptr; // holds the page and lets the basket panel dock
    QComboBox *m_brand = nullptr;
    QComboBox *m_group = nullptr;
    QComboBox *m_subModel = nullptr;
    QLineEdit *m_criteria[CriteriaTextCount] = {};
    QCheckBox *m_campaignOnly = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QCheckBox *m_precise = nullptr;
    QPushButton *m_basketButton = nullptr;
    QPushButton *m_foldButton = nullptr;
    ColumnChoices m_columnChoices;
    std::function<void(const ColumnChoices &)> m_storeColumnChoices;
    QWidget *m_criteriaFields = nullptr;
    Widgets::PictureTransition *m_advertisementArea = nullptr;
    AdvertisementRotator m_rotator;
    std::function<void(int mediaId)> m_chooseAdvertisement;
    Widgets::DataGrid *m_grid = nullptr;
    Data::Dataset *m_result = nullptr; // the search the grid shows
    QAction *m_pictureAction = nullptr;
    QAction *m_stockAnalysisAction = nullptr;
    SearchBasketPanel *m_basketPanel = nullptr;
    QProgressDialog *m_progress = nullptr;
    // A list fill processes events between rows; a newer fill makes an older one stop.
    int m_brandFill = 0;
    int m_groupFill = 0;
};

} // namespace Catalogue
