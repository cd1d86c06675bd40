// One named perspective snap guide of a document; the document holds a list of them and
// destroys them with itself.
#pragma once

#include <string>

namespace tavu {

class CSnapData {
public:
    // Shift-JIS.
    std::string name;
};

}  // namespace tavu
