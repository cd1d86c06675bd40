// Writing a document as a PSD file: one RGB layer with transparency per document layer (8-bit and
// 1-bit layers as their colour with the ink as transparency, vector layers rendered), or a flat
// colour, greyscale or bitmap image for a document of one plain layer; the resolution, the active
// layer and a thumbnail as image resources; and the merged image of all layers.
#pragma once

#include <cstdint>
#include <string>

#include "formats/images/psd_layout.h"
#include "image/image_tile.h"
#include "image/progress.h"

namespace tavu {

class CFileSeek;
class CImage32;
class CMangaEngine;
class CStringMerge;

// Options handed to the PSD writer.
struct TPsdSaveOptions {
    // 1: channels and the merged image in PackBits, 0: raw.
    uint8_t packBits = 1;
    // Each 1-bit and 8-bit layer's colour replaced by black or white.
    uint8_t forceBlackOrWhite = 0;
    // 8-bit layers with a halftone screen written from their ink instead of their screened bits.
    uint8_t ignoreHalftone = 0;
};

// Encodes the thumbnail into a new C-heap block that the writer frees; false when it could not.
using TPsdThumbnailEncoder = bool (*)(const CImage32& image, uint8_t** block, int32_t* size);

// Writes the document into a temporary file beside path and puts it in path's place only when every
// write succeeded, so a failed save leaves the former file whole. False, with the reason in *error
// when given, for a canvas above 30000 pixels on a side (nothing is written), layers that take more
// than the 4 GB a PSD file keeps them in (kLayersTooLarge), a file that cannot be created, or a
// failed write. Shows no message; progress is reported but cannot stop it.
// Tests lower the most the layers may take, to meet the limit with a small document; 0 puts it back.
void SetPsdLayerSectionMostForTesting(int64_t bytes);

bool SavePsdFile(const std::string& path, CMangaEngine* document, const TPsdSaveOptions& options,
                 const CImage32* thumbnail, TPsdThumbnailEncoder encoder, TProgressCallback progress,
                 EPsdError* error = nullptr);

// One complete resource block appended to the buffer.
void AppendResolutionResource(CStringMerge* buffer, int32_t dpi);
void AppendTargetLayerResource(CStringMerge* buffer, int32_t index);
// Format 1 (JPEG) with an encoder, format 0 (raw rows, blue, green, red) without. Nothing is appended
// when the encoder fails: a thumbnail block without its data would be damage.
void AppendThumbnailResource(CStringMerge* buffer, const CImage32& image, TPsdThumbnailEncoder encoder);

// What the writer holds beside the document for its rows: the window of rows encoded side by side
// with the worker threads there are now (formats/images/psd_rows.h).
int64_t PsdWriterRowsBytes(const CMangaEngine& document);

}  // namespace tavu
