#include "support/message_box.h"

#include "platform/services_message_box.h"

namespace tavu {

uint8_t ShowMessageBox(platform::TForm* owner, const std::string& text, uint8_t icon, uint8_t buttons) {
    // An empty caption makes the platform use the program's default one.
    const int answer = platform::ShowMessageBoxCode(owner, std::string(), text, icon, buttons);
    return answer >= 1 && answer <= 5 ? uint8_t(answer) : uint8_t(0);
}

}  // namespace tavu
