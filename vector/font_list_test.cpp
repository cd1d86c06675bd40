// The installed-font list: each name once, with the record of its first report, Japanese-capable
// faces first and with character set 128, each with its vertical face ("@" + its name); raster faces
// never listed; look-ups by exact name.
#include "vector/font_list.h"

#include <gtest/gtest.h>

#include "platform/test_app.h"

namespace tavu {
namespace {

platform::TEnumLogFontEx Record(const std::string& face, const std::string& full, int charSet) {
    platform::TEnumLogFontEx r;
    r.elfLogFont.faceName = face;
    r.elfLogFont.charSet = charSet;
    r.elfFullName = full;
    return r;
}

TEST(FontList, CallbackKeepsTheFirstReportOfEachFace) {
    CFontList list;
    const platform::TTextMetric metrics;
    const auto jp = Record("Gothic", "Gothic Regular", 128);
    EXPECT_EQ(EnumFontCallback(&jp, &metrics, platform::TRUETYPE_FONTTYPE, &list), 1);
    const auto latin = Record("Gothic", "Gothic Regular", 0);  // the same face again under set 0
    EXPECT_EQ(CFontList::EnumFontProc(&latin, &metrics, platform::TRUETYPE_FONTTYPE, &list), 1);
    const auto raster = Record("Fixedsys", "Fixedsys", 0);
    EXPECT_EQ(EnumFontCallback(&raster, &metrics, platform::RASTER_FONTTYPE, &list), 1);
    const auto device = Record("Courier", "Courier Device", 0);
    EnumFontCallback(&device, &metrics, platform::DEVICE_FONTTYPE, &list);
    EnumFontCallback(&device, &metrics, platform::TRUETYPE_FONTTYPE | platform::DEVICE_FONTTYPE, &list);

    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFaceName(0), "Gothic Regular");  // TrueType faces by their full name
    EXPECT_EQ(list.GetFaceName(1), "Courier");         // device faces by their face name
    EXPECT_EQ(list.GetCharSet("Gothic Regular"), 128);
    EXPECT_EQ(list.GetCharSet("Courier"), 0);
    EXPECT_EQ(list.GetCharSet("Fixedsys"), 0);
    int32_t index = 5;
    EXPECT_FALSE(list.FindFace("gothic regular", index));  // names compare byte for byte
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(list.FindFace("Courier", index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.GetFaceName(-1), "");
    EXPECT_EQ(list.GetName(2), "");
    EXPECT_FALSE(list.AddFace("Courier", device));
}

TEST(FontList, InstalledJapaneseFacesComeFirstWithTheirCharacterSet) {
    platform::EnsureTestApp();
    CFontList list;
    list.Enumerate(nullptr, true);
    int32_t gothic = -1;
    ASSERT_TRUE(list.FindFace("IPAGothic", gothic));  // installed with the program's packages
    EXPECT_EQ(list.GetCharSet("IPAGothic"), 128);
    // The Japanese faces form the head of the list; the others follow under set 0.
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        if (list.GetCharSet(list.GetFaceName(i)) != 128) {
            for (int32_t j = i; j < list.GetCount(); ++j)
                EXPECT_EQ(list.GetCharSet(list.GetFaceName(j)), 0) << j;
            break;
        }
    }
    EXPECT_EQ(list.count, int32_t(list.names.size()));

    // Without the Shift-JIS pass the same faces come under set 0, and nothing is listed twice.
    list.Enumerate(nullptr, false);
    EXPECT_EQ(list.GetCharSet("IPAGothic"), 0);
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        int32_t first = -1;
        ASSERT_TRUE(list.FindFace(list.GetFaceName(i), first));
        EXPECT_EQ(first, i);
    }
}

TEST(FontList, EveryJapaneseFaceHasAVerticalFaceAndNoOtherDoes) {
    platform::EnsureTestApp();
    CFontList list;
    list.Enumerate(nullptr, true);
    int32_t japanese = 0, latin = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const std::string name = list.GetFaceName(i);
        if (name[0] == '@') {
            // Listed with the character set of its face, right after it.
            ASSERT_GT(i, 0);
            EXPECT_EQ(list.GetFaceName(i - 1), name.substr(1));
            EXPECT_EQ(list.GetCharSet(name), list.GetCharSet(name.substr(1))) << name;
            continue;
        }
        int32_t vertical = -1;
        const bool hasVertical = list.FindFace("@" + name, vertical);
        if (list.GetCharSet(name) == 128) {
            ++japanese;
            EXPECT_TRUE(hasVertical) << name;
        } else {
            ++latin;
            EXPECT_FALSE(hasVertical) << name;
        }
    }
    EXPECT_GE(japanese, 4);  // the IPA gothics and minchos
    EXPECT_GT(latin, 0);
    int32_t index = -1;
    EXPECT_TRUE(list.FindFace("@IPAMincho", index));
    EXPECT_FALSE(list.FindFace("@DejaVu Sans", index));
}

}  // namespace
}  // namespace tavu
