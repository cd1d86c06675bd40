// The platform's narrow string type, as the user-interface edge hands it over. Inside the engine
// it is a plain byte string in the system's code page (Shift-JIS).
#pragma once

#include <string>

namespace tavu {

using AnsiString = std::string;

}  // namespace tavu
