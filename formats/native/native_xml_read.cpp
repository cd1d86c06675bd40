/*
 * Runs the shared XML loaders under the native limits and turns their two kinds of failure, a
 * refusal and a parser error, into one stored message and an optional flag. Each entry point makes
 * its own refusal record and ends in Noted.
 */
#include "formats/native/native_xml_read.h"

#include "formats/images/picture_failure.h"
#include "support/number_text.h"
#include "support/xml_load_file.h"

namespace tavu {

namespace {

// A refusal outranks a parser error, so its text is the one kept. With neither present nothing is
// written, which preserves the errno message LoadNativeXmlFile may just have stored.
bool Noted(const TiXmlDocument& xml, bool parsed, const TXmlRefusal& refusal, bool* refused) {
    if (refusal.kind != EXmlRefusal::kNone)
        SetPictureFailure(refusal.text);
    else if (!parsed && xml.Error())
        SetPictureFailure("XML: " + std::string(xml.ErrorDesc()) + " (line " + IntToString(xml.ErrorRow()) +
                          ", column " + IntToString(xml.ErrorCol()) + ")");
    // Written on success too, so a caller's old value does not linger.
    if (refused) *refused = refusal.kind != EXmlRefusal::kNone;
    return parsed;
}

}  // namespace

bool LoadNativeXmlFile(TiXmlDocument* xml, const std::string& path, bool* refused) {
    TXmlRefusal refusal;
    const bool parsed = LoadXmlFile(xml, path, kNativeXmlLimits, &refusal);
    // A file that could not be read leaves no parser error.
    if (!parsed && refusal.kind == EXmlRefusal::kNone && !xml->Error())
        SetPictureFailureFromErrno("Cannot read the file");
    return Noted(*xml, parsed, refusal, refused);
}

bool ParseNativeXmlText(TiXmlDocument* xml, const void* data, size_t size, bool* refused) {
    TXmlRefusal refusal;
    const bool parsed = ParseXmlText(xml, data, size, kNativeXmlLimits, &refusal);
    return Noted(*xml, parsed, refusal, refused);
}

bool ParseNativeXmlBlock(TiXmlDocument* xml, char* block, size_t size, bool* refused) {
    TXmlRefusal refusal;
    const bool parsed = ParseXmlBlock(xml, block, size, kNativeXmlLimits, &refusal);
    return Noted(*xml, parsed, refusal, refused);
}

}  // namespace tavu
