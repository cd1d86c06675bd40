// Opening a PSD file as a new document: the canvas and resolution of the file, one 32-bit layer per
// layer record with its pixels, name, opacity, visibility, transparency protection, clipping and
// position (or one layer from the merged image when the file has no records), and the layer the file
// names as its target made active.
#pragma once

#include <cstdint>
#include <string>

#include "formats/images/psd_layout.h"
#include "image/progress.h"

namespace tavu {

class CMangaEngine;
class CPsdInput;

// The document must be new: its canvas is set anew and its layers removed. reduceDepth turns each
// single-coloured layer into an 8-bit or 1-bit one; ignoreColour turns every layer into black ink as
// strong as the pixel is dark (white becomes transparent). False, with the reason in *error when
// given, for files the readers refuse (see CheckPsdHeader), ZIP-compressed layer data, more than 256
// layers, damaged data, a document that would hold more than a document may take or the program can
// still have (kTooMuchMemory, weighed from the header, the layer records and a scan of their
// channels before the canvas is set: every layer's tiles at the depth it is kept at, with their
// levels, formats/images/psd_layer_scan.h) or a failed allocation; the document is then to be
// discarded. Shows no message; progress cannot stop it.
bool LoadPsdLayered(const std::string& path, CMangaEngine* document, bool reduceDepth, bool ignoreColour,
                    TProgressCallback progress, EPsdError* error = nullptr);
bool LoadPsdLayeredFrom(CPsdInput* in, CMangaEngine* document, bool reduceDepth, bool ignoreColour,
                        TProgressCallback progress, EPsdError* error = nullptr);
// What LoadPsdLayered with these choices checks before it makes anything (the header, the layer
// records and the memory the document will hold, the reason noted for kTooMuchMemory): kNone when it
// would go on to read.
EPsdError CheckPsdLayered(const std::string& path, bool reduceDepth, bool ignoreColour);

// One decoded channel row stored into a row of 0xAARRGGBB pixels by the channel's ID (-1 is the
// transparency): RGB layers put IDs 0, 1 and 2 into red, green and blue; grey layers put ID 0 into
// all three, with the transparency from ID -1, or opaque when the layer has no transparency.
void PutChannelRgba(uint32_t* pixels, const uint8_t* values, int32_t n, int16_t id);
void PutChannelGreyAlpha(uint32_t* pixels, const uint8_t* values, int32_t n, int16_t id);
void PutChannelGreyOpaque(uint32_t* pixels, const uint8_t* values, int32_t n);

}  // namespace tavu
