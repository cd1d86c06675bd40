/*
 * Converts a palette set to and from XML. Both directions go through a TiXmlDocument held in
 * memory, one "Color" element per entry, so the order of the elements is the order of the set.
 * Reading accepts channels through ParseColorChannel, which clamps them.
 */
#include "panels/brushes/palette_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <exception>

#include "support/file_services.h"
#include "support/number_text.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace tavu {

bool ParseColorChannel(const std::string& text, uint8_t* out) {
    int32_t value = 0;
    try {
        // Parsed as a wider integer first, so 300 becomes 255 and -5 becomes 0 instead of wrapping
        // in eight bits.
        value = StringToInt(text);
    } catch (const std::exception&) {
        return false;
    }
    *out = uint8_t(std::clamp(value, 0, 255));
    return true;
}

bool ReadPaletteFile(const std::string& path, CPaletteSet* set, bool* damaged, TXmlRefusal* refusal) {
    if (damaged) *damaged = false;
    if (refusal) *refusal = TXmlRefusal();
    if (!PathExists(path)) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(&document, path, kPaletteXmlLimits, refusal)) {
        if (damaged) *damaged = true;
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("Palette");
    if (!root) {
        if (damaged) *damaged = true;
        return true;
    }
    // Cleared only once the root is found, so each earlier return leaves the caller's colours in
    // place.
    set->clear();
    for (const TiXmlElement* e = root->FirstChildElement("Color"); e; e = e->NextSiblingElement("Color")) {
        uint8_t r = 0, g = 0, b = 0;
        if (!ParseColorChannel(GetXmlAttribute(e, "r"), &r) || !ParseColorChannel(GetXmlAttribute(e, "g"), &g) ||
            !ParseColorChannel(GetXmlAttribute(e, "b"), &b))
            continue;
        CMangaPalette entry;
        // Alpha is not in the file and is set here: 255, 128, 0 gives 0xFFFF8000.
        entry.color = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
        entry.name = GetXmlAttributeSjis(e, "name");
        set->push_back(entry);
    }
    return true;
}

bool WritePaletteFile(const std::string& path, const CPaletteSet& set) {
    TiXmlDocument document;
    // LinkEndChild hands the node to its parent, which deletes it, so nothing here is freed by
    // hand.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("Palette");
    document.LinkEndChild(root);
    for (const CMangaPalette& entry : set) {
        TiXmlElement* e = new TiXmlElement("Color");
        e->SetAttribute("r", int((entry.color >> 16) & 0xFF));
        e->SetAttribute("g", int((entry.color >> 8) & 0xFF));
        e->SetAttribute("b", int(entry.color & 0xFF));
        SetXmlAttributeUtf8(e, "name", entry.name.c_str());
        root->LinkEndChild(e);
    }
    return SaveXmlDocument(document, path);
}

}  // namespace tavu
