#pragma once

#include "widgets/grid/gridcolumn.h"

#include <QList>
#include <QString>

// The search window's two grids: the results and its "Sepetim" panel.
namespace Catalogue::SearchColumns {

inline const QString CodeField = QStringLiteral("KOD");
inline const QString AddToBasket = QStringLiteral("Sepete Ekle");
inline const QString ChangeQuantity = QStringLiteral("Miktar Değiştir");
inline const QString Remove = QStringLiteral("Sil");

// The result grid: stock states, campaign, code, name, OEM numbers, brand, discount, net price,
// picture state and the "Sepete Ekle" button.
QList<Widgets::GridColumn> results();
// The basket panel: the basket rows with "Miktar Değiştir" and "Sil".
QList<Widgets::GridColumn> basket();

} // namespace Catalogue::SearchColumns
