// The two parts of a document as the native writers put them into their files: the XML part printed
// a layer's element at a time, and the chunks of the binary part, each written as its bytes are
// made. The two-file document writes the binary part first, into a file of its own; the single-file
// document writes the XML part and then the binary part into one file. Neither ever holds a part
// whole, nor a layer's pixels: what a save holds beside the document is small and does not grow with
// the page (SvlSaveWorkingBytes).
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "image/progress.h"

namespace tavu {

class CMangaEngine;
class CPackerEncode;

// What one save writes into the XML part beside the document itself.
struct TSvlSaveStamp {
    std::time_t now = 0;
    // The id of the binary part the XML part names (formats/native/svl_companion.h); empty for the
    // single-file document, whose binary part is in the same file.
    std::string binId;
};

// Sets the document's creation time on its first save and counts the save in its revision.
TSvlSaveStamp StampSvlSave(CMangaEngine* document, const std::string& binId);

// Prints the XML part into out; false when a write failed.
bool PrintSvlXml(const CMangaEngine& document, const TSvlSaveStamp& stamp, std::FILE* out);

// Writes the chunks of the binary part in file order: the thumbnail, then each layer's pixels or its
// objects' rasters. A failed write is the chunk writer's to report.
void WriteSvlChunks(CMangaEngine* document, CPackerEncode* chunks, TProgressCallback progress);

// The most a native save of the document holds beside it at once: the thumbnail and its rendering,
// zlib's state and blocks, a row of the widest raster, the file's buffers and the largest layer's
// XML element with its printed text.
int64_t SvlSaveWorkingBytes(const CMangaEngine& document);

}  // namespace tavu
