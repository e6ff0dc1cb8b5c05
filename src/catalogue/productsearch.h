#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace Common {
class Dialogs;
}
namespace Data {
class Dataset;
class TDM;
} // namespace Data

namespace Catalogue {

// What the criteria group holds. A list that shows its blank entry, or nothing, and an empty
// text field are criteria not given.
struct SearchCriteria
{
    QString brand;             // "Ürün Markası"
    QString group;             // "Ürün Grubu"
    QString subModel;          // "Araç Alt Modeli" (not shown)
    QString oem3;              // "Oem Kodu 3"
    QString oem1;              // "OEM Kodu"
    QString oem2;              // "Oem Kodu 2"
    bool campaignOnly = false; // "Kampanyalı" (not shown)
    QString code;              // "Ürün Kodu"
    QString name;              // "Ürün Adı"
};

// The product search's logic: the free-text search with its folding, word pieces and search
// log, the criteria search, the success booking and the brand and group lists. The searches
// open the data module's procedure datasets (TESTARA, cumleayir, categorysearch) for the
// current customer of its Cari row; failures are shown through Dialogs.
class ProductSearch
{
public:
    ProductSearch(Common::Dialogs &dialogs, Data::TDM &dm);

    // --- texts ------------------------------------------------------------------------------
    // The upper case the search fields keep their text in: Turkish ('i' turns into 'İ').
    static QString upperCase(const QString &text);
    // İ Ö Ş Ü Ç Ğ (and their small letters) become I O S U C G.
    static QString foldCapitals(const QString &text);
    static int countBlanks(const QString &text);
    // Logged: longer than three characters once its blanks are taken out.
    static bool isLogged(const QString &keyword);
    // @SFIELD1..10 of the word search: the text cut at every blank into one piece more than it
    // has blanks (empty where blanks meet or at either end), each without blanks, then empty
    // slots. A text of more than ten pieces gives the rest of the text, from the tenth piece
    // on and blanks kept, to the tenth slot, so no word the user typed is dropped.
    static QStringList wordSlots(const QString &text);
    // @SFIELD1..9 of the criteria search, each prefix followed by the value as it stands.
    static QStringList criteriaSlots(const SearchCriteria &criteria);

    // --- searches ---------------------------------------------------------------------------
    struct FreeTextSearch
    {
        QString text;                     // the folded text, for the field
        Data::Dataset *dataset = nullptr; // the search opened; nullptr when a step failed
    };
    // "Arama" of the free-text field: upper case and fold, log the search when it is long
    // enough (before searching, whatever is found), then search word by word when the text
    // has blanks and the precise search is on, else the whole text. A failed log insert ends
    // the search.
    FreeTextSearch searchText(const QString &fieldText, bool precise = true);
    // "Arama" of the criteria group; nullptr when it failed.
    Data::Dataset *searchCriteria(const SearchCriteria &criteria);

    // The search log: one row per logged free-text search, and its success on the newest row
    // of the customer with that keyword (nothing happens when there is none).
    bool logSearch(const QString &keyword);
    bool bookSuccess(const QString &keyword, const QString &productCode);

    // --- lists -----------------------------------------------------------------------------
    // The brands of the catalogue, and the product groups under one brand, in the ERP's order;
    // nothing when the query failed.
    std::optional<QStringList> brands();
    std::optional<QStringList> groups(const QString &brand);

    std::optional<int> customerId() const;

private:
    std::optional<int> requireCustomer();
    std::optional<QStringList> firstColumn(const QString &sql,
                                           const QString &param = {},
                                           const QString &value = {});

    Common::Dialogs &m_dialogs;
    Data::TDM &m_dm;
};

} // namespace Catalogue
