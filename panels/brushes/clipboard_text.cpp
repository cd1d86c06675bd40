/*
 * Hands a string to the clipboard as zero-terminated bytes.
 */
#include "panels/brushes/clipboard_text.h"

#include <cstdint>
#include <vector>

#include "platform/clipboard.h"

namespace tavu {

bool CopyTextToClipboard(const std::string& text) {
    if (!platform::OpenClipboard()) return false;
    platform::EmptyClipboard();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    const bool put = platform::SetClipboardData(platform::kClipboardText, bytes);
    // CloseClipboard stands first so that && still closes the clipboard when put is false.
    return platform::CloseClipboard() && put;
}

}  // namespace tavu
