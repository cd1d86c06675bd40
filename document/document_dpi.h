// The resolutions a new document may have, in dots per inch: what File > New accepts, and what a
// script's new document is held to.
#pragma once

#include <cstdint>

namespace tavu {

constexpr int32_t kMinDocumentDpi = 1;
constexpr int32_t kMaxDocumentDpi = 10000;

}  // namespace tavu
