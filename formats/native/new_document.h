// New documents that do not come from a native file: a canvas of a chosen size with its first layer,
// an optional background rectangle and an optional comic page guide.
#pragma once

#include <cstdint>

namespace tavu {

class CMangaEngine;

// Comic page presets 0 to 3 (submission and doujinshi sizes, single pages and spreads); any other
// value adds no page.
constexpr int32_t kComicPresetCount = 4;

// Fills the (window's own, new) document: a width x height canvas at dpi with one layer of kind (0 1
// bit, 1 8 bits, 2 32 bits, 3 vector; others 1 bit); with background a vector layer named
// "Background" holding a canvas-sized rectangle of the colour; with a preset a comic page object on
// that vector layer. The vector layer then lies at the bottom and the first layer is active.
bool NewDocumentWithSettings(CMangaEngine* document, int32_t width, int32_t height, int32_t dpi, int32_t kind,
                             bool background, uint32_t colour, int32_t preset);

}  // namespace tavu
