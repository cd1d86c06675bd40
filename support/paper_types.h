// The paper types the new-image dialog offers: comic manuscript pages, their spreads, a postcard and
// the A and B series, each with its captions in the two interface languages and its size in
// centimetres as the size edits show it. Both languages list every type, in the same order, so an
// index means the same paper whichever language the list was filled in.
#pragma once

#include <cstdint>

namespace tavu {

struct TPaperType {
    // UTF-8.
    const char8_t* caption;
    // ASCII; null where the caption reads the same in both languages (the A and B sizes).
    const char* englishCaption;
    const char* widthCm;
    const char* heightCm;
};

constexpr int32_t kPaperTypeCount = 23;

// The row of an index of the paper list; any other index gives the 10 x 10 cm row without a caption.
const TPaperType& GetPaperType(int32_t index);

// The caption of an index in the interface language (english set: English), UTF-8.
const char* PaperTypeCaption(int32_t index, bool english);

}  // namespace tavu
