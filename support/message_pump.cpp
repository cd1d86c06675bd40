/*
 * Handles the waiting window messages by passing the call to the application object.
 */
#include "support/message_pump.h"

#include "platform/app_application.h"

namespace tavu {

void PumpMessages() {
    platform::Application().ProcessMessages();
}

}  // namespace tavu
