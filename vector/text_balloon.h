// The text settings of a text object: its text and the face it is set in.
#pragma once

#include <string>

namespace tavu {

class CTextBalloon {
public:
    // Shift-JIS.
    std::string text;
    // Face name, Shift-JIS.
    std::string font;

    void Assign(const CTextBalloon& source) {
        text = source.text;
        font = source.font;
    }
};

}  // namespace tavu
