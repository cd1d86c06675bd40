// What saving a document holds beside it while it writes, weighed before the first byte of the file.
// The program's own formats write in a small working set that does not grow with the page
// (formats/native/svl_parts.h); picture and PSD files may need a copy of the whole page (the page
// flattened, a layer placed on the canvas, the merged picture of a PSD file), which is weighed with
// everything else they hold against what the program can still have, and refused before anything is
// asked or written when it does not fit.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CMangaEngine;
class CMangaLayer;

// What drawing the whole document into a picture of width x height holds (RenderDocumentImage): the
// picture, the document's reduced image at the scale the picture takes with the group image beside
// it and the navigator's picture kept aside, and each vector layer's drawing at that scale.
int64_t DocumentImageBytes(const CMangaEngine& document, int64_t width, int64_t height);

// What composing the document a band of width x rows at a time holds beside its target: the band
// images of its vector layers for two bands (the next one is drawn while this one is composed) and
// each worker's pieces.
int64_t CompositeWorkBytes(const CMangaEngine& document, int64_t width, int64_t rows);

// The whole page flattened into a canvas-sized grid of 32 or 8 bits, every tile of it made, with the
// band grid and the composing on the way.
int64_t FlattenedPageBytes(const CMangaEngine& document, int bitsPerPixel);

// A raster layer copied into a grid of the canvas's size: the tiles of the layer that lie on it.
int64_t CanvasLayerCopyBytes(const CMangaEngine& document, const CMangaLayer& layer);

// What a picture writer holds beside its source for a page this wide: its rows, the encoder's state
// (libpng with zlib, libjpeg) and the file's buffers.
int64_t PictureWriterBytes(int64_t width);

// What exporting the document as a PSD file holds at most: the thumbnail; with combine the page
// flattened at the depth (0: 32 bits, 1: 8 bits) and made a document of one layer; without, the
// layers' channels written a row at a time with one vector layer drawn at a time (the tiles its
// objects cover), then the merged picture composed in bands.
int64_t PsdExportBytes(const CMangaEngine& document, bool combine, int depthIndex);

// Empty when a picture or PSD file needing `need` bytes fits what the program can still have;
// otherwise "Not enough memory", the need in MB, and in the interface language the room it passes
// and that the document can still be saved in the program's own format.
std::string ExportMemoryRefusal(int64_t need);

// Empty when the program's own format's working set fits what the program can still have with what
// is kept back for unwinding (a save goes through right after a command that took the program to its
// line); otherwise the memory message with both sizes.
std::string NativeSaveMemoryRefusal(const CMangaEngine& document);

}  // namespace tavu
