#include "support/clipboard_xml.h"

#include <tinyxml.h>

#include <vector>

#include "platform/clipboard.h"
#include "support/xml_load_file.h"

namespace tavu {

namespace {

// Text another program put on the clipboard is taken for XML only as far as it could hold what a
// layer does (1024 objects): an element of more children, like a tree beyond the memory the
// program can still have, is not parsed every time the Edit menu opens.
constexpr TXmlLimits kClipboardXmlLimits{1024};

}  // namespace

bool ClipboardHasXml() {
    if (!platform::OpenClipboard()) return false;
    std::vector<uint8_t> data;
    bool hasText = false;
    try {
        hasText = platform::GetClipboardData(platform::kClipboardOemText, data);
    } catch (...) {
        // Memory ran out for the copy: the clipboard is closed all the same.
        platform::CloseClipboard();
        throw;
    }
    platform::CloseClipboard();
    if (!hasText || data.empty()) return false;
    // The text ends at its first zero byte, or with the block; any other program may have put it
    // there, so it is measured before it is parsed, as a file is.
    TiXmlDocument document;
    return ParseXmlText(&document, data.data(), data.size(), kClipboardXmlLimits) &&
           document.RootElement() != nullptr;
}

}  // namespace tavu
