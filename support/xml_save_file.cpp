#include "support/xml_save_file.h"

#include <cstdio>

#include "platform/fs_save_file.h"

namespace tavu {

bool SaveXmlDocument(const TiXmlDocument& document, const std::string& path) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    const std::string& text = printer.Str();
    platform::SaveFile out;
    if (!out.Open(path)) return false;
    if (std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size()) return false;
    return out.Commit();
}

}  // namespace tavu
