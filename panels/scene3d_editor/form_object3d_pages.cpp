// The 3D scene editor's side panel: the page of the current object's type, filled from the object,
// and its controls written back into the object (or, on the camera page, into the editor's camera).
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "image/safe_math.h"
#include "panels/scene3d_editor/edit_number.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_page_control.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "scene3d/scene3d_edit.h"
#include "support/number_text.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Windows virtual keys of the full stop and of the numeric pad's decimal point: typing them leaves
// a number half written, so they apply nothing.
constexpr uint16_t kKeyPeriod = 190;
constexpr uint16_t kKeyDecimal = 110;

// After an edit ShowObjectPage writes the stored number back into the field. Applied at "2.", that
// could replace the text with a finished number, and the point would be gone before the 5 of "2.5"
// is typed.
bool IsPointKey(uint16_t key) { return key == kKeyPeriod || key == kKeyDecimal; }

// A typed division or step count, held to 1 .. 1024 as the arrows hold it.
bool ReadCount(const TEdit* edit, int32_t* value) {
    int64_t n = 0;
    // Text that is not a whole number leaves the value alone and returns false. A typed 0 becomes
    // 1, and 5000 becomes 1024.
    if (!ReadEditInteger(edit, &n)) return false;
    *value = ClampDivision3D(n);
    return true;
}

// Two decimals serve the primitives; the mesh page asks for one.
std::string Short(double v, int32_t decimals = 2) { return RealToShortString(v, decimals); }

// Writing a text, even the same one, moves the caret to the start of the field. Skipping equal
// texts lets the user go on typing while the page is refilled after each key.
void SetText(TEdit* edit, const std::string& text) {
    if (edit->Text() != text) edit->SetText(text);
}

// A box, roof or stairway with x = y = z, or a plane with x = z, has no long side: its long-side
// division count is 1.
bool HasEqualSides(const CObject3D& p) {
    // The comparison is exact: sides of 200, 200 and 200 count as equal, 200, 200 and 200.01 do
    // not. Cameras and meshes fall to the default and give false.
    switch (p.type) {
        case CObject3D::kBox:
            return p.box.x == p.box.y && p.box.y == p.box.z;
        case CObject3D::kPlane:
            return p.plane.x == p.plane.z;
        case CObject3D::kRoof:
            return p.roof.x == p.roof.y && p.roof.y == p.roof.z;
        case CObject3D::kStairway:
            return p.stairway.x == p.stairway.y && p.stairway.y == p.stairway.z;
        default:
            return false;
    }
}

// The long side's count as the page shows it and an edit of the page stores it.
int32_t LongDivisions(const CObject3D& p) { return HasEqualSides(p) ? 1 : p.divlong; }

// The division counts typed on a page; the long one is 1 without a long side.
bool ReadDivisions(const TEdit* longEdit, const TEdit* shortEdit, CObject3D* p) {
    if (!ReadCount(longEdit, &p->divlong) || !ReadCount(shortEdit, &p->divshort)) return false;
    // Reads the sizes from the object, so the caller must have stored the typed sizes before it
    // calls this.
    if (HasEqualSides(*p)) p->divlong = 1;
    return true;
}

// The division controls of a page: the long side's label, edit and arrows are enabled only while
// the sides differ. Showing the page changes nothing in the object: only an edit stores the counts.
void ShowDivisions(const CObject3D& p, bool equal, TLabel* longLabel, TEdit* longEdit, TUpDown* longUpDown,
                   TEdit* shortEdit, TUpDown* shortUpDown) {
    const int32_t divlong = LongDivisions(p);
    // StepEdit counts from the text of the field, so the arrows' position is just kept in line
    // with it.
    longUpDown->SetPosition(divlong);
    shortUpDown->SetPosition(p.divshort);
    SetText(longEdit, std::to_string(divlong));
    SetText(shortEdit, std::to_string(p.divshort));
    longLabel->SetEnabled(!equal);
    longEdit->SetEnabled(!equal);
    longUpDown->SetEnabled(!equal);
}

}  // namespace

// Fills the controls for the current object's type, then leaves that type's tab as the one
// visible. The handlers bound in BindPageEvents test FFilling and do nothing while it is set,
// otherwise a half-filled page would be written back into the object. Code added between setting
// and clearing the flag must not return early, or the page would stop reacting to the user.
void TFormObject3D::ShowObjectPage() {
    CObject3D* p = CurrentObject();
    if (!p) return;
    CWaitCursorScope wait;
    FFilling = true;
    TTabSheet* page = nullptr;
    switch (p->type) {
        case CObject3D::kCamera: {
            page = TabSheetCamera;
            CheckBoxDefaultCamera->SetChecked(p->camera.defaultCamera);
            // The mark can be given to this camera but not taken away here: ticking the box on
            // another camera moves it. With a single camera, or on the default one, the box is
            // therefore disabled.
            CheckBoxDefaultCamera->SetEnabled(FObjects.CountOfType(CObject3D::kCamera) >= 2 &&
                                              !p->camera.defaultCamera);
            const int32_t angle = TruncToInt32(p->camera.angle);
            if (TrackBarCameraAngle->Position() != angle) TrackBarCameraAngle->SetPosition(angle);
            // Rounded before it is cut to an integer, because the way from degrees to radians and
            // back can turn 30 into 29.999..., and cutting alone would show 29. The bar is moved
            // just when its position differs.
            const int32_t rot = TruncToInt32(RoundHalfAway(RadToDeg(p->camera.rz)));
            if (TrackBarCameraRot->Position() != rot) TrackBarCameraRot->SetPosition(rot);
            // The captions take the bars' own positions, so the text agrees with what the bar
            // shows.
            LabelCameraAngleValue->SetCaption(std::to_string(TrackBarCameraAngle->Position()) + " deg");
            LabelCameraRotValue->SetCaption(std::to_string(TrackBarCameraRot->Position()) + " deg");
            UpdateCameraButton();
            break;
        }
        case CObject3D::kBox: {
            page = TabSheetBox;
            SetText(EditBoxX, Short(p->box.x));
            SetText(EditBoxY, Short(p->box.y));
            SetText(EditBoxZ, Short(p->box.z));
            const bool equal = HasEqualSides(*p);
            ShowDivisions(*p, equal, LabelBoxLong, EditBoxDivLong, UpDownBoxDivLong, EditBoxDivShort,
                          UpDownBoxDivShort);
            break;
        }
        case CObject3D::kPlane: {
            page = TabSheetPlane;
            // No template stays selected: the box works as a command, and it is cleared again when
            // the page is refilled after a template has been applied.
            ComboBoxPlaneTemplate->SetItemIndex(-1);
            SetText(EditPlaneX, Short(p->plane.x));
            SetText(EditPlaneZ, Short(p->plane.z));
            const bool equal = HasEqualSides(*p);
            ShowDivisions(*p, equal, LabelPlaneLong, EditPlaneDivLong, UpDownPlaneDivLong, EditPlaneDivShort,
                          UpDownPlaneDivShort);
            // The size of one cell of the grid.
            const double longer = std::max(p->plane.x, p->plane.z), shorter = std::min(p->plane.x, p->plane.z);
            // The long count divides the longer side and the short count the shorter one: a plane
            // of 400 by 300 with counts 4 and 2 shows 100 cm and 150 cm. A square plane has no
            // long side, so that caption is empty. The lower bound of 1 keeps a count of 0 from
            // causing a division by zero.
            LabelPlaneLongValue->SetCaption(equal ? std::string()
                                                  : Short(longer / std::max(1, LongDivisions(*p))) + " cm");
            LabelPlaneShortValue->SetCaption(Short(shorter / std::max(1, p->divshort)) + " cm");
            break;
        }
        case CObject3D::kRoof: {
            page = TabSheetRoof;
            SetText(EditRoofX, Short(p->roof.x));
            SetText(EditRoofY, Short(p->roof.y));
            SetText(EditRoofZ, Short(p->roof.z));
            // The bar works in hundredths: a value of 0.5 stands at 50, and ApplyRoofPage
            // multiplies by 0.01 on the way back.
            TrackBarRoofCenter->SetPosition(TruncToInt32(p->roof.m * 100));
            LabelRoofCenterValue->SetCaption(Short(p->roof.m));
            const bool equal = HasEqualSides(*p);
            ShowDivisions(*p, equal, LabelRoofLong, EditRoofDivLong, UpDownRoofDivLong, EditRoofDivShort,
                          UpDownRoofDivShort);
            break;
        }
        case CObject3D::kStairway: {
            page = TabSheetStairway;
            SetText(EditStairwayX, Short(p->stairway.x));
            SetText(EditStairwayY, Short(p->stairway.y));
            SetText(EditStairwayZ, Short(p->stairway.z));
            const bool equal = HasEqualSides(*p);
            ShowDivisions(*p, equal, LabelStairwayLong, EditStairwayDivLong, UpDownStairwayDivLong,
                          EditStairwayDivShort, UpDownStairwayDivShort);
            UpDownStairwayStep->SetPosition(p->stairway.n);
            SetText(EditStairwayStep, std::to_string(p->stairway.n));
            break;
        }
        case CObject3D::kMesh:
            page = TabSheetObj;
            // One decimal, the same form in which ProportionLock writes the sizes, so texts it has
            // just written are normally found equal and left alone.
            SetText(EditObjX, Short(p->mesh.sizeX, 1));
            SetText(EditObjY, Short(p->mesh.sizeY, 1));
            SetText(EditObjZ, Short(p->mesh.sizeZ, 1));
            break;
        default:
            break;
    }
    // A type without a page leaves the tabs as they were.
    if (page) {
        for (TTabSheet* sheet : {TabSheetBox, TabSheetPlane, TabSheetCamera, TabSheetRoof, TabSheetStairway, TabSheetObj})
            sheet->SetTabVisible(sheet == page);
        PageControl->SetActivePage(page);
    }
    FFilling = false;
}

// The button copies the editor's camera into the current camera object, so it is enabled just
// while the two differ. Does nothing when the current object is not a camera.
void TFormObject3D::UpdateCameraButton() {
    const CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kCamera) return;
    ButtonCameraUpdate->SetEnabled(!FScene.camera.EqualsObject(*p));
}

void TFormObject3D::ApplyBoxPage() {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kBox) return;
    // The fields are read on every key release, so half-typed text is normal. A field that is not
    // a number ends the call here, before the rebuild and the redraw.
    if (!ReadEditReal(EditBoxX, &p->box.x) || !ReadEditReal(EditBoxY, &p->box.y) || !ReadEditReal(EditBoxZ, &p->box.z)) return;
    p->Rebuild();
    if (!ReadDivisions(EditBoxDivLong, EditBoxDivShort, p)) return;
    // The refill shows what was really stored: a count typed as 5000 comes back as 1024, and once
    // the three sides are equal the long count reads 1 and its controls are disabled.
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::ApplyPlanePage() {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kPlane) return;
    if (!ReadEditReal(EditPlaneX, &p->plane.x) || !ReadEditReal(EditPlaneZ, &p->plane.z)) return;
    p->Rebuild();
    if (!ReadDivisions(EditPlaneDivLong, EditPlaneDivShort, p)) return;
    // Besides the fields, this recomputes the two cell size captions, which depend on the sizes
    // and counts just stored.
    ShowObjectPage();
    RedrawAll();
}

// The size and count fields call this with refresh set. The centre bar calls it without, because a
// refill would set the position of the very bar the user is dragging; the value's caption is
// therefore written here directly.
void TFormObject3D::ApplyRoofPage(bool refresh) {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kRoof) return;
    if (!ReadEditReal(EditRoofX, &p->roof.x) || !ReadEditReal(EditRoofY, &p->roof.y) || !ReadEditReal(EditRoofZ, &p->roof.z))
        return;
    p->roof.m = TrackBarRoofCenter->Position() * 0.01;
    p->Rebuild();
    if (!ReadDivisions(EditRoofDivLong, EditRoofDivShort, p)) return;
    LabelRoofCenterValue->SetCaption(Short(p->roof.m));
    if (refresh) ShowObjectPage();
    RedrawAll();
}

// The step count is read together with the sizes and, like them, must be in place before Rebuild.
// The division counts follow the rebuild, as on the other pages.
void TFormObject3D::ApplyStairwayPage() {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kStairway) return;
    if (!ReadEditReal(EditStairwayX, &p->stairway.x) || !ReadEditReal(EditStairwayY, &p->stairway.y) ||
        !ReadEditReal(EditStairwayZ, &p->stairway.z) || !ReadCount(EditStairwayStep, &p->stairway.n))
        return;
    p->Rebuild();
    if (!ReadDivisions(EditStairwayDivLong, EditStairwayDivShort, p)) return;
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::ApplyMeshPage() {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kMesh) return;
    // Read into locals first, so that the mesh is resized just when the three fields all hold
    // numbers.
    double x = 0, y = 0, z = 0;
    if (!ReadEditReal(EditObjX, &x) || !ReadEditReal(EditObjY, &y) || !ReadEditReal(EditObjZ, &z)) return;
    p->SetMeshSize(x, y, z);
    ShowObjectPage();
    RedrawAll();
}

// The two bars change the editor's camera and not the camera object, so the view follows at once
// while the object keeps its stored values until ButtonCameraUpdateClick. The default mark goes
// straight into the object.
void TFormObject3D::ApplyCameraPage() {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kCamera) return;
    CCamera3D& camera = FScene.camera;
    camera.angle = TrackBarCameraAngle->Position();
    // The bar holds degrees and the camera radians: 90 becomes about 1.571.
    camera.rz = TrackBarCameraRot->Position() * std::numbers::pi / 180;
    LabelCameraAngleValue->SetCaption(std::to_string(TrackBarCameraAngle->Position()) + " deg");
    LabelCameraRotValue->SetCaption(std::to_string(TrackBarCameraRot->Position()) + " deg");
    p->camera.defaultCamera = CheckBoxDefaultCamera->Checked();
    // The list is told which index is now the default; it has to be the current one, since that is
    // the object the page shows.
    if (p->camera.defaultCamera) FObjects.SetDefaultCamera(FObjects.objects.GetCurrentIndex());
    RedrawAll();
}

void TFormObject3D::ButtonCameraUpdateClick(TObject*) {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kCamera) return;
    // The next assignment replaces the whole camera block, including the default mark, so the mark
    // is saved and put back. The refill afterwards also compares the two cameras again and sets
    // the button's state.
    const bool isDefault = p->camera.defaultCamera;
    p->camera = CameraBlock3D(FScene.camera);
    p->camera.defaultCamera = isDefault;
    ShowObjectPage();
    RedrawAll();
}

// Steps the number in the field and applies nothing; the arrow handler calls the page's apply
// function afterwards. At 1 a step down stays at 1, at 1024 a step up stays at 1024, and text that
// is not a whole number is left alone.
void TFormObject3D::StepEdit(TEdit* edit, int32_t delta) {
    int64_t n = 0;
    if (!ReadEditInteger(edit, &n)) return;
    edit->SetText(std::to_string(ClampDivision3D(n + delta)));
}

void TFormObject3D::MeshSizeFromX(const CObject3D& object, double x, double* y, double* z) {
    double size[3];
    // The helper fills all three sizes and the caller gets the two it did not give. For a mesh of
    // 100 by 50 by 20, an x of 200 yields 100 for y and 40 for z.
    MeshSizeFromAxis3D(object, 0, x, size);
    *y = size[1];
    *z = size[2];
}

void TFormObject3D::MeshSizeFromY(const CObject3D& object, double y, double* x, double* z) {
    double size[3];
    MeshSizeFromAxis3D(object, 1, y, size);
    *x = size[0];
    *z = size[2];
}

void TFormObject3D::MeshSizeFromZ(const CObject3D& object, double z, double* x, double* y) {
    double size[3];
    MeshSizeFromAxis3D(object, 2, z, size);
    *x = size[0];
    *y = size[1];
}

// Runs after a key in one of the mesh size fields. With the aspect box ticked, the other two sizes
// are derived from the typed axis and written into their fields first; ApplyMeshPage then reads
// the three fields as it does without the lock.
void TFormObject3D::ProportionLock(int32_t axis) {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kMesh) return;
    if (CheckBoxObjAspect->Checked()) {
        TEdit* edits[3] = {EditObjX, EditObjY, EditObjZ};
        // Starts from the present sizes, so an axis whose text cannot be read keeps its old size.
        double size[3] = {p->mesh.sizeX, p->mesh.sizeY, p->mesh.sizeZ};
        ReadEditReal(edits[axis], &size[axis]);
        if (axis == 0) MeshSizeFromX(*p, size[0], &size[1], &size[2]);
        if (axis == 1) MeshSizeFromY(*p, size[1], &size[0], &size[2]);
        if (axis == 2) MeshSizeFromZ(*p, size[2], &size[0], &size[1]);
        p->SetMeshSize(size[0], size[1], size[2]);
        // The field being typed in is skipped, so its text and caret are not disturbed. The others
        // get one decimal, and ApplyMeshPage reads these rounded texts back: 33.33 is stored as
        // 33.3.
        for (int32_t i = 0; i < 3; ++i)
            if (i != axis) edits[i]->SetText(Short(size[i], 1));
    }
    ApplyMeshPage();
}

void TFormObject3D::EditObjXKeyUp(TObject*, uint16_t& key, TShiftState) {
    if (!IsPointKey(key)) ProportionLock(0);
}
void TFormObject3D::EditObjYKeyUp(TObject*, uint16_t& key, TShiftState) {
    if (!IsPointKey(key)) ProportionLock(1);
}
void TFormObject3D::EditObjZKeyUp(TObject*, uint16_t& key, TShiftState) {
    if (!IsPointKey(key)) ProportionLock(2);
}

void TFormObject3D::ComboBoxPlaneTemplateSelect(TObject*) {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kPlane) return;
    // A selection that does not yield a template changes nothing on the page or in the view.
    if (!ApplyPlaneTemplate3D(*p, ComboBoxPlaneTemplate->ItemIndex())) return;
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::TrackBarCameraChange(TObject*) {
    ApplyCameraPage();
    // Moving a bar changes the editor's camera alone, so it may now differ from the camera object
    // and the button has to be checked again.
    UpdateCameraButton();
}

void TFormObject3D::CheckBoxDefaultCameraClick(TObject*) {
    ApplyCameraPage();
    // The refill disables the check box once this camera has become the default.
    ShowObjectPage();
}

void TFormObject3D::TrackBarRoofCenterChange(TObject*) { ApplyRoofPage(false); }

// Connects the page controls to the apply functions and needs them to exist already, since it
// writes to their event members. The small factories below return or store closures that outlive
// this call, so they capture the controls and actions by value.
void TFormObject3D::BindPageEvents() {
    // Filling a page changes its controls; their events then do nothing.
    auto guard = [this](std::function<void()> action) {
        return [this, action](TObject*) {
            // The flag is tested when the event arrives, not when it is bound.
            if (!FFilling) action();
        };
    };
    auto keyUp = [this](TEdit* edit, std::function<void()> apply, bool sizeBox) {
        edit->OnKeyUp = [this, apply, sizeBox](TObject*, uint16_t& key, TShiftState) {
            // Size fields ignore the release of a point key; count fields hold whole numbers and
            // pass the key on.
            if (FFilling || (sizeBox && IsPointKey(key))) return;
            apply();
        };
    };
    auto arrows = [this](TUpDown* upDown, TEdit* edit, std::function<void()> apply) {
        upDown->OnClick = [this, edit, apply](TObject*, TUDBtnType button) {
            if (FFilling) return;
            // The new count must be in the field before apply runs, because apply reads the field
            // and not the arrows' position.
            StepEdit(edit, button == btNext ? 1 : -1);
            apply();
        };
    };
    const auto box = [this] { ApplyBoxPage(); };
    const auto plane = [this] { ApplyPlanePage(); };
    // The fields and arrows of the roof page refill the page; the centre bar bound further down
    // goes through TrackBarRoofCenterChange, which does not.
    const auto roof = [this] { ApplyRoofPage(true); };
    const auto stairway = [this] { ApplyStairwayPage(); };
    for (TEdit* e : {EditBoxX, EditBoxY, EditBoxZ}) keyUp(e, box, true);
    for (TEdit* e : {EditBoxDivLong, EditBoxDivShort}) keyUp(e, box, false);
    arrows(UpDownBoxDivLong, EditBoxDivLong, box);
    arrows(UpDownBoxDivShort, EditBoxDivShort, box);
    for (TEdit* e : {EditPlaneX, EditPlaneZ}) keyUp(e, plane, true);
    for (TEdit* e : {EditPlaneDivLong, EditPlaneDivShort}) keyUp(e, plane, false);
    arrows(UpDownPlaneDivLong, EditPlaneDivLong, plane);
    arrows(UpDownPlaneDivShort, EditPlaneDivShort, plane);
    ComboBoxPlaneTemplate->OnSelect = guard([this] { ComboBoxPlaneTemplateSelect(this); });
    for (TEdit* e : {EditRoofX, EditRoofY, EditRoofZ}) keyUp(e, roof, true);
    for (TEdit* e : {EditRoofDivLong, EditRoofDivShort}) keyUp(e, roof, false);
    arrows(UpDownRoofDivLong, EditRoofDivLong, roof);
    arrows(UpDownRoofDivShort, EditRoofDivShort, roof);
    TrackBarRoofCenter->OnChange = guard([this] { TrackBarRoofCenterChange(this); });
    for (TEdit* e : {EditStairwayX, EditStairwayY, EditStairwayZ}) keyUp(e, stairway, true);
    // The step count is a whole number like the divisions, so it is bound with them and not with
    // the sizes.
    for (TEdit* e : {EditStairwayDivLong, EditStairwayDivShort, EditStairwayStep}) keyUp(e, stairway, false);
    arrows(UpDownStairwayDivLong, EditStairwayDivLong, stairway);
    arrows(UpDownStairwayDivShort, EditStairwayDivShort, stairway);
    arrows(UpDownStairwayStep, EditStairwayStep, stairway);
    // The mesh fields need the key itself, because their handlers test for the point keys; guard
    // would drop it, so FFilling is tested here.
    EditObjX->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        if (!FFilling) EditObjXKeyUp(s, k, sh);
    };
    EditObjY->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        if (!FFilling) EditObjYKeyUp(s, k, sh);
    };
    EditObjZ->OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) {
        if (!FFilling) EditObjZKeyUp(s, k, sh);
    };
    // Both bars share one handler, since ApplyCameraPage reads the two positions together.
    TrackBarCameraAngle->OnChange = guard([this] { TrackBarCameraChange(this); });
    TrackBarCameraRot->OnChange = guard([this] { TrackBarCameraChange(this); });
    CheckBoxDefaultCamera->OnClick = guard([this] { CheckBoxDefaultCameraClick(this); });
    ButtonCameraUpdate->OnClick = guard([this] { ButtonCameraUpdateClick(this); });
}

}  // namespace tavu
