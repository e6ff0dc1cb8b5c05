#include "plaintext.h"

#include <QTextDocument>

namespace Widgets {

QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return text; // an empty tool tip shows none
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}

} // namespace Widgets
