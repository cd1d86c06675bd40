// The paper types the new-image dialog offers: comic manuscript pages, their spreads, a postcard and
// the A and B series, each with its caption and its size in centimetres as the size edits show it.
#pragma once

#include <cstdint>

namespace tavu {

struct TPaperType {
    // UTF-8.
    const char8_t* caption;
    const char* widthCm;
    const char* heightCm;
};

constexpr int32_t kPaperTypeCount = 23;

// The row of an index of the paper list; any other index gives the 10 x 10 cm row without a caption.
const TPaperType& GetPaperType(int32_t index);

}  // namespace tavu
