// Fuzz target of the Base64 decoder, which reads the embedded pictures of vector objects from their
// XML attribute: the input is taken as the attribute's text, in a buffer of exactly its size. A text
// that decodes must encode to a text that decodes to the same bytes; and the input taken as bytes must
// come back from its encoding unchanged.
//
// Built with the rest of the fuzz targets (cmake/Fuzz.cmake).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/base64.h"

namespace {

// Bytes to text and back, exactly.
void CheckRoundTrip(const uint8_t* bytes, size_t size) {
    const std::string text = tavu::EncodeBase64(bytes, int64_t(size));
    if (text.size() != (size + 2) / 3 * 4) std::abort();
    std::vector<uint8_t> back;
    const bool decoded = tavu::DecodeBase64(text.data(), int64_t(text.size()), &back);
    if (size == 0) {
        if (decoded || !back.empty()) std::abort();  // the empty text is too short to decode
        return;
    }
    if (!decoded || back.size() != size || std::memcmp(back.data(), bytes, size) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::unique_ptr<char[]> text(new char[size ? size : 1]);
    if (size) std::memcpy(text.get(), data, size);

    std::vector<uint8_t> bytes;
    if (tavu::DecodeBase64(text.get(), int64_t(size), &bytes)) {
        if (bytes.size() > size / 4 * 3) std::abort();
        CheckRoundTrip(bytes.data(), bytes.size());
    } else if (!bytes.empty()) {
        std::abort();  // a refused text leaves the vector untouched
    }
    CheckRoundTrip(data, size);
    return 0;
}
