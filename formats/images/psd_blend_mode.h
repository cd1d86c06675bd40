// The layer blend modes that PSD files carry as four-byte keys. Only modes whose pixel rule is the
// same in both are mapped: "mul" is the key "mul ", "add" the key "lddg" (linear dodge). Our
// "inverse" (exclusion against the inverted colour) has no PSD counterpart and is written as
// "norm"; every key we do not draw the same way is read as normal.
#pragma once

#include <cstdint>

namespace tavu {

// The four key bytes for a layer's blend mode; "norm" for normal and unmapped modes.
const char* PsdBlendKey(uint8_t mode);
// The layer blend mode for four key bytes; normal for every key without an equivalent.
uint8_t PsdBlendMode(const uint8_t* key);

}  // namespace tavu
