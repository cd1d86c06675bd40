/*
 * Checks the filter strings against full literals, the extension lookups against a table of cases,
 * and the DPI setter and menu-bar colour by value. The tests share no objects: those that need a
 * CMangaSystem build their own, and the extension lookups are static. The leading filter label is
 * fetched from the message catalogue at run time, so the expected strings don't depend on its
 * wording.
 */
#include <gtest/gtest.h>

#include "platform/services_screen.h"
#include "platform/test_app.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"

using namespace tavu;

TEST(DialogFilters, OpenAndImageFiltersListTheirPairsInOrder) {
    CMangaSystem system;
    const std::string head = GetMessageText(101);
    EXPECT_EQ(system.GetOpenFilter(),
              head +
                  "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff;*.svk;*.svl;*.svlbin;*.svlmob;*.rvl;*.psd;*.hdr"
                  "|Sorvel (*.svk)|*.svk|Sorvel (*.svl+.svlbin)|*.svl;*.svlbin|PSD (*.psd)|*.psd|PNG (*.png)|*.png"
                  "|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TGA (*.tga)|*.tga|TIFF (*.tif)|*.tif;*.tiff"
                  "|RADIANCE (*.hdr)|*.hdr");
    const std::string image = system.GetImageOpenFilter();
    EXPECT_EQ(image, head +
                         "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp"
                         "|JPEG (*.jpg)|*.jpg;*.jpeg|TGA (*.tga)|*.tga|TIFF (*.tif)|*.tif;*.tiff");
    EXPECT_EQ(image.find("psd"), std::string::npos);
}

TEST(DialogFilters, ExtensionClasses) {
    struct Case {
        const char* ext;
        bool openable;
        bool savable;
    };
    // The rows from ".svlbin" on must fail both lookups: the second part of a two-file document,
    // upper case, an empty string, a missing dot and an unlisted format.
    const Case cases[] = {
        {".png", true, true},     {".jpeg", true, true},  {".tiff", true, true}, {".svk", true, true},
        {".svl", true, true},     {".psd", true, true},   {".hdr", true, false}, {".rvl", true, false},
        {".svlmob", true, false}, {".svlbin", false, false}, {".PNG", false, false}, {"", false, false},
        {"png", false, false},    {".gif", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CMangaSystem::IsOpenableExtension(c.ext), c.openable) << c.ext;
        EXPECT_EQ(CMangaSystem::IsSavableExtension(c.ext), c.savable) << c.ext;
    }
}

TEST(DialogFilters, ClipboardDpiAndMenuBarColour) {
    CMangaSystem system;
    system.SetDpi(350);
    EXPECT_EQ(system.copyDpi, 350);
    // Zero is not kept as a resolution: copyDpi becomes 600 instead of staying at the 350 set
    // before.
    system.SetDpi(0);
    EXPECT_EQ(system.copyDpi, 600);
    platform::EnsureTestApp();
    const uint32_t bgr = platform::GetSysColor(platform::COLOR_MENUBAR);
    const uint32_t argb = GetMenuBarColor();
    EXPECT_EQ(argb >> 24, 0xFFu);
    // Red and blue are compared crosswise because the two values order their bytes in opposite
    // ways.
    EXPECT_EQ((argb >> 16) & 0xFF, bgr & 0xFF);
    EXPECT_EQ(argb & 0xFF, (bgr >> 16) & 0xFF);
}
