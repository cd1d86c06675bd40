// Files dropped onto a form arrive as WM_DROPFILES through its Dispatch, in drop order, as Shift-JIS
// paths of any length. A name that has no Shift-JIS form is refused with a message; the others still
// arrive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QString;

namespace platform {

class TForm;

// The drop handle (WParam of WM_DROPFILES).
struct TDropFiles {
    std::vector<std::string> names;
};

// index 0xFFFFFFFF: the number of files. Otherwise copies name index (cut to size - 1 bytes and ended
// with a zero) and answers its full length; a null buffer only answers the length.
uint32_t DragQueryFile(const TDropFiles* drop, uint32_t index, char* buffer, uint32_t size);
std::vector<std::string> DroppedFileNames(const TDropFiles* drop);

// Sends WM_DROPFILES with these Shift-JIS names to the form (tests call it with a list).
void SendDropFiles(TForm* form, const std::vector<std::string>& names);
// Platform side: names as the system gave them.
void DeliverDroppedFiles(TForm* form, const std::vector<QString>& names);

}  // namespace platform
