#include "support/clipboard_xml.h"

#include <tinyxml.h>

#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace tavu {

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
    // The text ends at its first zero byte, or with the block.
    const std::string text(data.begin(), data.end());
    TiXmlDocument document;
    document.Parse(text.c_str());
    return !document.Error() && document.RootElement() != nullptr;
}

}  // namespace tavu
