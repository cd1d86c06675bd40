/*
 * Brings XML bytes to the library's parser along one path: LoadXmlFile and ParseXmlText each
 * obtain a writable block with room for the padding, and ParseXmlBlock normalises it in place,
 * measures it and only then parses. The order matters, since the measure and the parser both rely
 * on the closing zeros.
 */
#include "support/xml_load_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "image/file_read.h"
#include "platform/memory_room.h"

namespace tavu {

size_t PrepareXmlText(const void* data, size_t size, char* out) {
    const char* in = static_cast<const char*>(data);
    size_t n = 0;
    for (size_t i = 0; i < size && in[i] != '\0'; ++i) {
        if (in[i] == '\r') {
            out[n++] = '\n';
            // n never passes i, so working in place overwrites no byte still to be read: CR LF at
            // 0 and 1 becomes one LF at 0.
            if (i + 1 < size && in[i + 1] == '\n') ++i;
        } else {
            out[n++] = in[i];
        }
    }
    std::memset(out + n, 0, kXmlTextPadding);
    return n;
}

bool ParseXmlBlock(TiXmlDocument* document, char* block, size_t size, const TXmlLimits& kind,
                   TXmlRefusal* refusal) {
    document->Clear();
    if (refusal) *refusal = TXmlRefusal();
    PrepareXmlText(block, size, block);
    // The room is taken with the text already held.
    TXmlLimits limits = kind;
    limits.treeBytes = std::min(kind.treeBytes, platform::MemoryRoom());
    const TXmlShape shape = MeasureXmlText(block, limits);
    if (shape.refusal != EXmlRefusal::kNone) {
        if (refusal) *refusal = {shape.refusal, XmlRefusalText(shape)};
        return false;
    }
    document->Parse(block, nullptr, TIXML_DEFAULT_ENCODING);
    // Text that is malformed but within the limits fails here, with the refusal still kNone.
    return !document->Error();
}

bool ParseXmlText(TiXmlDocument* document, const void* data, size_t size, const TXmlLimits& kind,
                  TXmlRefusal* refusal) {
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + kXmlTextPadding]);
    if (!text) {
        document->Clear();
        if (refusal) *refusal = TXmlRefusal();
        return false;
    }
    // memcpy must not be given a null pointer, even for zero bytes.
    if (size > 0) std::memcpy(text.get(), data, size);
    return ParseXmlBlock(document, text.get(), size, kind, refusal);
}

bool LoadXmlFile(TiXmlDocument* document, const std::string& path, const TXmlLimits& kind,
                 TXmlRefusal* refusal) {
    // A failed load returns before ParseXmlBlock could clear an older refusal.
    if (refusal) *refusal = TXmlRefusal();
    CFileRead file;
    if (!file.Load(path, kXmlTextPadding)) {
        document->Clear();
        return false;
    }
    return ParseXmlBlock(document, reinterpret_cast<char*>(file.GetData()), size_t(file.GetSize()), kind,
                         refusal);
}

}  // namespace tavu
