#include "formats/native/native_xml_read.h"

#include "formats/images/picture_failure.h"
#include "support/xml_load_file.h"

namespace tavu {

namespace {

bool Noted(bool parsed, EXmlRefusal refusal, bool* refused) {
    if (refusal != EXmlRefusal::kNone) SetPictureFailure(XmlRefusalText(refusal));
    if (refused) *refused = refusal != EXmlRefusal::kNone;
    return parsed;
}

}  // namespace

bool LoadNativeXmlFile(TiXmlDocument* xml, const std::string& path, bool* refused) {
    EXmlRefusal refusal = EXmlRefusal::kNone;
    const bool parsed = LoadXmlFile(xml, path, &refusal);
    return Noted(parsed, refusal, refused);
}

bool ParseNativeXmlText(TiXmlDocument* xml, const void* data, size_t size, bool* refused) {
    EXmlRefusal refusal = EXmlRefusal::kNone;
    const bool parsed = ParseXmlText(xml, data, size, &refusal);
    return Noted(parsed, refusal, refused);
}

}  // namespace tavu
