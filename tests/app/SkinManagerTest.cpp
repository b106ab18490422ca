/*
 * Checks the skin's pictures by reading their pixels. The application icon bundle must hold one
 * icon per listed size, in that order, each square with alpha. Each listed small image must be 16
 * by 16, partly transparent and have at least 8 dark pixels. Its pixel data must also differ from
 * every image listed before it.
 */
#include "app/base/SkinManager.h"

#include <iterator>

#include <gtest/gtest.h>
#include <wx/icon.h>

namespace
{
// The window manager, the task switcher and the menu each pick the size they draw at.
TEST(SkinManagerTest, ProgramIconAtEverySize)
{
    const CSkinManager skin;
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    // The count is asserted first so the loop's index never runs past the bundle.
    ASSERT_EQ(std::size(sizes), skin.ApplicationIcons.GetIconCount());
    for (size_t i = 0; i < std::size(sizes); ++i)
    {
        const wxIcon icon = skin.ApplicationIcons.GetIconByIndex(i);
        ASSERT_TRUE(icon.IsOk()) << sizes[i];
        EXPECT_EQ(sizes[i], icon.GetWidth()) << sizes[i];
        EXPECT_EQ(sizes[i], icon.GetHeight()) << sizes[i];
        EXPECT_TRUE(icon.ConvertToImage().HasAlpha()) << sizes[i];
    }
}

// Every picture is its own, 16 x 16, on a transparent ground, and has dark enough parts to read on white.
TEST(SkinManagerTest, TwentyDistinctImagesLegibleOnWhite)
{
    const CSkinManager skin;
    const struct
    {
        const char* name;
        // A reference, so each entry reads the skin's own image, which lives as long as the loop.
        const wxImage& image;
    } images[] = {
        {"WidgetCollapse", skin.WidgetCollapse},
        {"WidgetExpand", skin.WidgetExpand},
        {"TabHostAdded", skin.TabHostAdded},
        {"TabStatusPage", skin.TabStatusPage},
        {"TabHostConnecting", skin.TabHostConnecting},
        {"TabHostConnected", skin.TabHostConnected},
        {"TabHostConnectionFailure", skin.TabHostConnectionFailure},
        {"TabHostAuthenticationFailure", skin.TabHostAuthenticationFailure},
        {"TabHostDisconnected", skin.TabHostDisconnected},
        {"ButtonAddProject", skin.ButtonAddProject},
        {"ButtonViewDetails", skin.ButtonViewDetails},
        {"NewsCounterNotices", skin.NewsCounterNotices},
        {"NewsCounterNews", skin.NewsCounterNews},
        {"ButtonUpdate", skin.ButtonUpdate},
        {"ButtonSuspend", skin.ButtonSuspend},
        {"ButtonResume", skin.ButtonResume},
        {"ButtonAbort", skin.ButtonAbort},
        {"ButtonShowGraphics", skin.ButtonShowGraphics},
        {"ButtonShowWebGraphics", skin.ButtonShowWebGraphics},
        {"ButtonShowVMConsole", skin.ButtonShowVMConsole},
        {"ButtonMoreActions", skin.ButtonMoreActions},
    };
    for (size_t i = 0; i < std::size(images); ++i)
    {
        const wxImage& image = images[i].image;
        ASSERT_TRUE(image.IsOk()) << images[i].name;
        EXPECT_EQ(wxSize(16, 16), image.GetSize()) << images[i].name;
        EXPECT_TRUE(image.HasMask()) << images[i].name;
        int transparent = 0;
        int dark = 0;
        for (int y = 0; y < 16; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                if (image.IsTransparent(x, y))
                    ++transparent;
                else if (image.GetRed(x, y) * 3 + image.GetGreen(x, y) * 6 + image.GetBlue(x, y) < 1500)
                    ++dark;
            }
        }
        EXPECT_GT(transparent, 0) << images[i].name;
        EXPECT_GE(dark, 8) << images[i].name;
        // Compares only with earlier entries, so each pair is checked once and a repeat is
        // reported under the later name.
        for (size_t j = 0; j < i; ++j)
        {
            // Compares the RGB bytes, three per pixel, of a 16 by 16 image.
            const bool same = std::equal(image.GetData(), image.GetData() + 16 * 16 * 3, images[j].image.GetData());
            EXPECT_FALSE(same) << images[i].name << " repeats " << images[j].name;
        }
    }
}
} // namespace
