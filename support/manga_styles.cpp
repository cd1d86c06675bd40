/*
 * Keeps a recency list of canvas sizes and converts it to and from XML and display text. Loading
 * passes each "Style" element through ReadStyle and appends the usable ones; saving writes the
 * vector in its present order, so recency survives only as element order. AddStyle does the
 * reordering in memory, and nothing reaches the disk until SaveCanvasPresets is called.
 */
#include "support/manga_styles.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <exception>

#include "support/number_text.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace tavu {

namespace {

// Code 0 and any code other than 1 or 2 become "pixel", so a saved unit is one of the three words
// UnitCode can read back.
const char* UnitWord(int32_t unit) {
    return unit == 1 ? "cm" : unit == 2 ? "inch" : "pixel";
}

// An unknown word is not an error: it reads as pixels, and the entry is kept.
int32_t UnitCode(const char* word) {
    const std::string w = word;
    return w == "cm" ? 1 : w == "inch" ? 2 : 0;
}

// One "Style" element; false when an attribute is missing or a number is not usable.
bool ReadStyle(const TiXmlElement* e, TMangaStyle* out) {
    const char* names[] = {"width", "height", "widthUnit", "heightUnit", "dpi"};
    for (const char* name : names)
        if (!e->Attribute(name)) return false;
    try {
        const std::string w = e->Attribute("width"), h = e->Attribute("height"), d = e->Attribute("dpi");
        // A missing attribute rejects the entry, but one present and empty takes the default:
        // width="" gives 512.
        out->width = w.empty() ? 512.0 : StringToReal(w);
        out->height = h.empty() ? 512.0 : StringToReal(h);
        out->dpi = d.empty() ? 600 : StringToInt(d);
    } catch (const std::exception&) {
        return false;
    }
    out->widthUnit = UnitCode(e->Attribute("widthUnit"));
    out->heightUnit = UnitCode(e->Attribute("heightUnit"));
    // Zero and negative sizes pass here; only infinities, NaN and a resolution below 1 are
    // refused.
    return std::isfinite(out->width) && std::isfinite(out->height) && out->dpi >= 1;
}

std::string SizePart(double value, int32_t unit) {
    char text[64];
    // Pixels are cut toward zero, so 99.9 shows as "99 pixel"; -0.5 truncates to -0.0, and adding
    // 0.0 makes that print as "0".
    if (unit == 0) {
        // Far outside any canvas; the text only has to stay finite.
        const double v = std::trunc(std::fmax(-1e15, std::fmin(1e15, value))) + 0.0;
        std::snprintf(text, sizeof text, "%.0f pixel", v);
    } else if (unit == 1 || unit == 2) {
        std::snprintf(text, sizeof text, "%.2f %s", std::fmax(-1e15, std::fmin(1e15, value)), UnitWord(unit));
    } else {
        text[0] = 0;
    }
    return text;
}

}  // namespace

bool CMangaStyles::IsSameStyle(const TMangaStyle& a, const TMangaStyle& b) {
    return std::fabs(a.width - b.width) < 0.01 && std::fabs(a.height - b.height) < 0.01 &&
           a.widthUnit == b.widthUnit && a.heightUnit == b.heightUnit && a.dpi == b.dpi;
}

bool CMangaStyles::AddStyle(const TMangaStyle& s) {
    size_t found = styles.size();
    for (size_t i = 0; i < styles.size(); ++i) {
        if (IsSameStyle(styles[i], s)) {
            found = i;
            break;
        }
    }
    const bool added = found == styles.size();
    if (added) {
        // A list read longer than the limit keeps its length; only a shorter one grows.
        if (styles.size() < size_t(kMaxStyles)) styles.emplace_back();
        // The last slot is either the new empty one or, in a full list, the oldest entry, which
        // the shift overwrites.
        found = styles.size() - 1;
    }
    // Walks down from the found slot so each entry is copied before being overwritten: with A B C
    // D and a match at C, the result is s A B D.
    for (size_t i = found; i > 0; --i) styles[i] = styles[i - 1];
    styles[0] = s;
    return added;
}

void CMangaStyles::RemoveStyle(int32_t index) {
    if (index < 0 || index >= Count()) return;
    styles.erase(styles.begin() + index);
}

int LoadCanvasPresets(CMangaStyles* styles, const std::string& path, TXmlRefusal* refusal) {
    TiXmlDocument doc;
    if (!LoadXmlFile(&doc, path, kStyleXmlLimits, refusal)) return -1;
    const TiXmlElement* root = doc.FirstChildElement("Styles");
    if (!root) return -1;
    for (const TiXmlElement* e = root->FirstChildElement("Style"); e; e = e->NextSiblingElement("Style")) {
        TMangaStyle s;
        // A rejected element may have filled s partly, so s is fresh for each element and appended
        // only on success.
        if (ReadStyle(e, &s)) styles->styles.push_back(s);
    }
    return 0;
}

int SaveCanvasPresets(const CMangaStyles& styles, const std::string& path) {
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = doc.InsertEndChild(TiXmlElement("Styles"))->ToElement();
    for (const TMangaStyle& s : styles.styles) {
        TiXmlElement e("Style");
        e.SetAttribute("width", RealToString(s.width).c_str());
        e.SetAttribute("height", RealToString(s.height).c_str());
        e.SetAttribute("widthUnit", UnitWord(s.widthUnit));
        e.SetAttribute("heightUnit", UnitWord(s.heightUnit));
        e.SetAttribute("dpi", IntToString(s.dpi).c_str());
        root->InsertEndChild(e);
    }
    return SaveXmlDocument(doc, path) ? 0 : -1;
}

std::string FormatStyleLine(const TMangaStyle& s) {
    return SizePart(s.width, s.widthUnit) + " * " + SizePart(s.height, s.heightUnit) + " / " +
           IntToString(s.dpi) + " dpi";
}

}  // namespace tavu
