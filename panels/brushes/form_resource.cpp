/*
 * Draws the icons once, at construction, and keeps each as a hidden image component that other
 * code finds by name through Picture. One buffer is redrawn for every icon and passed to
 * AddPicture, so the names and the drawing indices must stay in step.
 */
#include "panels/brushes/form_resource.h"

#include "image/image32.h"
#include "panels/brushes/icon_art.h"
#include "panels/brushes/tool_table.h"
#include "platform/forms_image.h"

namespace tavu {

using namespace platform;

TFormResource* FormResource = nullptr;

namespace {

// The form owns the new image, which goes away in DestroyComponents. The caller reuses its buffer
// afterwards, so the image must not depend on those pixels staying unchanged.
void AddPicture(TForm* form, const char* name, const CImage32& picture) {
    TImage* image = new TImage(form, name);
    image->SetAutoSize(true);
    image->SetPicture(picture.pixels, picture.width, picture.height);
    image->Hide();
}

// A name's position is the index passed to DrawSnapIcon, so reordering the names would attach them
// to the wrong pictures.
const char* const kBrushSnapNames[7] = {"ImageAlignBrushOff",     "ImageAlignBrushPara",   "ImageAlignBrushXY",
                                        "ImageAlignBrush3D",      "ImageAlignBrushConcent", "ImageAlignBrushCircle",
                                        "ImageAlignBrushCurve"};
const char* const kShapeSnapNames[4] = {"ImageAlignShapeOff", "ImageAlignShapeGrid", "ImageAlignShapeCm",
                                        "ImageAlignShapeMm"};
const char* const kCurveNames[4] = {"ImageCurveClose", "ImageCurveRotate", "ImageCurveUpdown", "ImageCurveMirror"};

}  // namespace

TFormResource::TFormResource() : TForm("TFormResource") {
    FormResource = this;
    SetCaption("FormResource");
    CImage32 picture;
    for (int32_t i = 0; i < kToolCount; ++i) {
        DrawToolIcon(i, &picture);
        AddPicture(this, kToolRows[i].icon, picture);
    }
    DrawToolIcon(-1, &picture);
    AddPicture(this, "ImageNone", picture);
    // Snap icons are drawn at 18 by 18, the curve icons below at 20 by 20.
    picture.Resize(18, 18);
    for (int32_t k = 0; k < 7; ++k) {
        DrawSnapIcon(0, k, &picture);
        AddPicture(this, kBrushSnapNames[k], picture);
    }
    for (int32_t k = 0; k < 4; ++k) {
        DrawSnapIcon(1, k, &picture);
        AddPicture(this, kShapeSnapNames[k], picture);
    }
    picture.Resize(20, 20);
    for (int32_t k = 0; k < 4; ++k) {
        DrawSnapIcon(2, k, &picture);
        AddPicture(this, kCurveNames[k], picture);
    }
}

TFormResource::~TFormResource() {
    // A form created later may have taken over the global, which then has to stay.
    if (FormResource == this) FormResource = nullptr;
    DestroyComponents();
}

// The cast also gives null when the name belongs to a component that is not an image.
TImage* TFormResource::Picture(const char* name) const { return dynamic_cast<TImage*>(FindComponent(name)); }

}  // namespace tavu
