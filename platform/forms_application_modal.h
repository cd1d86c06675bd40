// A form that, while it is shown, takes the input of the whole application without a loop of its
// own: the caller keeps running and pumps messages, and the other windows ignore the mouse and keys
// until the form is hidden again (a progress window over a long operation).
#pragma once

namespace platform {

class TForm;

void SetApplicationModal(TForm* form, bool modal);

}  // namespace platform
