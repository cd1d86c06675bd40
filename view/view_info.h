// The transform between the pixels of a view and the pixels of its document: zoom (changed in
// steps of a fixed list or clamped to its ends), scroll offset, rotation and a left-right mirror.
//
// The offset means one of two things, chosen for every view at once by the settings record: in
// bitmap-priority display it is the shift of the document centre from the view centre, in
// vector-priority display the view position of the canvas origin. The transform reads that
// choice, the canvas size and its view's sizes through its owner at every call.
#pragma once

#include <cstdint>
#include <vector>

namespace tavu {

class CMangaView;

class CMangaViewInfo {
public:
    CMangaView* owner;
    std::vector<double> zoomSteps;
    double zoom = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // Radians, in [0, 2 pi).
    double angle = 0.0;
    // -1 while mirrored left-right.
    double scaleX = 1.0;
    double scaleY = 1.0;

    explicit CMangaViewInfo(CMangaView* ownerView);
    ~CMangaViewInfo();
    CMangaViewInfo(const CMangaViewInfo&) = delete;
    CMangaViewInfo& operator=(const CMangaViewInfo&) = delete;

    void BuildZoomSteps();
    void SetZoomClamped(double z);
    // The step equal to z (exact), else the largest step below it (the first when none is).
    double FindZoomStep(double z, uint32_t* index, bool* exact) const;
    double GetZoomStep(int32_t index) const;
    void ZoomIn();
    void ZoomOut();

    void AddOffset(double dx, double dy) {
        offsetX += dx;
        offsetY += dy;
    }
    void SetOffsetRaw(double x, double y) {
        offsetX = x;
        offsetY = y;
    }
    // Below zoom 1 the offsets become whole numbers (toward zero).
    void RoundOffset();
    // Any finite angle is brought into [0, 2 pi); one that is not finite counts as 0.
    void SetRotation(double a);
    bool IsTransformed() const { return angle != 0 || scaleX != 1 || scaleY != 1; }
    bool IsMirrored() const { return scaleX != 1; }
    // A drag of (dx, dy) window pixels moves the picture by as much on screen, whatever the turn.
    void ScrollBy(double dx, double dy);

    void ViewToCanvas(double vx, double vy, double* cx, double* cy) const;
    void CanvasToView(double cx, double cy, double* vx, double* vy) const;
    // View space measured from the view centre (bitmap-priority) or its top-left (vector-priority).
    void CanvasToOffsetSpace(double cx, double cy, double* x, double* y) const;
    void CanvasToOffsetSpaceAt(double ax, double ay, double cx, double cy, double* x, double* y) const;
    // Position inside a buffer that covers only the visible part of the zoomed canvas.
    void CanvasToBuffer(double cx, double cy, double* x, double* y) const;
    void CanvasToBufferAt(double ax, double ay, double cx, double cy, double* x, double* y) const;
    void AddOffsetTo(double x, double y, double* outX, double* outY) const {
        *outX = offsetX + x;
        *outY = offsetY + y;
    }

private:
    bool Centred() const;
    double CanvasW() const;
    double CanvasH() const;
    double ViewW() const;
    double ViewH() const;
};

// An angle brought into [0, 2 pi); 0 for one that is not finite.
double NormalizeTurn(double angle);

}  // namespace tavu
