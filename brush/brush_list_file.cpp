#include "brush/brush_list_file.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "brush/brush_script.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace tavu {

namespace {

// A number within [lo, hi]; anything not a number becomes fallback.
double Within(double v, double lo, double hi, double fallback) {
    if (std::isnan(v)) return fallback;
    return std::clamp(v, lo, hi);
}

// Every value inside its range, whatever the file held or failed to hold: the fields that did not
// read keep defaults that need not fit the brush's type (a round brush is at least 20 pixels).
void ClampToRanges(CBrushInfo& b) {
    const double size = Within(b.R, b.MinSize(), 500.0, b.MinSize());
    b.size = size;
    b.R = size;
    b.minR = Within(b.minR, b.MinMinR(), 1.0, b.MinMinR());
    b.control = Within(b.control, 0.0, 100.0, 1.0);
    b.alpha = Within(b.alpha, 0.0, 1.0, 1.0);
    b.options.ClampValues();
}

// Script brushes of one set whose scripts may break their limits before the rest of the set is
// read without asking its scripts (they are asked again when such a brush is picked), so that a
// set naming hostile scripts cannot hold up the start for long.
constexpr int32_t kMostStoppedScripts = 2;

// The type setter that a name in the file stands for.
void ApplyTypeName(CBrushInfo& b, const std::string& name) {
    switch (BrushTypeFromName(name)) {
    case CBrushInfo::kAirbrush:
        b.SetTypeAirbrush();
        break;
    case CBrushInfo::kWatercolor:
        b.SetTypeWatercolor();
        break;
    case CBrushInfo::kEdge:
        b.SetTypeEdge();
        break;
    case CBrushInfo::kErase:
        b.SetTypeErase();
        break;
    case CBrushInfo::kBlur:
        b.SetTypeBlur();
        break;
    case CBrushInfo::kRound:
        b.SetTypeRound();
        break;
    case CBrushInfo::kBitmap:
        b.SetTypeBitmap();
        break;
    case CBrushInfo::kProgram:
        b.SetTypeProgram();
        break;
    default:
        break;
    }
}

}  // namespace

const char* BrushTypeName(int8_t type) {
    switch (type) {
    case CBrushInfo::kErase:
        return "erase";
    case CBrushInfo::kOldWatercolor:
    case CBrushInfo::kWatercolor:
        return "wc";
    case CBrushInfo::kOldAirbrush:
    case CBrushInfo::kAirbrush:
        return "air";
    case CBrushInfo::kEdge:
        return "edge";
    case CBrushInfo::kBlur:
        return "blur";
    case CBrushInfo::kRound:
        return "round";
    case CBrushInfo::kProgram:
        return "program";
    case CBrushInfo::kBitmap:
        return "bitmap";
    default:
        return "pen";
    }
}

int8_t BrushTypeFromName(const std::string& name) {
    if (name == "air") return CBrushInfo::kAirbrush;
    if (name == "wc") return CBrushInfo::kWatercolor;
    if (name == "edge") return CBrushInfo::kEdge;
    if (name == "erase") return CBrushInfo::kErase;
    if (name == "blur") return CBrushInfo::kBlur;
    if (name == "round") return CBrushInfo::kRound;
    if (name == "bitmap") return CBrushInfo::kBitmap;
    if (name == "program") return CBrushInfo::kProgram;
    return CBrushInfo::kPen;
}

bool WriteBrushListXml(const std::string& path, const std::vector<CBrushInfo>& brushes) {
    TiXmlDocument document;
    BuildBrushListDocument(brushes, &document);
    return SaveXmlDocument(document, path);
}

void BuildBrushListDocument(const std::vector<CBrushInfo>& brushes, TiXmlDocument* out) {
    TiXmlDocument& document = *out;
    document.Clear();
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    auto root = std::make_unique<TiXmlElement>("Brushes");
    for (const CBrushInfo& b : brushes) {
        auto e = std::make_unique<TiXmlElement>("Brush");
        e->SetAttribute("type", BrushTypeName(b.type));
        SetXmlAttributeUtf8(e.get(), "name", b.name.c_str());
        e->SetAttribute("R", RealToString(b.R));
        e->SetAttribute("minR", RealToString(b.minR));
        e->SetAttribute("control", RealToString(b.control));
        e->SetAttribute("alpha", RealToString(b.alpha));
        e->SetAttribute("pressWidth", BoolToString(b.pressWidth));
        e->SetAttribute("pressTrans", BoolToString(b.pressTrans));
        if (b.type == CBrushInfo::kProgram) SetXmlAttributeUtf8(e.get(), "file", b.programFile.c_str());
        if (b.type == CBrushInfo::kBitmap) SetXmlAttributeUtf8(e.get(), "file", b.bitmapFile.c_str());
        if (b.HasSoftEdge()) e->SetAttribute("softEdge", BoolToString(b.softEdge));
        const int32_t count = std::clamp(b.options.count, 0, CBrushProperty::kSlots);
        for (int32_t j = 0; j < count; ++j)
            e->SetAttribute("option" + IntToString(j), IntToString(b.options.values[j]));
        root->LinkEndChild(e.release());
    }
    document.LinkEndChild(root.release());
}

bool ReadBrushListXml(const std::string& path, std::vector<CBrushInfo>& brushes, TXmlRefusal* refusal) {
    if (refusal) *refusal = TXmlRefusal();
    if (!PathExists(path)) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(&document, path, kBrushListXmlLimits, refusal)) return false;
    return ReadBrushListDocument(document, brushes);
}

bool ReadBrushListDocument(const TiXmlDocument& document, std::vector<CBrushInfo>& brushes) {
    const TiXmlElement* root = document.FirstChildElement("Brushes");
    if (!root) return false;
    std::vector<CBrushInfo>().swap(brushes);
    bool result = false;
    int32_t stoppedScripts = 0;
    for (const TiXmlElement* e = root->FirstChildElement("Brush"); e; e = e->NextSiblingElement("Brush")) {
        CBrushInfo b;
        b.name = GetXmlAttributeSjis(e, "name");
        const std::string type = GetXmlAttribute(e, "type");
        ApplyTypeName(b, type);
        if (b.type == CBrushInfo::kBitmap) b.bitmapFile = GetXmlAttributeSjis(e, "file");
        if (b.type == CBrushInfo::kProgram) {
            b.programFile = GetXmlAttributeSjis(e, "file");
            // The script names its options and their ranges; the values come from the file below.
            if (stoppedScripts < kMostStoppedScripts && !EvaluateScriptParams(&b, false)) ++stoppedScripts;
        }
        b.pressWidth = StringToBool(GetXmlAttribute(e, "pressWidth"));
        b.pressTrans = StringToBool(GetXmlAttribute(e, "pressTrans"));
        // Each field keeps what it read until a conversion fails; the failing one and those after it
        // keep their defaults and the brush does not count as read.
        try {
            const double size = Within(StringToReal(GetXmlAttribute(e, "R")), b.MinSize(), 500.0, b.size);
            b.R = size;
            b.minR = Within(StringToReal(GetXmlAttribute(e, "minR")), b.MinMinR(), 1.0, b.minR);
            b.control = Within(StringToReal(GetXmlAttribute(e, "control")), 0.0, 100.0, b.control);
            b.alpha = Within(StringToReal(GetXmlAttribute(e, "alpha")), 0.0, 1.0, b.alpha);
            if (b.HasSoftEdge()) {
                b.softEdge = StringToBoolDefault(GetXmlAttribute(e, "softEdge"), b.type != CBrushInfo::kErase);
            }
            for (int32_t j = 0; j < CBrushProperty::kSlots; ++j) {
                const std::string text = GetXmlAttribute(e, ("option" + IntToString(j)).c_str());
                if (!text.empty()) b.options.values[j] = StringToInt(text);
            }
            result = true;
        } catch (const std::exception&) {
        }
        ClampToRanges(b);
        brushes.push_back(b);
    }
    return result;
}

}  // namespace tavu
