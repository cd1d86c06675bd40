/*
 * Picks the no-scanner message by the runtime language, English for 1 and Japanese for any other
 * value, and converts it from UTF-8 to Shift-JIS.
 */
#include "formats/images/twain_texts.h"

#include "image/runtime_info.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

const char8_t kTwainNoScannerJapanese[] = u8"スキャナが見つかりません";
const char8_t kTwainNoScannerEnglish[] = u8"No scanner was found";

std::string TwainNoScannerText() {
    const char8_t* text = GetRuntimeInfo().language == 1 ? kTwainNoScannerEnglish : kTwainNoScannerJapanese;
    return Utf8ToSjis(reinterpret_cast<const char*>(text));
}

}  // namespace tavu
