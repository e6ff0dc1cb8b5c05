/*
 * Turns a table of named looks into Qt palettes for the application, its panels and the campaign
 * button. Themes::apply() is the one step that changes the running program: it installs the style
 * once, records the name, sets the application palette and then emits applied(), on which panels
 * fetch their own palettes. The other functions only read the table or the recorded name. Palettes
 * are computed anew on each call, so nothing is cached that could go stale.
 */
#include "themes.h"

#include "themestyle.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPointer>

#include <array>

using namespace Qt::StringLiterals;

namespace Widgets {

namespace {

// One look: the few colours everything else is derived from.
struct Look
{
    // Also the key find() compares and names() returns; renaming one makes a stored name unknown.
    const char16_t *name;    // what Login.ini keeps
    const char16_t *caption; // what the theme window shows
    // Colours are written as 0xRRGGBB without an alpha byte; QColor(QRgb) ignores alpha, so they
    // come out opaque.
    QRgb window;             // dialogs, panels
    QRgb base;               // lists, grids, edits
    QRgb text;
    QRgb button;
    QRgb highlight; // selection and hover
    QRgb barTop;    // toolbar and status bar gradient
    QRgb barBottom;
    QRgb border;
    QRgb barText; // text on the toolbar and status bar
};

// Each row follows the field order of Look. The row order is the order names() returns, and
// DefaultLookIndex counts on it. The size has to match the rows: a larger one would leave entries
// with null names at the end.
constexpr std::array<Look, 34> Looks{{
    {u"Black",
     u"Siyah",
     0x2b2b2b,
     0x1e1e1e,
     0xe8e8e8,
     0x3a3a3a,
     0x6a8caf,
     0x4a4a4a,
     0x232323,
     0x111111,
     0xf0f0f0},
    {u"Blue",
     u"Mavi",
     0xdbe6f4,
     0xffffff,
     0x1b2b44,
     0xc9daf0,
     0x3d7bd6,
     0xe4eefb,
     0xb7cfee,
     0x8fb0dc,
     0x1b2b44},
    {u"Caramel",
     u"Karamel",
     0xefe2cc,
     0xfffaf0,
     0x3d2b14,
     0xe3cfa8,
     0xc0843a,
     0xf4e6cc,
     0xd9bc8c,
     0xb89460,
     0x3d2b14},
    {u"Coffee",
     u"Kahve",
     0xd9ccb9,
     0xf6f0e6,
     0x2e2218,
     0xc9b79d,
     0x8b5e3c,
     0xa58a6a,
     0x6f5440,
     0x4f3a2a,
     0xfff4e4},
    {u"Darkroom",
     u"Karanlık Oda",
     0x323232,
     0x262626,
     0xdcdcdc,
     0x404040,
     0xc28a2e,
     0x3c3c3c,
     0x2a2a2a,
     0x141414,
     0xe6e6e6},
    {u"Foggy",
     u"Sisli",
     0xe6e8ec,
     0xfafbfc,
     0x30343a,
     0xd8dce2,
     0x7a8aa0,
     0xf0f2f5,
     0xd3d8df,
     0xb0b8c4,
     0x30343a},
    {u"GlassOceans",
     u"Cam Okyanus",
     0xd6ecf2,
     0xf7fdff,
     0x0f3340,
     0xbfe0ea,
     0x1f8fb0,
     0xc8ecf6,
     0x7cc2d8,
     0x4a9ab4,
     0x0f3340},
    {u"iMaginary",
     u"Hayal",
     0xecebf3,
     0xffffff,
     0x2a2840,
     0xdcdaea,
     0x6a5acd,
     0xf5f4fb,
     0xd5d2ea,
     0xaaa5cc,
     0x2a2840},
    {u"Lilian",
     u"Lilian",
     0xefe6f0,
     0xfffaff,
     0x3a2a3c,
     0xe3d3e6,
     0xa0609f,
     0xf7eef8,
     0xdbc3df,
     0xb896bd,
     0x3a2a3c},
    {u"LiquidSky",
     u"Gökyüzü",
     0xd3e6f7,
     0xf5faff,
     0x10304f,
     0xbcd8f2,
     0x2a7fd4,
     0x9fd0fb,
     0x4d9de8,
     0x2f78c0,
     0x0b2440},
    {u"LondonLiquidSky",
     u"Londra Gökyüzü",
     0xdde3ea,
     0xf7f9fb,
     0x1c2a38,
     0xc8d3df,
     0x38678f,
     0x6f8aa6,
     0x3d5873,
     0x2a3f55,
     0xffffff},
    {u"McSkin",
     u"McSkin",
     0xe4e4e4,
     0xffffff,
     0x222222,
     0xd2d2d2,
     0x5a8ed8,
     0xf4f4f4,
     0xc4c4c4,
     0x9a9a9a,
     0x222222},
    {u"MoneyTwins",
     u"MoneyTwins",
     0xdfe9f0,
     0xffffff,
     0x1f2f3a,
     0xc7d8e4,
     0x3f7fa8,
     0xeaf2f8,
     0xb4cde0,
     0x86a9c4,
     0x1f2f3a},
    {u"Office2007Black",
     u"Office 2007 Siyah",
     0x3b3f45,
     0x2c2f33,
     0xf0f0f0,
     0x4b5058,
     0xf0b64a,
     0x5a5f66,
     0x2a2d31,
     0x17191c,
     0xf4f4f4},
    {u"Office2007Blue",
     u"Office 2007 Mavi",
     0xd5e4f3,
     0xffffff,
     0x15428b,
     0xc4d8ee,
     0x5b9bd5,
     0xe3efff,
     0xafd2ff,
     0x8db2e3,
     0x15428b},
    {u"Office2007Green",
     u"Office 2007 Yeşil",
     0xdfeadb,
     0xffffff,
     0x234d20,
     0xcfe0c9,
     0x5c9e4f,
     0xeef6ea,
     0xbcd8b2,
     0x92b886,
     0x234d20},
    {u"Office2007Pink",
     u"Office 2007 Pembe",
     0xf4e1e8,
     0xffffff,
     0x5a1f38,
     0xedd0dc,
     0xd0608f,
     0xfbeef3,
     0xe8b7cb,
     0xcf8fab,
     0x5a1f38},
    {u"Office2007Silver",
     u"Office 2007 Gümüş",
     0xe8eaee,
     0xffffff,
     0x2a2f38,
     0xdde0e6,
     0x8c9ab0,
     0xf7f8fa,
     0xcfd4dc,
     0xa9b0bc,
     0x2a2f38},
    {u"Office2010Black",
     u"Office 2010 Siyah",
     0x2e3033,
     0x232427,
     0xececec,
     0x45484d,
     0x5a88c6,
     0x50535a,
     0x2b2d31,
     0x121314,
     0xf0f0f0},
    {u"Office2010Blue",
     u"Office 2010 Mavi",
     0xcfddee,
     0xffffff,
     0x1e395b,
     0xbcd0e9,
     0x4f86cc,
     0xdfeaf7,
     0xc0d3eb,
     0x92aed2,
     0x1e395b},
    {u"Office2010Silver",
     u"Office 2010 Gümüş",
     0xe9ecef,
     0xffffff,
     0x3b3b3b,
     0xdfe3e8,
     0x7a93b5,
     0xfbfbfc,
     0xdde1e6,
     0xb6bdc6,
     0x3b3b3b},
    {u"Office2013DarkGray",
     u"Office 2013 Koyu Gri",
     0x3f3f3f,
     0x333333,
     0xf0f0f0,
     0x505050,
     0x2b79d0,
     0x4d4d4d,
     0x444444,
     0x262626,
     0xf0f0f0},
    {u"Office2013LightGray",
     u"Office 2013 Açık Gri",
     0xf3f3f3,
     0xffffff,
     0x262626,
     0xe6e6e6,
     0x2b79d0,
     0xf3f3f3,
     0xeaeaea,
     0xc6c6c6,
     0x262626},
    {u"Office2013White",
     u"Office 2013 Beyaz",
     0xffffff,
     0xffffff,
     0x262626,
     0xf4f4f4,
     0x2b79d0,
     0xffffff,
     0xf6f6f6,
     0xd4d4d4,
     0x262626},
    {u"Pumpkin",
     u"Bal Kabağı",
     0xf6e6d3,
     0xfffaf3,
     0x4a2a0a,
     0xf0cfa8,
     0xe8781a,
     0xffb060,
     0xe0701a,
     0xb05510,
     0x2e1600},
    {u"Seven",
     u"Seven",
     0xe3ecf5,
     0xffffff,
     0x1e2a36,
     0xdbe6f2,
     0x3399ff,
     0xfdfeff,
     0xcadcef,
     0x9ab6d4,
     0x1e2a36},
    {u"Sharp",
     u"Keskin",
     0x2a3440,
     0x1f2730,
     0xe6ecf2,
     0x36414f,
     0x40a0e0,
     0x36414f,
     0x222a33,
     0x11161c,
     0xe6ecf2},
    {u"Silver",
     u"Gümüş",
     0xe0e0e0,
     0xfafafa,
     0x202020,
     0xd0d0d0,
     0x808890,
     0xf2f2f2,
     0xbdbdbd,
     0x9a9a9a,
     0x202020},
    {u"Springtime",
     u"İlkbahar",
     0xeef5e0,
     0xfffff8,
     0x2e3d12,
     0xdcebc0,
     0x7cb342,
     0xf4fbe6,
     0xc6e08e,
     0x9cbf62,
     0x2e3d12},
    {u"Stardust",
     u"Yıldız Tozu",
     0xe9e6df,
     0xfffdf8,
     0x3a342a,
     0xdcd6c8,
     0xb08d3c,
     0x55524c,
     0x35332f,
     0x1f1e1b,
     0xf5e7c0},
    {u"Summer2008",
     u"Yaz 2008",
     0xfdf5dc,
     0xfffdf4,
     0x41320a,
     0xf7e7b0,
     0xf0a020,
     0xffe98a,
     0xf7c64a,
     0xd0a030,
     0x41320a},
    {u"UserSkin",
     u"Kullanıcı",
     0xe8eeee,
     0xffffff,
     0x203030,
     0xd6e2e2,
     0x2f8f8f,
     0xf0f6f6,
     0xc4dada,
     0x96b8b8,
     0x203030},
    {u"Valentine",
     u"Sevgililer Günü",
     0xfbe4e8,
     0xfff7f8,
     0x5c0f22,
     0xf5c8d2,
     0xd6204a,
     0xffd6de,
     0xf08aa0,
     0xc8607a,
     0x4a0818},
    {u"Xmas2008Blue",
     u"Yılbaşı 2008 Mavi",
     0xd8e4f2,
     0xf8fbff,
     0x0d2a52,
     0xbfd3ec,
     0x1f5fb0,
     0x2e6bb8,
     0x173f7a,
     0x0e2a55,
     0xffffff},
}};

// Counted from 0. A row added or removed before Office2013White has to move this number too, or
// another look silently becomes the default and colours the campaign button.
constexpr int DefaultLookIndex = 23; // Office2013White

// Exact, case-sensitive match: "Blue" is found, "blue" gives nullptr. The pointer leads into the
// constant table, so it stays valid for the whole run.
const Look *find(const QString &name)
{
    for (const Look &look : Looks) {
        if (name == QStringView(look.name))
            return &look;
    }
    return nullptr;
}

// For callers that must have colours whatever the name; those that have to tell an unknown name
// apart use find().
const Look &lookOrDefault(const QString &name)
{
    const Look *look = find(name);
    return look ? *look : Looks[DefaultLookIndex];
}

// Linear per channel: t = 0 gives a, t = 1 gives b. Keep t within 0..1 so the result stays between
// the two. Alpha isn't blended; the result is opaque.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// HSL lightness, the mean of the largest and smallest channel. For 0x2b79d0 that is (208 + 43) /
// 2, about 125, so it counts as dark and gets white text as a highlight.
bool darkColor(const QColor &color)
{
    return color.lightness() < 128;
}

// The palette of dialogs, lists and controls. setColor without a group fills the active, inactive
// and disabled groups alike, so the disabled colours have to be set last or they would be
// overwritten.
QPalette paletteOf(const Look &look)
{
    const QColor window(look.window);
    const QColor base(look.base);
    const QColor text(look.text);
    const QColor button(look.button);
    const QColor highlight(look.highlight);
    const bool dark = darkColor(window);

    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    // Halfway between the two: in Silver, 0xfafafa and 0xe0e0e0 give 0xededed for every other row.
    p.setColor(QPalette::AlternateBase, mix(base, window, 0.5));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText,
               darkColor(highlight) ? QColor(Qt::white) : QColor(Qt::black));
    // Tool tips use the look's text colour, which is light in a dark look, so the pale yellow
    // serves only the light ones.
    p.setColor(QPalette::ToolTipBase, dark ? button.lighter(120) : QColor(0xffffe8));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, mix(text, base, 0.5));
    // Moved away from the background: brighter on a dark window, deeper on a light one.
    p.setColor(QPalette::Link, dark ? highlight.lighter(130) : highlight.darker(110));
    p.setColor(QPalette::LinkVisited, p.color(QPalette::Link).darker(115));
    // These four shades keep the order Light, Midlight, button, Mid, Dark from bright to dim,
    // which bevelled edges depend on. The factors differ because a percentage step shows less on a
    // dark button.
    p.setColor(QPalette::Light, button.lighter(dark ? 140 : 115));
    p.setColor(QPalette::Midlight, button.lighter(dark ? 120 : 107));
    p.setColor(QPalette::Mid, button.darker(dark ? 115 : 125));
    p.setColor(QPalette::Dark, button.darker(dark ? 140 : 160));
    p.setColor(QPalette::Shadow, QColor(Qt::black));

    // A little more than halfway to the background: in Black, 0xe8 (232) over 0x2b (43) gives 232
    // - 189 * 0.55, about 128.
    const QColor disabledText = mix(text, window, 0.55);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabledText);
    // A disabled edit or list takes the window's colour and so looks like part of the surface.
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, mix(highlight, window, 0.5));
    return p;
}

QBrush verticalGradient(const QColor &top, const QColor &bottom)
{
    // Spread over whatever rectangle it fills, as the bars are of any size.
    QLinearGradient gradient(0, 0, 0, 1);
    // Here 0 and 1 mean the top and bottom edge of the filled shape. In the default mode they
    // would be one pixel apart, and nearly all of a bar would show the bottom colour.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return QBrush(gradient);
}

// Starts from the full palette, so controls on a panel keep the look's button, base and highlight
// colours, and replaces only what sets the panel apart.
QPalette panelPaletteOf(Themes::Panel panel, const Look &look)
{
    const QColor window(look.window);
    const QColor base(look.base);
    QPalette p = paletteOf(look);
    // paintPanel draws its border lines with Mid, so the look's own border colour replaces the
    // shade derived from the button.
    p.setColor(QPalette::Mid, QColor(look.border));
    switch (panel) {
    case Themes::Panel::Bar: {
        const QColor barTop(look.barTop);
        const QColor barBottom(look.barBottom);
        const QColor barText(look.barText);
        // setBrush, since setColor could hold only a single solid colour.
        p.setBrush(QPalette::Window, verticalGradient(barTop, barBottom));
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(role, barText);
        // Faded towards the middle of the gradient, as the window colour isn't what lies behind
        // this text. In Office2013White the middle is about 250 and the text 38, which gives about
        // 155. It follows the loop above because that one fills the disabled group too.
        const QColor disabledBarText = mix(barText, mix(barTop, barBottom, 0.5), 0.55);
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(QPalette::Disabled, role, disabledBarText);
        break;
    }
    // Strip and Column lie between window and base, Column nearer to the window: in Silver, from
    // 224 towards 250, Strip gets 237 and Column about 233.
    case Themes::Panel::Strip:
        p.setColor(QPalette::Window, mix(window, base, 0.5));
        break;
    case Themes::Panel::Column:
        p.setColor(QPalette::Window, mix(window, base, 0.35));
        break;
    }
    return p;
}

// Empty until the first successful apply(); panels built before then get the default look through
// lookOrDefault(). Being a function's static, it is created on first use, whatever the order of
// other statics.
QString &currentName()
{
    static QString name;
    return name;
}

} // namespace

QString Themes::defaultName()
{
    return QString::fromUtf16(Looks[DefaultLookIndex].name);
}

QStringList Themes::names()
{
    QStringList list;
    list.reserve(int(Looks.size()));
    for (const Look &look : Looks)
        list.append(QString::fromUtf16(look.name));
    return list;
}

// An unknown name comes back unchanged, so there is still something to show for it.
QString Themes::caption(const QString &name)
{
    const Look *look = find(name);
    return look ? QString::fromUtf16(look->caption) : name;
}

bool Themes::contains(const QString &name)
{
    return find(name) != nullptr;
}

// An unknown name returns false before anything is touched, so the current theme stays as it was.
bool Themes::apply(const QString &name)
{
    const Look *look = find(name);
    if (!look)
        return false;
    // Set once: another setStyle() repolishes every widget of the program.
    static QPointer<QStyle> style;
    // QApplication owns the style and deletes it when it is replaced or the application ends. The
    // QPointer then turns null, and the next call creates a new one instead of using a deleted
    // object.
    if (!style) {
        style = new ThemeStyle;
        QApplication::setStyle(style);
    }
    // Recorded before the signal goes out, because ThemedPanel reads Themes::current() in its slot
    // and would otherwise fetch the previous theme's colours.
    currentName() = QString::fromUtf16(look->name);
    QApplication::setPalette(paletteOf(*look));
    Q_EMIT notifier().applied(currentName());
    return true;
}

// The one object that emits applied(). The rest of the theme state sits in statics, so it serves
// only as something to connect to.
Themes &Themes::notifier()
{
    static Themes instance;
    return instance;
}

QString Themes::current()
{
    return currentName();
}

// Gives the colours of a theme without applying it; an unknown name gets the default look's.
QPalette Themes::palette(const QString &name)
{
    return paletteOf(lookOrDefault(name));
}

QPalette Themes::panelPalette(Panel panel, const QString &name)
{
    return panelPaletteOf(panel, lookOrDefault(name));
}

// Goes by the window colour alone. LondonLiquidSky counts as light for its 0xdde3ea window,
// although its bars are dark.
bool Themes::isDark(const QString &name)
{
    return darkColor(QColor(lookOrDefault(name).window));
}

// Taken from the default look, not the current one, so the colour stays the same under each theme.
QColor Themes::campaignDefaultTextColor()
{
    return QColor(Looks[DefaultLookIndex].barText);
}

QPalette Themes::campaignButtonPalette(const QColor &textColor)
{
    // Every state carries the same text colour, so the blink shows whether the button is
    // hovered, pressed or disabled.
    const Look &look = Looks[DefaultLookIndex];
    // Built on the default look like the default text colour, so the button doesn't change with
    // the theme.
    QPalette p = panelPaletteOf(Panel::Bar, look);
    p.setColor(QPalette::Button, QColor(look.barTop));
    // Disabled is included on purpose: panelPaletteOf() has just given that group a faded text
    // colour, which this replaces.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            p.setColor(group, role, textColor);
    }
    return p;
}

} // namespace Widgets
