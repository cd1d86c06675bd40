/*
 * Prints a document to repaired UTF-8 in memory, then writes that text through a SaveFile that is
 * committed last.
 */
#include "support/xml_save_file.h"

#include <cstdio>

#include "platform/fs_save_file.h"
#include "support/textcode/utf8_valid.h"

namespace tavu {

std::string PrintXmlDocument(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return MakeValidUtf8(printer.Str());
}

bool SaveXmlDocument(const TiXmlDocument& document, const std::string& path) {
    const std::string text = PrintXmlDocument(document);
    platform::SaveFile out;
    if (!out.Open(path)) return false;
    // A short write returns before Commit, so partial text does not replace the file at path.
    if (std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size()) return false;
    return out.Commit();
}

}  // namespace tavu
