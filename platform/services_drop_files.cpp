/*
 * Packs dropped names into one WM_DROPFILES message and lets the receiver read them back. The list
 * lives on the sender's stack and only its address travels in WParam, so a handler must copy what
 * it needs before Dispatch returns.
 */
#include "platform/services_drop_files.h"

#include <QString>
#include <cstring>

#include "platform/forms_form.h"
#include "platform/qt_text.h"
#include "platform/services_message_box.h"

namespace platform {

uint32_t DragQueryFile(const TDropFiles* drop, uint32_t index, char* buffer, uint32_t size) {
    if (!drop) return 0;
    // Tested before the range check, which would otherwise reject this value as an index.
    if (index == 0xFFFFFFFFu) return uint32_t(drop->names.size());
    if (index >= drop->names.size()) return 0;
    const std::string& name = drop->names[index];
    if (buffer && size > 0) {
        // One byte is kept for the zero: a 10-byte name with size 8 copies 7 bytes and still
        // answers 10.
        const size_t n = std::min<size_t>(name.size(), size - 1);
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
    }
    return uint32_t(name.size());
}

std::vector<std::string> DroppedFileNames(const TDropFiles* drop) {
    return drop ? drop->names : std::vector<std::string>();
}

void SendDropFiles(TForm* form, const std::vector<std::string>& names) {
    if (!form) return;
    TDropFiles drop;
    drop.names = names;
    TMessage msg;
    msg.Msg = WM_DROPFILES;
    msg.WParam = reinterpret_cast<uintptr_t>(&drop);
    form->Dispatch(msg);
}

void DeliverDroppedFiles(TForm* form, const std::vector<QString>& names) {
    std::vector<std::string> accepted;
    for (const QString& n : names) {
        std::string sjis;
        if (FromQStringExact(n, sjis))
            accepted.push_back(sjis);
        else
            ShowMessageBoxCode(
                form, "",
                FromQString(n) + "\ncannot be opened: its name has characters the program cannot use.", 2, 0);
    }
    // Refused names have been reported by now; if none is left, the form gets no message.
    if (!accepted.empty()) SendDropFiles(form, accepted);
}

}  // namespace platform
