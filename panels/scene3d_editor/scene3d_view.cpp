/*
 * Shows a 3D scene in a window and turns mouse and key input into changes of the selection, the
 * current object or the camera. Input handlers alter the scene and then call Redraw, which renders
 * into the scene and shadow images, lays both centred on the screen image, adds the angle sliders
 * and presents the result. A drag runs from MouseDown through MouseMove to MouseUp, sharing the
 * button, the last position and the grabbed sliders. Resize has to give the images their real size
 * first, since they start at 1x1.
 */
#include "panels/scene3d_editor/scene3d_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/blt_info.h"
#include "image/safe_math.h"
#include "image/size_fit.h"
#include "platform/input_virtual_keys.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/pick_object3d.h"
#include "scene3d/render_scene3d.h"
#include "scene3d/scene3d.h"
#include "support/key_down.h"

namespace tavu {

namespace {

// Redraw both fills the shadow image with this value and passes it as the key colour of the blit,
// so the two uses must stay equal.
constexpr uint32_t kNoShadow = 0xffff0000;

// Windows virtual keys of the view.
constexpr int32_t kKeyPageUp = 33;
constexpr int32_t kKeyPageDown = 34;
// The four arrow codes are consecutive, and KeyDown relies on that when it tests the range from
// left to down.
constexpr int32_t kKeyLeft = 37;
constexpr int32_t kKeyUp = 38;
constexpr int32_t kKeyRight = 39;
constexpr int32_t kKeyDown = 40;
constexpr int32_t kKeyPadPlus = 107;
constexpr int32_t kKeyPadMinus = 109;
constexpr int32_t kKeyPlus = 187;
constexpr int32_t kKeyMinus = 189;

// Asked afresh on each mouse event, so pressing or releasing Alt in the middle of a drag switches
// between moving the camera and using the tool.
bool AltDown() {
    return IsKeyDown(platform::VK_MENU);
}

// (a, b) turned in the plane by the angle.
CVector3 TurnInPlane(double a, double b, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return CVector3(a * c - b * s, a * s + b * c, 0);
}

}  // namespace

CScene3DView::CScene3DView(CScene3D* viewScene)
    : scene(viewScene),
      screenImage(std::make_unique<CImageView>()),
      sceneImage(std::make_unique<CImage32>(1, 1)),
      shadowImage(std::make_unique<CImage32>(1, 1)) {}

CScene3DView::~CScene3DView() = default;

CObjects3DList* CScene3DView::List() const { return scene ? scene->objects : nullptr; }

// Null without a scene, a list or a current object. A non-null result therefore also proves that
// scene is set, which MouseMove, KeyDown and Redraw rely on when they use scene->camera.
CObject3D* CScene3DView::Current() const {
    CObjects3DList* list = List();
    return list ? list->objects.GetCurrent() : nullptr;
}

// Keeps just the size of the fit and drops its position; centring is left to OffsetX and OffsetY.
NRECT CScene3DView::GetImageRect(int32_t w, int32_t h) const {
    NRECT fit;
    FitSizeKeepAspect(w, h, imageRect.width, imageRect.height, &fit);
    return NRECT(0, 0, fit.width, fit.height);
}

// The scene and shadow images must have the same size, as one render fills both and they are laid
// at the same offset. The screen image covers the whole window area.
void CScene3DView::Resize(platform::HWND window, int32_t w, int32_t h) {
    const NRECT r = GetImageRect(w, h);
    sceneImage->Resize(r.width, r.height);
    shadowImage->Resize(r.width, r.height);
    screenImage->Resize(w, h);
    Redraw(window);
}

// Left edge of the scene image on the screen image: widths of 640 and 480 give 320 - 240 = 80.
// PickAt subtracts the same offset that Redraw draws with.
int32_t CScene3DView::OffsetX() const { return screenImage->width / 2 - sceneImage->width / 2; }
int32_t CScene3DView::OffsetY() const { return screenImage->height / 2 - sceneImage->height / 2; }

// The bars are 180 pixels long, a length SliderAngle counts on. This one ends 30 pixels from the
// right edge at y 30, just where the vertical bar begins.
NRECT CScene3DView::GetRySliderRect() const { return NRECT(screenImage->width - 210, 10, 180, 20); }
NRECT CScene3DView::GetRxSliderRect() const { return NRECT(screenImage->width - 30, 30, 20, 180); }
NRECT CScene3DView::GetRzSliderRect() const { return NRECT(10, screenImage->height - 30, 180, 20); }

bool CScene3DView::CanRotateX(const CObject3D* object) const {
    return mode == kModeRotate && object && object->IsSolid();
}
// A billboard object is refused this angle only; the other two stay free.
bool CScene3DView::CanRotateY(const CObject3D* object) const { return CanRotateX(object) && !object->billboard; }
bool CScene3DView::CanRotateZ(const CObject3D* object) const { return CanRotateX(object); }

// Steps grow with the distance, so stepping in and out need not cancel across a threshold: 400
// goes in by 15 to 385, then out by 10 to 395.
double CScene3DView::ZoomStep(double distance) {
    const double d = std::fabs(distance);
    if (d >= 2000) return 100;
    if (d >= 800) return 40;
    if (d >= 600) return 20;
    if (d >= 400) return 15;
    if (d >= 100) return 10;
    if (d >= 30) return 5;
    if (d >= 10) return 2;
    return 1;
}

double CScene3DView::PanStep(double distance) {
    const double d = std::fabs(distance);
    if (d >= 1000) return 5;
    if (d >= 500) return 2;
    if (d >= 100) return 1;
    if (d >= 30) return 0.5;
    if (d >= 10) return 0.25;
    return 0.1;
}

double CScene3DView::MoveStep(double distance) {
    const double d = std::fabs(distance);
    if (d >= 3000) return 5;
    if (d >= 1000) return 2;
    if (d >= 300) return 1;
    return 0.25;
}

// Takes pixels from the middle of a bar, 2 degrees each: 45 gives a quarter turn and 90 a half
// turn. The clamp holds the angle at a half turn when the pointer is dragged beyond the bar.
double CScene3DView::SliderAngle(int32_t offset) {
    return std::clamp(offset * (1.0 / 90) * std::numbers::pi, -std::numbers::pi, std::numbers::pi);
}

// Goes to the next multiple of 15, or a full step when already on one: 20 goes up to 30 or down to
// 15, and 30 goes up to 45 or down to 15.
int32_t CScene3DView::StepAngle15(int32_t a, bool up) {
    const int32_t r = a % 15;
    if (up) return r != 0 ? a + 15 - r : a + 15;
    return r != 0 ? a - r : a - 15;
}

// Takes screen image coordinates and picks within the same rectangle that Redraw renders to, so
// that a hit matches what is seen there.
int32_t CScene3DView::PickAt(int32_t x, int32_t y) {
    if (!scene) return -1;
    return PickObject3D(*scene, NRECT(0, 0, sceneImage->width, sceneImage->height), x - OffsetX(), y - OffsetY());
}

int32_t CScene3DView::MouseDown(platform::HWND window, int32_t x, int32_t y, int32_t mouseButton) {
    button = int8_t(mouseButton);
    // Stored before the closing call of MouseMove, which then sees a movement of zero: a press
    // sets a grabbed slider at once but shifts neither object nor camera.
    lastX = x;
    lastY = y;
    dragging = true;
    CObjects3DList* list = List();
    if (mode == kModeRotate) {
        const bool inRy = GetRySliderRect().Contains(x, y);
        const bool inRx = GetRxSliderRect().Contains(x, y);
        const bool inRz = GetRzSliderRect().Contains(x, y);
        if (mouseButton == 0) {
            grabRy = grabRy || inRy;
            grabRx = grabRx || inRx;
            grabRz = grabRz || inRz;
        } else if (mouseButton == 1) {
            // The right button resets without grabbing the bar; a grab would let the MouseMove
            // below overwrite the zero with the pointer's angle.
            if (CObject3D* current = Current()) {
                if (inRy) current->ry = 0;
                if (inRx) current->rx = 0;
                if (inRz) current->rz = 0;
            }
        }
    }
    if (mode == kModeSelect && !AltDown() && list) {
        int32_t hit = PickAt(x, y);
        const int32_t current = list->Count() > 0 ? list->objects.GetCurrentIndex() : -1;
        if (hit != current) {
            // A click on empty space falls back to the stage, so the selection is not simply
            // cleared.
            if (hit == -1) hit = list->FindStage();
            // Makes hit the current and only selected object; nothing for -1.
            list->objects.SetCurrent(hit);
        }
    }
    return MouseMove(window, x, y);
}

int32_t CScene3DView::MouseMove(platform::HWND window, int32_t x, int32_t y) {
    CObject3D* object = Current();
    if (!dragging || !object) return kNothing;
    const int32_t dx = x - lastX, dy = y - lastY;
    int32_t result = kNothing;
    if (grabRy) {
        const NRECT r = GetRySliderRect();
        if (CanRotateY(object)) {
            // Sliders follow the pointer's absolute position, not the movement since the last
            // event. The sign is turned here and again in DrawSliders: 45 pixels right of the
            // middle stores -90 degrees, and the mark is drawn 45 pixels right.
            object->ry = -SliderAngle(x - (r.x + r.width / 2));
            result = kTurned;
        } else {
            result = kRefused;
        }
    }
    if (grabRx) {
        const NRECT r = GetRxSliderRect();
        if (CanRotateX(object)) {
            object->rx = SliderAngle(y - (r.y + r.height / 2));
            result = kTurned;
        } else {
            result = kRefused;
        }
    }
    if (grabRz) {
        const NRECT r = GetRzSliderRect();
        if (CanRotateZ(object)) {
            object->rz = SliderAngle(x - (r.x + r.width / 2));
            result = kTurned;
        } else {
            result = kRefused;
        }
    }
    CCamera3D& camera = scene->camera;
    if (AltDown()) {
        if (button == 0) {
            // 0.01 radian per pixel, so a drag of 100 pixels turns the camera by one radian. The
            // result stays as it was, since no object changed.
            camera.rx -= dy * 0.01;
            camera.ry -= dx * 0.01;
        } else if (button == 1) {
            // Turns the axes by the camera's angles, X before Y, so that panning runs along the
            // screen however the camera is turned.
            CVector3 right(-1, 0, 0), up(0, 1, 0);
            right.RotateX(camera.rx);
            right.RotateY(camera.ry);
            up.RotateX(camera.rx);
            up.RotateY(camera.ry);
            const double s = PanStep(camera.distance);
            camera.ax += right.x * dx * s + up.x * dy * s;
            camera.ay += right.y * dx * s + up.y * dy * s;
            camera.az += right.z * dx * s + up.z * dy * s;
        }
    } else if (mode == kModeMove && object->type != CObject3D::kCamera) {
        if (object->IsStage()) {
            result = kRefused;
        } else if (button == 0) {
            // Turns the drag by the camera's ry so that the object follows the pointer and not the
            // world axes. dy is negated because screen y grows downwards.
            const CVector3 p = TurnInPlane(dx, 0, camera.ry), q = TurnInPlane(0, -dy, camera.ry);
            const double s = MoveStep(camera.distance);
            object->MoveHorizontal((p.x + q.x) * s, (p.y + q.y) * s);
            result = kMoved;
        } else if (button == 1) {
            object->MoveVertical(-MoveStep(camera.distance) * dy);
            result = kMoved;
        }
    }
    Redraw(window);
    // The new position becomes the base of the next event, so object and camera movements add up
    // step by step.
    lastX = x;
    lastY = y;
    return result;
}

void CScene3DView::MouseUp() {
    dragging = grabRy = grabRx = grabRz = false;
}

void CScene3DView::KeyDown(platform::HWND window, int32_t key) {
    CObject3D* object = Current();
    if (!object) return;
    if (key == kKeyPageUp || key == kKeyPadPlus || key == kKeyPlus) {
        StepDistance(-1);
        Redraw(window);
    } else if (key == kKeyPageDown || key == kKeyPadMinus || key == kKeyMinus) {
        StepDistance(1);
        Redraw(window);
    }
    if (mode == kModeRotate && key >= kKeyLeft && key <= kKeyDown) {
        // Works in whole degrees and writes both angles back, so the one not stepped also loses
        // its fraction.
        int32_t a = TruncToInt32(RadToDeg(object->rx)), b = TruncToInt32(RadToDeg(object->ry));
        if (key == kKeyUp || key == kKeyDown) a = StepAngle15(a, key == kKeyUp);
        if (key == kKeyRight || key == kKeyLeft) b = StepAngle15(b, key == kKeyRight);
        object->rx = DegToRad(a);
        object->ry = DegToRad(b);
        Redraw(window);
    }
}

// Needs a scene; its callers check for one. The step is chosen from the distance before the
// change, and kMinCameraDistance stops zooming in.
void CScene3DView::StepDistance(int32_t direction) {
    double& distance = scene->camera.distance;
    distance = std::max(kMinCameraDistance, distance + direction * ZoomStep(distance));
}

void CScene3DView::ZoomIn(platform::HWND window) {
    if (!scene) return;
    StepDistance(-1);
    Redraw(window);
}

void CScene3DView::ZoomOut(platform::HWND window) {
    if (!scene) return;
    StepDistance(1);
    Redraw(window);
}

void CScene3DView::Redraw(platform::HWND window) {
    const CObject3D* object = Current();
    if (!object) return;
    screenImage->FillChecker(0xffd0d0d0, 0xffe8e8e8, 8);
    // White first, so that a background smaller than the scene image leaves no stale pixels.
    sceneImage->Fill(0xffffffff);
    if (background && background->pixels) sceneImage->CopyFrom(0, 0, *background);
    shadowImage->Fill(kNoShadow);
    // Must come before the render, as handlers change only the camera's angles, distance and aim.
    scene->camera.UpdateEye();
    const int32_t w = sceneImage->width, h = sceneImage->height;
    RenderScene3D(*scene, *sceneImage, *shadowImage, NRECT(0, 0, w, h));
    const int32_t ox = OffsetX(), oy = OffsetY();
    screenImage->CopyFrom(ox, oy, *sceneImage);
    TBltInfo32 shadows;
    shadows.mode = 5;
    shadows.opacity = 16;
    shadows.keyColor = kNoShadow;
    screenImage->BltImage(shadows, ox, oy, *shadowImage);
    screenImage->DrawRectOutline(ox, oy, w, h, 0xff000000, 128);
    // Drawn last so that neither the scene nor the shadows cover the sliders.
    if (mode == kModeRotate && object->IsSolid()) DrawSliders(*object);
    Present(window);
}

void CScene3DView::DrawSliders(const CObject3D& object) {
    CImageView& s = *screenImage;
    const NRECT ry = GetRySliderRect(), rx = GetRxSliderRect(), rz = GetRzSliderRect();
    for (const NRECT& r : {ry, rx, rz}) s.FillRect(r.x, r.y, r.width, r.height, 0xffffffff);
    for (int32_t j = 0; j < 4; ++j) {
        // Marks stand at 0, 45, 90 and 135 pixels; the longer one at 90 is the middle, which means
        // 0 degrees.
        const int32_t length = j == 2 ? 6 : 4;
        for (const NRECT& r : {ry, rz}) {
            const int32_t x = r.x + (r.width / 4) * j;
            s.BlendVLine(x, r.y, r.y + length - 1, 0xff000000, 128);
        }
        const int32_t y = rx.y + (rx.height / 4) * j;
        s.BlendHLine(rx.x, rx.x + length - 1, y, 0xff000000, 128);
    }
    if (CanRotateY(&object)) {
        const int32_t x = TruncToInt32(ry.x + ry.width / 2 - RadToDeg(object.ry) / 360 * ry.width);
        s.BlendVLine(x, ry.y, ry.y + ry.height - 1, 0xffff0000, 255);
    }
    // The inverse of SliderAngle: 90 degrees gives 90 / 360 * 180 = 45 pixels below the middle. No
    // check is needed, since Redraw calls this only when CanRotateX holds.
    const int32_t y = TruncToInt32(RadToDeg(object.rx) / 360 * rx.height + rx.y + rx.height / 2);
    s.BlendHLine(rx.x, rx.x + rx.width - 1, y, 0xffff0000, 255);
    if (CanRotateZ(&object)) {
        const int32_t x = TruncToInt32(RadToDeg(object.rz) / 360 * rz.width + rz.x + rz.width / 2);
        s.BlendVLine(x, rz.y, rz.y + rz.height - 1, 0xffff0000, 255);
    }
    for (const NRECT& r : {ry, rx, rz}) s.DrawRectOutline(r.x, r.y, r.width, r.height, 0xff000000, 255);
    // Darkens the finished bar, outline included, to show that this angle is locked.
    if (!CanRotateY(&object)) s.BlendRect(ry.x, ry.y, ry.width, ry.height, 0xff000000, 64);
}

void CScene3DView::Present(platform::HWND window) {
    // Without a window the images are still composed, but nothing is shown.
    if (window) screenImage->DrawToWindow(window);
}

}  // namespace tavu
