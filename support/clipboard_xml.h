// Whether the clipboard holds text that reads as an XML document (objects copied as XML text can be
// pasted).
#pragma once

namespace tavu {

bool ClipboardHasXml();

}  // namespace tavu
