// A tool bar (aligned to the top of its parent) with tool buttons laid out left to right, their pictures
// taken from an image list. A tool button acts on the press (OnMouseDown), as the Parts use it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms_control.h"

namespace platform {

// Pictures of one size, addressed by index.
class TImageList : public TComponent {
public:
    TImageList(TComponent* owner, std::string name, int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }
    // Adds width x height 0xAARRGGBB pixels; answers the index.
    int Add(const uint32_t* pixels);
    const uint32_t* Image(int index) const;

private:
    int width_;
    int height_;
    std::vector<std::vector<uint32_t>> images_;
};

class TToolButton;

class TToolBar : public TWinControl {
public:
    TToolBar(TWinControl* parent, std::string name);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int h);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int w);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    // Places the buttons left to right in creation order (separators are 8 pixels wide).
    void LayoutButtons();

private:
    int buttonHeight_ = 22;
    int buttonWidth_ = 23;
    TImageList* images_ = nullptr;
};

class TToolButton : public TControl {
public:
    TToolButton(TToolBar* bar, std::string name, bool separator = false);
    bool IsSeparator() const { return separator_; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    bool Down() const;
    void SetDown(bool down);

private:
    TToolBar* bar_;
    bool separator_;
    int imageIndex_ = -1;
};

}  // namespace platform
