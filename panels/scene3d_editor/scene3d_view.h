// The interactive picture of the 3D scene editor: the scene rendered as line art into an image
// fitted into the window area (its aspect that of the 3D object on the canvas), the shadows over
// it, a frame, and in rotate mode three angle sliders. Mouse drags, the wheel and keys become
// camera orbits, pans and distance changes, object moves and object turns. The editor forwards its
// events and its size to the view and sets the tool mode.
#pragma once

#include <cstdint>
#include <memory>

#include "image/image32.h"
#include "image/image_view.h"
#include "image/rect.h"
#include "platform/forms_types.h"

namespace tavu {

class CObject3D;
class CObjects3DList;
class CScene3D;

class CScene3DView {
public:
    // Tool modes; any other value enables no picking, moving or sliders.
    static constexpr int8_t kModeSelect = 0;
    static constexpr int8_t kModeMove = 1;
    static constexpr int8_t kModeRotate = 2;
    // What MouseMove (and MouseDown) answer.
    static constexpr int32_t kNothing = 0;
    static constexpr int32_t kTurned = 1;
    static constexpr int32_t kMoved = 2;
    static constexpr int32_t kRefused = 3;

    // Not owned: the scene shown, whose object list supplies the current object.
    CScene3D* scene;
    // The picture shown, as large as the window area.
    std::unique_ptr<CImageView> screenImage;
    // The scene is rendered into these two, centred in the screen image.
    std::unique_ptr<CImage32> sceneImage;
    std::unique_ptr<CImage32> shadowImage;
    // An optional picture copied under the scene (the canvas under the 3D object); not owned.
    CImage32* background = nullptr;
    // Its size fixes the aspect of the scene image.
    NRECT imageRect{0, 0, 640, 480};
    bool dragging = false;
    int32_t lastX = 0;
    int32_t lastY = 0;
    // 0 left, 1 right.
    int8_t button = 0;
    bool grabRy = false;
    bool grabRx = false;
    bool grabRz = false;
    int8_t mode = kModeSelect;

    explicit CScene3DView(CScene3D* scene);
    ~CScene3DView();
    CScene3DView(const CScene3DView&) = delete;
    CScene3DView& operator=(const CScene3DView&) = delete;

    // The imageRect size fitted into w x h, at (0, 0).
    NRECT GetImageRect(int32_t w, int32_t h) const;
    // The scene and shadow images take the fitted size, the screen image w x h; then Redraw.
    void Resize(platform::HWND window, int32_t w, int32_t h);
    // Picks in select mode, grabs or resets sliders in rotate mode and starts a drag; answers what
    // the MouseMove it ends with answers (a held slider applies at once).
    int32_t MouseDown(platform::HWND window, int32_t x, int32_t y, int32_t mouseButton);
    int32_t MouseMove(platform::HWND window, int32_t x, int32_t y);
    void MouseUp();
    // Page Up/Down and the plus and minus keys move the camera; in rotate mode the arrows turn the
    // current object in 15-degree steps.
    void KeyDown(platform::HWND window, int32_t key);
    // The wheel: the camera comes nearer (ZoomIn) or goes back. Neither the wheel nor the keys take
    // the camera closer than kMinCameraDistance: at its target and past it the view would turn
    // inside out.
    void ZoomIn(platform::HWND window);
    void ZoomOut(platform::HWND window);
    static constexpr double kMinCameraDistance = 1;
    // The object under a point of the screen image (the stage for empty ground, or -1).
    int32_t PickAt(int32_t x, int32_t y);
    void Redraw(platform::HWND window);
    // Paints the screen image at the window's corner; nothing without a window.
    void Present(platform::HWND window);

    // The scene image's place in the screen image.
    int32_t OffsetX() const;
    int32_t OffsetY() const;
    NRECT GetRySliderRect() const;
    NRECT GetRxSliderRect() const;
    NRECT GetRzSliderRect() const;
    // In rotate mode, for an object that is neither the stage nor a camera (yaw: nor a billboard,
    // whose yaw follows the camera).
    bool CanRotateX(const CObject3D* object) const;
    bool CanRotateY(const CObject3D* object) const;
    bool CanRotateZ(const CObject3D* object) const;

    // Camera and object steps by the absolute camera distance.
    static double ZoomStep(double distance);
    static double PanStep(double distance);
    static double MoveStep(double distance);
    // The angle of a slider at an offset from its centre: 2 degrees per pixel within -180 .. 180.
    static double SliderAngle(int32_t offset);
    // An angle in whole degrees stepped to the next multiple of 15 up or down.
    static int32_t StepAngle15(int32_t degrees, bool up);

private:
    CObjects3DList* List() const;
    CObject3D* Current() const;
    // Moves the camera by the zoom step of its distance, nearer (-1) or farther (+1).
    void StepDistance(int32_t direction);
    void DrawSliders(const CObject3D& object);
};

}  // namespace tavu
