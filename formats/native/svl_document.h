// The two-file document: the XML part (".svl") describing the canvas, creation and save times, the
// thumbnail, the snap guides and the layers, and beside it the binary part (".svlbin") of chunks
// holding the thumbnail and the pixels.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "formats/native/svl_companion.h"
#include "image/image32.h"
#include "image/progress.h"

namespace tavu {

class CFontList;
class CMangaEngine;
class CPackerDecode;

// Largest side of a layer grid a file may ask for: a canvas-sized layer moved a canvas away on
// both sides.
constexpr int32_t kMaxLayerSide = 3 * 32760;
// Offsets a layer may have on reading; the layer's grid then still fits kMaxLayerSide.
constexpr int32_t kMaxLayerOffset = 2 * 32760;


// Writes both parts as one (svl_companion.h): a save that fails at any step, or is killed, leaves
// the previous pair as it was, or the new pair complete. A read-only part is not replaced. The
// document's creation time is set on its first save and its revision grows by one from the moment
// both parts could be started. False when the new pair could not be put in place; the reason is
// noted for the save front end (platform::LastSaveError).
bool SaveSvl(CMangaEngine* document, const std::string& path, TProgressCallback progress);

// Reads a document from both parts into the (normally new) document. False, with the message
// "BINARY part not found!" for a missing binary part, silently for an unreadable one or an XML part
// that is not well-formed, and with the reason noted for a document that needs more memory than it
// may take (ReadSvlDocument); the document is then untouched. Damaged values, layers and pixel data
// are read as far as they go.
bool LoadSvl(CMangaEngine* document, const std::string& path, const CFontList* fonts, TProgressCallback progress);

// The reading of a parsed XML part against a loaded binary part, shared by LoadSvl and the single-file
// container. What the document will hold is counted first (CountSvlDocumentBytes): when it is more
// than a document may take or the program can still have, false with the reason noted
// (document_memory.h) and the document untouched; otherwise the read completes. Layer elements
// beyond the 256 layers a document holds are passed over.
bool ReadSvlDocument(CMangaEngine* document, const TiXmlDocument& xml, CPackerDecode* chunks,
                     const CFontList* fonts, TProgressCallback progress);
// The bytes ReadSvlDocument will hold, from the XML part and the headers of the chunks and tile
// records alone: the canvas and every layer it will make, each with the tiles its chunk gives it.
int64_t CountSvlDocumentBytes(const TiXmlDocument& xml, const CPackerDecode& chunks);

// The canvas size and the thumbnail only. False when a part is missing or damaged or there is no
// thumbnail; the canvas size is set as soon as the root element was read.
bool LoadSvlThumbnail(CImage32* image, const std::string& path, int32_t* width, int32_t* height);
bool ReadSvlThumbnail(const TiXmlDocument& xml, CPackerDecode* chunks, CImage32* image, int32_t* width,
                      int32_t* height);

}  // namespace tavu
