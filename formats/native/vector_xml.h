// The XML vocabulary of vector objects: one element "S" per object of a vector layer, inside a
// document's "Layer" element (pixels of pictures and texts in chunks of the binary part) or under the
// root "VL" of a vector-layer file (pictures inline as Base64 file bytes, texts laid out again on
// reading). 3D scenes carry their camera and objects as child elements.
#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "image/progress.h"

namespace tavu {

class CFontList;
class CMemoryCount;
class CMangaLayer;
class CMangaVector;
class CPackerDecode;
class CPackerEncode;
class CScene3D;
class CObjects3DList;
struct TComicPageProp;

// Where the rasters of pictures and texts go.
enum class EObjectRasters {
    // Pictures inline as the Base64 bytes of their source file, or of a PNG made from their raster;
    // texts are laid out again on reading.
    kInline,
    // Both in zlib chunks of the binary part named prefix + object index, which
    // WriteVectorObjectChunks writes.
    kInChunks,
};

// Appends one "S" per object of the layer to parent. False when a picture written inline could not
// be made into a PNG (that picture is written without data); every other object is written
// regardless.
bool WriteVectorObjectsXml(const CMangaLayer& layer, TiXmlElement* parent, EObjectRasters rasters,
                           const std::string& prefix = std::string());
// The chunks that the "S" elements written kInChunks name, in the order of the objects: the row
// stream of each picture's and text's raster, compressed as it is made.
void WriteVectorObjectChunks(const CMangaLayer& layer, CPackerEncode* chunks, const std::string& prefix);
// What the "S" elements of the layer's objects, and the text they are printed to, may hold at most:
// their elements and attributes, point lists, lines of text and 3D scenes.
int64_t VectorObjectsXmlBytes(const CMangaLayer& layer);

// Appends an object per "S" child of parent to the vector layer, after those it holds; the last one
// read becomes current and the only selected one. Objects beyond 1024 are skipped. A value that is not
// a number is read as absent; a picture that cannot be read keeps kind 0 with its common properties.
// fonts may be null (every face then gets character set 0).
// The rasters of pictures and texts that come from chunks are counted before reading
// (CountVectorObjectsBytes); the sizes of embedded pictures and of texts laid out on reading are
// known only as each is read, so with spareBytes they share those bytes, which are lowered by what
// they take: a picture or text that would take more is passed over, as one that cannot be read.
bool ReadVectorObjectsXml(CMangaLayer* layer, const TiXmlElement* parent, CPackerDecode* chunks,
                          const std::string& prefix, const CFontList* fonts, TProgressCallback progress,
                          int64_t* spareBytes = nullptr);

// Largest side of an object raster read from a file: the canvas limit.
constexpr int32_t kMaxObjectRasterSide = 32760;
// The depth a picture's or text's "bpp" names: 32, 8 or 1; 0 for anything else.
int RasterChunkBits(const TiXmlElement* s);

// What ReadVectorObjectsXml will hold for the objects of parent, before it reads them: each object,
// and the rasters that come from chunks of the binary part (none without chunks).
void CountVectorObjectsBytes(const TiXmlElement* parent, const CPackerDecode* chunks, const std::string& prefix,
                             CMemoryCount* count);

// The seven comic page attributes of an "S" element.
void ReadComicPageSettings(const TiXmlElement* element, TComicPageProp* page);

// The children "ObjectCount", "Camera" and "Objects" of a 3D scene's "S" element.
void WriteScene3DXml(const CScene3D& scene, const CObjects3DList& objects, TiXmlElement* element);
void ReadScene3DXml(const TiXmlElement* element, CScene3D* scene, CObjects3DList* objects);

// Picture extensions an embedded picture may name.
bool IsKnownPictureExt(const std::string& ext);

}  // namespace tavu
