#pragma once

#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>

// The icons of a product's stock, campaign and picture states, shared by the search results,
// the deals and the status bar legend. Drawn, so they stay sharp at any scale and need no files.
namespace Catalogue::ProductIcons {

// "TEDARİK" 0, "SINIRLI" 1, "YOK" 2, "VAR" 3
const QList<QIcon> &stock();
const QHash<QString, int> &stockIndex();
// "KAMPANYALI" 0
const QList<QIcon> &campaign();
const QHash<QString, int> &campaignIndex();
// "RESİM YOK" 0, "RESİM VAR" 1
const QList<QIcon> &picture();
const QHash<QString, int> &pictureIndex();

} // namespace Catalogue::ProductIcons
