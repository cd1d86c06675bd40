#include "support/xml_load_file.h"

#include <cstring>
#include <memory>
#include <new>

#include "image/file_read.h"

namespace tavu {

size_t PrepareXmlText(const void* data, size_t size, char* out) {
    const char* in = static_cast<const char*>(data);
    size_t n = 0;
    for (size_t i = 0; i < size && in[i] != '\0'; ++i) {
        if (in[i] == '\r') {
            out[n++] = '\n';
            if (i + 1 < size && in[i + 1] == '\n') ++i;
        } else {
            out[n++] = in[i];
        }
    }
    std::memset(out + n, 0, kXmlTextPadding);
    return n;
}

bool ParseXmlText(TiXmlDocument* document, const void* data, size_t size, EXmlRefusal* refusal) {
    document->Clear();
    if (refusal) *refusal = EXmlRefusal::kNone;
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + kXmlTextPadding]);
    if (!text) return false;
    PrepareXmlText(data, size, text.get());
    const TXmlShape shape = MeasureXmlText(text.get(), kXmlNestingLimit, kXmlAttributeLimit);
    if (shape.refusal != EXmlRefusal::kNone) {
        if (refusal) *refusal = shape.refusal;
        return false;
    }
    document->Parse(text.get(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document->Error();
}

bool LoadXmlFile(TiXmlDocument* document, const std::string& path, EXmlRefusal* refusal) {
    if (refusal) *refusal = EXmlRefusal::kNone;
    CFileRead file;
    if (!file.Load(path)) {
        document->Clear();
        return false;
    }
    return ParseXmlText(document, file.GetData(), size_t(file.GetSize()), refusal);
}

}  // namespace tavu
