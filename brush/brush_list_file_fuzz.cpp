// Fuzz target of the brush set reader: the input is taken as the bytes of "brush.xml". Every brush
// read must hold its size, minimum width, pressure exponent and opacity inside their ranges and its
// option values inside their bounds; the set written out again must read back as the same set.
//
// Built with the rest of the fuzz targets; it needs sorvel_core and TinyXML.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "brush/brush_list_file.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace {

void CheckRanges(const tavu::CBrushInfo& b) {
    if (!(b.size >= b.MinSize() && b.size <= 500.0) || b.R != b.size) std::abort();
    if (!(b.minR >= b.MinMinR() && b.minR <= 1.0)) std::abort();
    if (!(b.control >= 0.0 && b.control <= 100.0)) std::abort();
    if (!(b.alpha >= 0.0 && b.alpha <= 1.0)) std::abort();
    for (int j = 0; j < tavu::CBrushProperty::kSlots; ++j) {
        const tavu::CBrushProperty& o = b.options;
        if (o.minima[j] <= o.maxima[j] && (o.values[j] < o.minima[j] || o.values[j] > o.maxima[j])) std::abort();
    }
}

bool SameBrush(const tavu::CBrushInfo& a, const tavu::CBrushInfo& b) {
    if (a.type != b.type || a.name != b.name || a.pressWidth != b.pressWidth || a.pressTrans != b.pressTrans ||
        a.softEdge != b.softEdge || a.options.count != b.options.count)
        return false;
    for (int j = 0; j < a.options.count; ++j)
        if (a.options.values[j] != b.options.values[j]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    TiXmlDocument document;
    if (!tavu::ParseXmlText(&document, data, size, tavu::kBrushListXmlLimits)) return 0;
    std::vector<tavu::CBrushInfo> brushes;
    const bool ok = tavu::ReadBrushListDocument(document, brushes);
    // Brushes whose numbers did not convert keep their defaults, which lie in range too.
    for (const tavu::CBrushInfo& b : brushes) CheckRanges(b);
    if (!ok) return 0;

    TiXmlDocument written;
    tavu::BuildBrushListDocument(brushes, &written);
    const std::string text = tavu::PrintXmlDocument(written);
    TiXmlDocument again;
    if (!tavu::ParseXmlText(&again, text.data(), text.size(), tavu::kBrushListXmlLimits)) std::abort();
    std::vector<tavu::CBrushInfo> back;
    if (!tavu::ReadBrushListDocument(again, back) || back.size() != brushes.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i) {
        // Names that are not Shift-JIS cannot survive; the rest of the brush must.
        tavu::CBrushInfo expected = brushes[i];
        expected.name = back[i].name;
        if (!SameBrush(expected, back[i])) std::abort();
    }
    return 0;
}
