// The single-file document (".svk"): a 20-byte header ("svlpack", a zero byte, a reserved word 0, the
// sizes X and B of the two parts, unsigned 32-bit little-endian), then the XML part and the binary part
// of a two-file document. Saving writes both parts straight into the container; SplitSvk, which gives
// them files of their own, names its temporary files for each operation so that two operations or two
// running copies never share them; reading takes the parts from the container itself.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "image/progress.h"

namespace tavu {

class CFontList;
class CMangaEngine;

constexpr int32_t kSvkHeaderSize = 20;

// Writes the document's two parts as SaveSvl writes them, straight into the container, which replaces
// the target only once it was written whole. Neither part is held whole on the way.
bool SaveSvk(CMangaEngine* document, const std::string& path, TProgressCallback progress);

// Checks a container of size bytes from its header, the first 20 bytes at data (the only ones read):
// the magic, the reserved word, and parts that lie inside the size. On success the offsets and sizes
// of both parts; otherwise false with the reason noted for the open's message
// (formats/images/picture_failure.h).
bool ParseSvkContainer(const uint8_t* data, int64_t size, int64_t* xmlOffset, int64_t* xmlSize,
                       int64_t* binOffset, int64_t* binSize);

// Writes the two parts of the container at path to new temporary files, whose names are set in every
// case. False, writing nothing, for a file that is not a whole container.
bool SplitSvk(const std::string& path, std::string* xmlName, std::string* binName);

// Reads a container into an empty document as LoadSvl reads the two parts; false, the document
// untouched, for a file that is not a whole container, whose XML part is not well-formed or that
// needs more memory than a document may take (the reason noted, ReadSvlDocument).
bool LoadSvk(CMangaEngine* document, const std::string& path, const CFontList* fonts, TProgressCallback progress);
bool LoadSvkThumbnail(CImage32* image, const std::string& path, int32_t* width, int32_t* height);

// A fresh pair of temporary part names ("... .svl" and "... .svlbin") in the private temporary folder.
void MakeTemporaryPartNames(std::string* xmlName, std::string* binName);

}  // namespace tavu
