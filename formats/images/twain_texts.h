// What the scanner front end says of its own, in both interface languages.
#pragma once

#include <string>

namespace tavu {

// Said when there is no scanner to choose from, where an empty source chooser would stand.
extern const char8_t kTwainNoScannerJapanese[];
extern const char8_t kTwainNoScannerEnglish[];

// The text in the interface language, as Shift-JIS.
std::string TwainNoScannerText();

}  // namespace tavu
