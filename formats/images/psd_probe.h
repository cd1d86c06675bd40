// The small PSD readers that make no document: two probes of the header, two readers of the merged
// image into a plain image, and the reader of the thumbnail resource for a preview. None shows a
// message or reports progress; the readers answer why they refused through *error when asked.
#pragma once

#include <cstdint>
#include <string>

#include "formats/images/psd_layout.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

class CPsdInput;

// The file starts with "8BPS" and its colour mode is greyscale, whatever its channel count.
bool IsPsdGreyscale(const std::string& path);
// False without "8BPS"; otherwise the depth a picture of the file would have: 8 for one channel in
// greyscale mode, 1 for one channel in bitmap mode, else 32.
bool ProbePsdDepth(const std::string& path, int32_t* depth);

// The merged image as 32-bit pixels, on opaque white: bitmap ink black, grey opaque, RGB with its
// fourth plane as alpha (the colours taken off the white they are matted on, see MatteOnWhite), indexed through the palette, a greyscale file's second plane as alpha.
// The image is resized to the file's size. False for files the readers refuse (see CheckPsdHeader),
// damaged data and pictures larger than the use in force, or a picture object, may be
// (kTooLargeForUse, the reason naming the use noted, image/picture_limits.h), or whose image would
// take more than such a picture may take or the program can still have (kTooMuchMemory, the reason
// noted, document/picture_weight.h).
bool LoadPsdComposite32(const std::string& path, CImage32* image, EPsdError* error = nullptr);
bool LoadPsdComposite32From(CPsdInput* in, CImage32* image, EPsdError* error = nullptr);

// One-channel greyscale and bitmap files only: each image given is resized to the file's size and
// the one of the file's depth is filled, the grey image with the ink (255 - grey), the bit image
// with the ink bits.
bool LoadPsdMono(const std::string& path, CImage8* grey, CImage1* bits, EPsdError* error = nullptr);
bool LoadPsdMonoFrom(CPsdInput* in, CImage8* grey, CImage1* bits, EPsdError* error = nullptr);

// Decodes a JPEG thumbnail into the image; the open dialog hands its JPEG reader.
using TPsdThumbnailDecoder = bool (*)(CImage32* image, const uint8_t* bytes, int32_t count);

// The header's size goes to width and height whenever the file opens; true when the image could be
// filled from a thumbnail resource (raw rows, or JPEG data through the decoder), the last one
// counting. Raw rows are held to what a preview may be and take, as the JPEG reader holds its own.
bool ReadPsdThumbnail(const std::string& path, CImage32* image, int32_t* width, int32_t* height,
                      TPsdThumbnailDecoder decoder);
bool ReadPsdThumbnailFrom(CPsdInput* in, CImage32* image, int32_t* width, int32_t* height,
                          TPsdThumbnailDecoder decoder);

}  // namespace tavu
