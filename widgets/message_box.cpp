/*
 * Passes message boxes on to the platform and narrows the integer it answers with to the program's
 * one-byte answer codes.
 */
#include "widgets/message_box.h"

#include "platform/services_message_box.h"

namespace tavu {

void SetMessageBoxCaption(const std::string& caption) {
    platform::SetDefaultMessageCaption(caption);
}

uint8_t ShowCaptionedMessageBox(platform::TForm* owner, const std::string& caption, const std::string& text,
                                uint8_t icon, uint8_t buttons) {
    // The platform puts the default caption in place of an empty one.
    const int answer = platform::ShowMessageBoxCode(owner, caption, text, icon, buttons);
    // The range is tested on the int before narrowing: an answer of 257 would otherwise wrap to 1
    // and read as OK.
    return answer >= 1 && answer <= 5 ? uint8_t(answer) : uint8_t(0);
}

uint8_t ShowMessageBox(platform::TForm* owner, const std::string& text, uint8_t icon, uint8_t buttons) {
    return ShowCaptionedMessageBox(owner, std::string(), text, icon, buttons);
}

}  // namespace tavu
