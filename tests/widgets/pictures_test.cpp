#include "widgets/pictures.h"

#include <QImage>
#include <gtest/gtest.h>

using Widgets::Pictures;

namespace {

// Pixels a person sees: not (nearly) transparent.
int drawnPixels(const QImage &image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixelColor(x, y).alpha() > 128;
    return drawn;
}

} // namespace

// Every icon draws a picture at each size the program shows it, on every platform's toolkit: one
// that cannot read an icon's file still gives an icon that is not null, which draws nothing.
TEST(Pictures, EveryIconDrawsItsPictureAtTheSizesTheProgramShowsIt)
{
    const Pictures::Icon icons[] = {
        Pictures::Icon::CustomerSelection,
        Pictures::Icon::Search,
        Pictures::Icon::Campaign,
        Pictures::Icon::Basket,
        Pictures::Icon::Statement,
        Pictures::Icon::BankAccounts,
        Pictures::Icon::VirtualPos,
        Pictures::Icon::MyOrders,
        Pictures::Icon::Suggestions,
        Pictures::Icon::About,
        Pictures::Icon::Themes,
        Pictures::Icon::Exit,
        Pictures::Icon::Close,
    };
    // A legend's, the banner's close button's, the toolbar's, the reply alert's, and the
    // toolbar's at 200 %.
    const int sizes[] = {16, 22, 32, 48, 64};
    for (const Pictures::Icon icon : icons) {
        for (const int size : sizes) {
            SCOPED_TRACE(testing::Message() << "icon " << int(icon) << " at " << size << " px");
            const QImage picture = Pictures::icon(icon).pixmap(size, size).toImage();
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), QSize(size, size));
            // A glyph covers a good part of its square, far more than a stray edge would.
            EXPECT_GT(drawnPixels(picture), size * size / 10);
        }
    }
}

TEST(Pictures, TheHeaderPictureIsThere)
{
    const QPixmap header = Pictures::header();
    ASSERT_FALSE(header.isNull());
    EXPECT_EQ(header.size(), QSize(960, 240));
}
