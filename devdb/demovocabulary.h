#pragma once

#include <QList>
#include <QStringList>

// The demo data's vocabulary: product groups with their parts and price ranges, brands, vehicle
// models with the shape of their OEM numbers, cities, Turkish names and the discount matrix.

namespace DevDb {

enum class Sides { None, FrontRear, LeftRight, Corner, FrontSides, UpperLower };

enum Unit { Piece, Set, Litre };

struct PartDef
{
    const char16_t *name;
    Sides sides;
    double minPrice; // TL without VAT
    double maxPrice;
    Unit unit;
    const char16_t *qualifiers; // '|'-separated, may be empty
    bool fitsVehicle;
};

struct GroupDef
{
    const char16_t *name;
    const char16_t *picture;
    int vatId; // KDV.ID, see vatRateOf()
    QList<PartDef> parts;
};

struct BrandDef
{
    const char16_t *name;
    const char16_t *prefix;
    int currency;      // DOVIZ.ID
    QList<int> groups; // indexes into productGroups()
};

struct VehicleDef
{
    const char16_t *name;
    const char16_t *oemPattern; // '#' a digit, 'A' a letter
};

struct CityDef
{
    const char16_t *name;
    const char16_t *district;
    const char16_t *taxOffice;
    const char16_t *phoneCode;
    int postCode;
};

// The rates of the KDV rows in the order codes() writes them (IDs from 1): the old general rate
// 18 % that older products still carry, and today's 20 % and 10 %.
double vatRateOf(int vatId);
const QList<GroupDef> &productGroups();
const QList<BrandDef> &brands();
const QList<VehicleDef> &vehicles();
const QList<CityDef> &cities();

extern const QStringList Surnames;
extern const QStringList FirstNames;
extern const QStringList Trades;
extern const QStringList LegalForms;
extern const QStringList Streets;
extern const QStringList Quarters;

// Discount matrix: rows customer groups "BAYİ A" to "BAYİ C", columns the product discount
// groups; first and second rate.
inline constexpr const char16_t *CustomerGroups[] = {u"BAYİ A", u"BAYİ B", u"BAYİ C"};
inline constexpr const char16_t *DiscountGroups[] = {u"ORİJİNAL İTHAL",
                                                     u"YAN SANAYİ",
                                                     u"YAĞ VE KİMYASAL",
                                                     u"AKSESUAR"};
inline constexpr double DiscountMatrix[3][4][2] = {
    {{15, 5}, {20, 5}, {10, 0}, {12, 3}},
    {{10, 5}, {15, 0}, {8, 0}, {10, 0}},
    {{5, 0}, {10, 0}, {5, 0}, {5, 0}},
};

inline constexpr int DemoCustomerGroup = 1; // "BAYİ B": the worked examples' 10 and 5 on imports

// The waybill of the demo customer's dispatched order (no waybill table of its own here).
inline constexpr int DispatchedOrderWaybill = 4711;

} // namespace DevDb
