// The parts of a PSD file that every reader walks the same way: the header with its checks, the
// colour mode data (an indexed file's palette), the image resources, the length of the layer and
// mask section, and the merged image at the end of the file.
#pragma once

#include <cstdint>
#include <functional>

#include "formats/images/psd_layout.h"
#include "image/progress.h"

namespace tavu {

class CPsdInput;

// Reads and checks the header, keeps an indexed file's palette (768 bytes, zeros where the file
// gives fewer) and passes every image resource to the handler. The input is left at the layer and
// mask section.
EPsdError ReadPsdStart(CPsdInput* in, TPsdHeader* header, uint8_t* palette, const TPsdResourceHandler& handler);

// Reads the length of the layer and mask section at the input's position; *end is where the
// section ends. False when it reaches past the file.
bool ReadLayerSectionLength(CPsdInput* in, uint32_t* length, int64_t* end);

// The fewest bytes PackBits data of `bytes` output bytes can take: two for every 128 bytes.
inline int64_t PackBitsMinimumInput(int64_t bytes) { return (bytes + 127) / 128 * 2; }

// Every other reader of PSD files takes the colours of a merged image with transparency as matted
// on white, the way the format's own writer leaves them: where a pixel is partly transparent its
// colour is written as if drawn over white, and reading takes the white off again. Opaque pixels
// are their own colour either way. MatteOnWhite rounds to the nearest level; UnmatteFromWhite
// rounds too and holds the result to 0 .. 255; a fully transparent pixel has no colour to give
// back (0).
inline uint8_t MatteOnWhite(uint8_t colour, uint8_t alpha) {
    return uint8_t((uint32_t(colour) * alpha + 255u * (255u - alpha) + 127u) / 255u);
}
inline uint8_t UnmatteFromWhite(uint8_t colour, uint8_t alpha) {
    if (alpha == 0) return 0;
    const int32_t ink = int32_t(colour) - (255 - alpha);
    if (ink <= 0) return 0;
    const int32_t v = (ink * 255 + alpha / 2) / alpha;
    return uint8_t(v > 255 ? 255 : v);
}
// The same for a 0xAARRGGBB pixel, alpha kept.
uint32_t MattePixelOnWhite(uint32_t pixel);
uint32_t UnmattePixelFromWhite(uint32_t pixel);

// Reads the merged image at the input's position: each row of each plane (plane 0 first, rows top
// to bottom, PsdPlaneRowBytes bytes) is handed to store. Raw and PackBits data; any other
// compression is refused, and data that ends early or does not decode exactly is damage. The
// header must have passed CheckPsdHeader.
using TPsdRowStore = std::function<void(int32_t plane, int32_t y, const uint8_t* row)>;
EPsdError ReadPsdMergedImage(CPsdInput* in, const TPsdHeader& header, const TPsdRowStore& store,
                             TProgressCallback progress);

// The merged image at the input's position with its planes read side by side: store gets row y of
// every plane at once (row y of plane c at planes[c]), rows top to bottom. Each plane is read from
// where the table of PackBits row lengths puts it (raw planes lie one after another), and the rows
// are handed over only as ReadPsdMergedImage would give them: where a plane's packets do not end
// exactly where the next plane begins, or the data are damaged, or the image has one plane or
// another compression, the answer is false and the caller reads the image plane by plane from the
// same position instead (the rows already handed over are then to be thrown away).
using TPsdPlanesStore = std::function<void(int32_t y, const uint8_t* const* planes)>;
bool ReadPsdMergedRows(CPsdInput* in, const TPsdHeader& header, const TPsdPlanesStore& store,
                       TProgressCallback progress);

// Whether the merged image could be there at all: its data needs at least this many bytes, so a
// tiny file cannot make a reader allocate a huge image. Called before allocating.
bool MergedImageFits(const CPsdInput& in, const TPsdHeader& header);

}  // namespace tavu
