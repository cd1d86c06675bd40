/*
 * Both lookups search one table of mode and key pairs, so each mapped mode reads back as itself.
 */
#include "formats/images/psd_blend_mode.h"

#include <cstring>

#include "document/layer_merge_blend.h"

namespace tavu {

namespace {

struct TBlendKey {
    uint8_t mode;
    char key[5];
};

constexpr TBlendKey kBlendKeys[] = {
    {kLayerModeMul, "mul "},
    {kLayerModeAdd, "lddg"},
};

}  // namespace

const char* PsdBlendKey(uint8_t mode) {
    for (const TBlendKey& k : kBlendKeys)
        if (k.mode == mode) return k.key;
    return "norm";
}

uint8_t PsdBlendMode(const uint8_t* key) {
    // Compares exactly four bytes, as `key` need not be zero-terminated.
    for (const TBlendKey& k : kBlendKeys)
        if (std::memcmp(key, k.key, 4) == 0) return k.mode;
    return kLayerModeNormal;
}

}  // namespace tavu
