// The numbered interface texts as they stand in the source: UTF-8, one array per language. Only the
// message catalogue reads them; everything else fetches texts through GetMessageText.
#pragma once

namespace tavu {

// Ids 0 to kMessageCount - 1 have texts; higher ids give the empty text.
constexpr int kMessageCount = 237;

extern const char8_t* const kMessageTextsJapanese[kMessageCount];
extern const char8_t* const kMessageTextsEnglish[kMessageCount];

}  // namespace tavu
