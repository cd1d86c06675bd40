// UTF-8 validity of texts that go into files. A byte that begins no character of U+0000-U+10FFFF
// (surrogates excluded) in its shortest form would make a reader take the wrong number of bytes for a
// character: the XML parser, for one, then swallows the quote or bracket after it.
#pragma once

#include <string>

namespace tavu {

// True when the whole text is well-formed UTF-8.
bool IsValidUtf8(const std::string& text);

// The text with every byte that does not begin a well-formed character replaced by U+FFFD, the
// replacement character, which is valid wherever a letter is (inside XML names as in values) and which
// reads back into Shift-JIS as "?". A valid text comes back unchanged.
std::string MakeValidUtf8(std::string text);

}  // namespace tavu
