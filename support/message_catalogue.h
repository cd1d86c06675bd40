// The numbered interface texts (message-box texts, tool names, status hints, menu captions) in the
// interface language of the run-time record, with up to three argument texts filled in.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// The text of id in the current interface language (0 Japanese, 1 English, any other value the empty
// text), as Shift-JIS. The first "%0", "%1" and "%2" are each replaced once, in that order, by the
// argument slots 0, 1 and 2. Ids without a text give the empty text.
std::string GetMessageText(uint8_t id);

// Sets argument slot index (0 to 2) to text; other indexes are ignored. A slot keeps its text until it
// is set again, so a caller sets its argument right before it fetches the text.
void SetMessageArg(int32_t index, std::string text);

// The raw text of each table, without argument replacement.
std::string MessageTableJapanese(uint8_t id);
std::string MessageTableEnglish(uint8_t id);
std::string MessageTableEmpty(uint8_t id);

}  // namespace tavu
