/*
 * Lays out wrapped text once per text, width, alignment and direction, and hands back the stored
 * layout on later requests.
 */
#include "gridtextlayouts.h"

#include <QHashFunctions>
#include <QStyle>
#include <QTextOption>

namespace Widgets {

size_t GridTextLayouts::KeyHash::operator()(const Key &key) const noexcept
{
    return qHashMulti(0, key.text, key.width, key.alignment);
}

const GridTextLayouts::Laid &GridTextLayouts::layout(const QString &text,
                                                     const QFont &font,
                                                     int width,
                                                     Qt::Alignment alignment,
                                                     Qt::LayoutDirection direction)
{
    // The key holds no font, so a new font must empty the store. Clearing also destroys layouts
    // returned earlier, so a reference must not be kept across a later call.
    if (font != m_font || m_laid.size() >= MaxLaid) {
        m_laid.clear();
        m_font = font;
    }
    const Qt::Alignment visual = QStyle::visualAlignment(direction, alignment);
    // The direction gets a bit of its own, because two directions can resolve to the same visual
    // alignment.
    Key key{text, width, int(visual) | (direction == Qt::RightToLeft ? 0x10000 : 0)};
    if (const auto found = m_laid.find(key); found != m_laid.end())
        return *found->second;

    auto laid = std::make_unique<Laid>();
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(direction);
    option.setAlignment(visual);
    laid->layout.setText(text);
    laid->layout.setFont(font);
    laid->layout.setTextOption(option);
    laid->layout.setCacheEnabled(true); // keep the shaped glyphs for the paint
    qreal height = 0;
    qreal widest = 0;
    laid->layout.beginLayout();
    for (QTextLine line = laid->layout.createLine(); line.isValid();
         line = laid->layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    laid->layout.endLayout();
    laid->size = QSizeF(widest, height);
    laid->overflows = widest > width;
    return *m_laid.emplace(std::move(key), std::move(laid)).first->second;
}

} // namespace Widgets
