#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

namespace Widgets {

// Cell texts laid out once and kept: the row-height measure of a wrapped row lays the text out
// and the paint right after draws that same layout. Shaping and line breaking are most of what a
// grid's text costs. Lines break at words, within the width, as the style's item views do.
class GridTextLayouts
{
public:
    struct Laid
    {
        QTextLayout layout;
        QSizeF size;            // the widest line's natural width, the lines' total height
        bool overflows = false; // a word wider than the width
    };

    // All of one font; another font starts afresh.
    const Laid &layout(const QString &text,
                       const QFont &font,
                       int width,
                       Qt::Alignment alignment,
                       Qt::LayoutDirection direction);
    void clear() { m_laid.clear(); }

private:
    struct Key
    {
        QString text;
        int width;
        int alignment;
        bool operator==(const Key &other) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &key) const noexcept;
    };

    // A few screens of cells: a laid-out text keeps its glyphs, about 2.5 KB for a 40-letter
    // name, so a grid holds at most a few megabytes of them; past that they all go at once.
    static constexpr size_t MaxLaid = 1024;

    QFont m_font;
    std::unordered_map<Key, std::unique_ptr<Laid>, KeyHash> m_laid;
};

} // namespace Widgets
