#pragma once

#include <QDir>
#include <QString>

// What every export of a report says and does around its file, one text for all of them.
namespace Reports {

// The name a chosen file is written under: with the suffix (".pdf", ".xlsx") when it has none.
inline QString withSuffix(const QString &chosen, const QString &suffix)
{
    return chosen.endsWith(suffix, Qt::CaseInsensitive) ? chosen : chosen + suffix;
}

// "Dosyanız <file> yoluna kaydedildi", the path written as the dealer's system writes paths.
inline QString savedMessage(const QString &file)
{
    return QStringLiteral("Dosyanız ") + QDir::toNativeSeparators(file)
           + QStringLiteral(" yoluna kaydedildi");
}

} // namespace Reports
