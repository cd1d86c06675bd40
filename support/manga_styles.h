// The canvas sizes the new-image dialog remembers ("styles"): each keeps the width and height in the
// units they were typed in, the two units and the resolution. The list is ordered by recency, holds at
// most 32 entries once anything is added, and lives in "style.xml" in the settings folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/xml_shape.h"

namespace tavu {

struct TMangaStyle {
    double width = 512.0;
    double height = 512.0;
    // 0 pixel, 1 cm, 2 inch: the item indices of the dialog's unit boxes.
    int32_t widthUnit = 0;
    int32_t heightUnit = 0;
    int32_t dpi = 600;
};

class CMangaStyles {
public:
    static constexpr int32_t kMaxStyles = 32;

    // Most recent first.
    std::vector<TMangaStyle> styles;

    int32_t Count() const { return int32_t(styles.size()); }
    const TMangaStyle& Get(int32_t index) const { return styles[size_t(index)]; }

    // Puts s first. An equal entry already present leaves its place (false); otherwise the list
    // grows by one, up to 32 entries, dropping the least recent one when full (true).
    bool AddStyle(const TMangaStyle& s);
    // An index outside the list changes nothing.
    void RemoveStyle(int32_t index);
    // Equal units and resolution, and sizes within 0.01 of each other in those units.
    static bool IsSameStyle(const TMangaStyle& a, const TMangaStyle& b);
};

// Appends the styles of the file, in file order, as they stand (neither the length limit nor
// duplicates are checked). An entry that lacks an attribute, or whose width, height or dpi is not
// wholly a number (or not a usable one: sizes must be finite, the resolution at least 1), is passed
// over. 0 when the file was read (even with entries passed over); -1, adding nothing, when it cannot
// be read or parsed or has no "Styles" element; a file refused for its shape (support/xml_shape.h)
// gives the limit it broke in *refusal (when given).
int LoadCanvasPresets(CMangaStyles* styles, const std::string& path, TXmlRefusal* refusal = nullptr);
// Replaces the file with the whole list; the previous file stays when the write fails. 0 on success,
// -1 on failure.
int SaveCanvasPresets(const CMangaStyles& styles, const std::string& path);

// "style.xml" holds the list: the dialog keeps 32 entries, but a longer list read from a file of
// other hands stays as long and is written back so.
inline constexpr TXmlList kStyleXmlLists[] = {{"Styles", kXmlListByHand}};
inline constexpr TXmlLimits kStyleXmlLimits{kXmlFewChildren, kStyleXmlLists};

// The line of the style list: "2000 pixel * 2000 pixel / 600 dpi", "25.80 cm * 36.40 cm / 600 dpi".
std::string FormatStyleLine(const TMangaStyle& s);

}  // namespace tavu
