// The XML vocabulary of vector objects: one element "S" per object of a vector layer, inside a
// document's "Layer" element (pixels of pictures and texts in chunks of the binary part) or under the
// root "VL" of a vector-layer file (pictures inline as Base64 file bytes, texts laid out again on
// reading). 3D scenes carry their camera and objects as child elements.
#pragma once

#include <tinyxml.h>

#include <string>

#include "image/progress.h"

namespace tavu {

class CFontList;
class CMangaLayer;
class CMangaVector;
class CPackerDecode;
class CPackerEncode;
class CScene3D;
class CObjects3DList;
struct TComicPageProp;

// Appends one "S" per object of the layer to parent. With a chunk writer, the rasters of pictures
// and texts go to zlib chunks named prefix + object index; without one, pictures are written as the
// Base64 bytes of their source file, or of a PNG made from their raster. False when such a PNG could
// not be made (that picture is written without data); every other object is written regardless.
bool WriteVectorObjectsXml(const CMangaLayer& layer, TiXmlElement* parent, CPackerEncode* chunks,
                           const std::string& prefix);

// Appends an object per "S" child of parent to the vector layer, after those it holds; the last one
// read becomes current and the only selected one. Objects beyond 1024 are skipped. A value that is not
// a number is read as absent; a picture that cannot be read keeps kind 0 with its common properties.
// fonts may be null (every face then gets character set 0).
bool ReadVectorObjectsXml(CMangaLayer* layer, const TiXmlElement* parent, CPackerDecode* chunks,
                          const std::string& prefix, const CFontList* fonts, TProgressCallback progress);

// The seven comic page attributes of an "S" element.
void ReadComicPageSettings(const TiXmlElement* element, TComicPageProp* page);

// The children "ObjectCount", "Camera" and "Objects" of a 3D scene's "S" element.
void WriteScene3DXml(const CScene3D& scene, const CObjects3DList& objects, TiXmlElement* element);
void ReadScene3DXml(const TiXmlElement* element, CScene3D* scene, CObjects3DList* objects);

// Picture extensions an embedded picture may name.
bool IsKnownPictureExt(const std::string& ext);

}  // namespace tavu
