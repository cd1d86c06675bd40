// An image control holding a picture (most of the Parts' images are hidden and only hold icons that the
// program copies out through the canvas).
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms_control.h"

namespace platform {

class TImage : public TControl {
public:
    TImage(TWinControl* parent, std::string name);
    ~TImage() override;
    // The picture: width x height pixels of 0xAARRGGBB words.
    void SetPicture(const uint32_t* pixels, int width, int height);
    // The picture from PNG bytes; false when they do not decode.
    bool LoadPicturePng(const uint8_t* data, size_t size);
    int PictureWidth() const;
    int PictureHeight() const;
    // Sizes the control to the picture when set.
    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
    // A device context on the picture.
    TCanvas* Canvas();

private:
    void PictureChanged();
    TCanvas* canvas_ = nullptr;
    bool autoSize_ = false;
};

}  // namespace platform
