// The object window's commands on the objects of the active vector layer: adding shapes, page
// guides and pictures, converting one object into another kind, moving, centring, mirroring and
// scaling the selected objects, selecting, deleting and duplicating. Each works through the input
// controller of a document window (its document, view, undo history and paint state) and answers
// the event flags of the windows to refresh, 0 when it changed nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/event_flags.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/rect.h"
#include "image/vector2.h"
#include "vector/comic_page_prop.h"

namespace tavu {

class CMangaEvent;
class CMangaLayer;
class CMangaVector;

// Event flags the object commands answer.
constexpr uint32_t kObjectFlagsAdded =
    kEventLayerList | kEventNaviRedraw | kEventObjectLayout | kEventFillerLayout;
constexpr uint32_t kObjectFlagsChanged =
    kEventNaviLayout | kEventObjectLayout | kEventLayerLayout | kEventFillerLayout;
constexpr uint32_t kObjectFlagsDeleted = kEventObjectLayout | kEventFillerLayout;
constexpr uint32_t kObjectFlagsScaled =
    kEventLayerList | kEventNaviLayout | kEventObjectLayout | kEventFillerLayout;

// Four points forming an axis-aligned rectangle, in either order of turning: its corner and size
// (made positive by moving the corner). False for any other point list.
bool GetFrameRectangle(const std::vector<CVector2<double>>& points, double* x, double* y, double* w, double* h);

// The active layer when it is a vector layer, else null.
CMangaLayer* ActiveVectorLayer(CMangaEvent& controller);

// Where a new shape of the add dialog goes: at the typed position, centred on the view, or
// centred on the canvas.
enum class TObjectPlacement : int32_t { kTyped = 0, kViewCentre = 1, kCanvasCentre = 2 };

// The rectangle, ellipse, frame and rectangular frame of the add dialog (kind 1, 3, 5 or 6), in
// the foreground colour and the shape opacity. Sizes at or below 0, and numbers that are not
// finite, add nothing.
uint32_t CmdAddShapeObject(CMangaEvent& controller, int8_t kind, TObjectPlacement placement, double x, double y,
                           double w, double h);
// A star of 2n corners (radius in pixels, inner ratio, corner count) about the canvas point under
// the middle of the window's client area (clientWidth x clientHeight), kept on the canvas.
uint32_t CmdAddStarObject(CMangaEvent& controller, double radius, double ratio, int32_t corners, int32_t clientWidth,
                          int32_t clientHeight);
// A comic page guide named as given; null when the layer refuses a new object.
CMangaVector* AddComicPageObject(CMangaEvent& controller, const std::string& name, const TComicPageProp& page);
// Where a new 3D scene goes: the bounds of the active selection's pixels when it has any, else 640 x 480
// centred on the canvas point under the middle of the window's client area (clientWidth x
// clientHeight), that point kept on the canvas.
NRECT NewScene3DRectangle(CMangaEvent& controller, int32_t clientWidth, int32_t clientHeight);
// A 3D scene object named as given on the rectangle, with an empty scene, its insertion recorded as
// "Vector (3D)"; null when the layer refuses a new object. The caller fills the scene and then
// rebuilds the thumbnails.
CMangaVector* AddScene3DObject(CMangaEvent& controller, const NRECT& rect, const std::string& name);
// A placed image at (0, 0) in its pixel size with the document's resolution, named as given.
CMangaVector* AddImageObject32(CMangaEvent& controller, const CImage32& image, const std::string& name);
// A scanned page of 1, 8 or 32 bits (the image of that depth is read) with its resolution (at
// least 10 dpi); its insertion is recorded so that later steps address the right objects.
CMangaVector* AddScannedObject(CMangaEvent& controller, int32_t depth, const CImage32& image32, const CImage8& image8,
                               const CImage1& image1, int32_t dpi, const std::string& name);
// The panels after an object of the layer was built or changed: the layer's reduced image, the
// canvas and the view caches.
void RefreshObjectLayer(CMangaEvent& controller, CMangaLayer* layer);

enum class TObjectConversion : int32_t { kToLine, kToStroke, kToPolygon, kToFrame, kToFrameRect };
// Converts the current object (exactly one selected) in place with one undo step "Vector Convert".
// A polygon takes the paint state's frame line width when it becomes a frame.
uint32_t CmdConvertObject(CMangaEvent& controller, TObjectConversion conversion);
// The raster of the current image or text object onto the clipboard; false when there is none or
// the clipboard refused it.
bool CmdCopyObjectImage(CMangaEvent& controller);

// Moves the selected objects by the offset (rounded to whole pixels by the move command).
uint32_t CmdMoveObjects(CMangaEvent& controller, double dx, double dy);
uint32_t CmdCenterObjects(CMangaEvent& controller);
// Left-right (vertical false) or top-bottom mirror of the selected objects, one whole-layer step.
uint32_t CmdMirrorObjects(CMangaEvent& controller, bool vertical);
// Scales the selected objects by the percentages, positions too unless fixed. Percentages that are
// not finite or at or below 0 change nothing and record nothing.
uint32_t CmdScaleObjects(CMangaEvent& controller, double percentX, double percentY, bool fixed);

// The Select menu; both change nothing on an empty or raster layer and record no undo step.
bool SelectAllObjects(CMangaLayer* layer);
bool InvertObjectSelection(CMangaLayer* layer);

// Deletes the selected objects: one object-level step for a single one, a whole-layer step for
// several.
uint32_t CmdDeleteObjects(CMangaEvent& controller);
// A copy of the current object right after it, current and alone selected.
uint32_t CmdDuplicateObject(CMangaEvent& controller);

}  // namespace tavu
