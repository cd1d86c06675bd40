// The 3D scene editor's Object, Camera and Scene menus.
#include "panels/scene3d_editor/form_object3d.h"
#include "panels/scene3d_editor/form_object3d_texts.h"
#include "platform/forms_menus.h"
#include "platform/services_file_dialog.h"
#include "scene3d/mqo_mesh_reader.h"
#include "scene3d/obj_mesh_reader.h"
#include "scene3d/scene3d_edit.h"
#include "support/path_text.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Works out which commands fit the current object. Those that depend on an object are switched off
// first, so the early return without a current object leaves them off.
void TFormObject3D::ObjectItemClick(TObject*) {
    for (TMenuItem* item : {ObjectBillboardItem, ObjectConvertItem, ObjectConvertBoxItem, ObjectConvertPlaneItem,
                            ObjectConvertRoofItem, ObjectConvertNormalItem, ObjectConvertXItem, ObjectConvertYItem,
                            ObjectConvertZItem, ObjectRotXItem, ObjectRotYItem, ObjectRotZItem, ObjectDeleteItem,
                            ObjectGroundItem, ObjectDupItem})
        item->SetEnabled(false);
    // A full list blocks the five add commands here and duplication further down, since each of
    // them needs a free place.
    const bool full = FObjects.Count() >= CObjects3DList::kMaxObjects;
    for (TMenuItem* item :
         {ObjectAddBoxItem, ObjectAddPlaneItem, ObjectAddRoofItem, ObjectAddStairwayItem, ObjectAddFileItem})
        item->SetEnabled(!full);
    // Stays enabled without an object; ObjectPropItemClick then passes -1.
    ObjectPropItem->SetEnabled(true);
    const CObject3D* p = CurrentObject();
    ObjectBillboardItem->SetChecked(p && p->billboard);
    if (!p) return;
    const int8_t type = p->type;
    const bool camera = type == CObject3D::kCamera, stage = p->IsStage();
    ObjectConvertItem->SetEnabled(!stage);
    ObjectDeleteItem->SetEnabled(!stage);
    ObjectGroundItem->SetEnabled(p->IsSolid());
    ObjectDupItem->SetEnabled(!full && !camera && !stage);
    ObjectBillboardItem->SetEnabled(!camera && !stage);
    // Box, plane and roof convert into one another, and the object's own type is not offered: a
    // roof can become a box or a plane. A stairway or a mesh has none of the three as a target.
    ObjectConvertBoxItem->SetEnabled(type == CObject3D::kPlane || type == CObject3D::kRoof);
    ObjectConvertPlaneItem->SetEnabled(type == CObject3D::kBox || type == CObject3D::kRoof);
    ObjectConvertRoofItem->SetEnabled(type == CObject3D::kBox || type == CObject3D::kPlane);
    // The same condition that ChangeMesh tests, so an enabled command does not end there without
    // effect.
    const bool mesh = type == CObject3D::kMesh;
    for (TMenuItem* item : {ObjectConvertNormalItem, ObjectConvertXItem, ObjectConvertYItem, ObjectConvertZItem,
                            ObjectRotXItem, ObjectRotYItem, ObjectRotZItem})
        item->SetEnabled(mesh);
}

// When the object could not be added, the page and the drawing stay as they are. Otherwise the
// page is filled before the layout is drawn again.
void TFormObject3D::AddPrimitive(int8_t type) {
    if (!AddPrimitive3D(FObjects, type, FNewObjectColor)) return;
    ShowObjectPage();
    LayoutAndDraw();
}

void TFormObject3D::ObjectAddBoxItemClick(TObject*) { AddPrimitive(CObject3D::kBox); }
void TFormObject3D::ObjectAddPlaneItemClick(TObject*) { AddPrimitive(CObject3D::kPlane); }
void TFormObject3D::ObjectAddRoofItemClick(TObject*) { AddPrimitive(CObject3D::kRoof); }
void TFormObject3D::ObjectAddStairwayItemClick(TObject*) { AddPrimitive(CObject3D::kStairway); }

// Reads the mesh into local vertices and faces first and adds an object to the list just when the
// reader succeeded, so a failed import leaves the list as it was.
void TFormObject3D::ObjectAddFileItemClick(TObject*) {
    TFileDialog dialog;
    dialog.filter = kObject3DMeshFilter;
    if (!dialog.Execute(this)) return;
    CWaitCursorScope wait;
    const std::string path = dialog.fileName;
    std::string ext = GetPathExtension(path);
    // Lower case makes "MODEL.OBJ" match ".obj" below.
    StringToLower(&ext);
    CVertices3D vertices;
    CMesh3D faces;
    std::string reason;
    bool ok = false;
    if (ext == ".obj") ok = ReadObjMesh(path, &vertices, &faces, &reason);
    else if (ext == ".mqo") ok = ReadMqoMesh(path, &vertices, &faces, &reason);
    if (ok) {
        AddMesh3D(FObjects, vertices, faces, GetPathFileName(path));
    } else {
        std::string text = InLanguage(kObject3DUnsupportedFormat);
        // A file with another extension reaches no reader, so the reason is empty and the message
        // consists of the general text alone.
        if (!reason.empty()) text += "\n\n" + reason;
        ShowMessageBox(this, text, kMessageIconWarning, kMessageButtonsOk);
    }
    ShowObjectPage();
    LayoutAndDraw();
}

void TFormObject3D::ObjectGroundItemClick(TObject*) {
    CObject3D* p = CurrentObject();
    if (!p) return;
    p->PlaceOnGround(0);
    RedrawAll();
}

// Flips the flag in the object. The menu's check mark is not touched here; ObjectItemClick sets it
// from the object.
void TFormObject3D::ObjectBillboardItemClick(TObject*) {
    CObject3D* p = CurrentObject();
    if (!p) return;
    p->billboard = !p->billboard;
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::ObjectDupItemClick(TObject*) {
    if (!CurrentObject()) return;
    FObjects.DuplicateCurrent(nullptr);
    ShowObjectPage();
    RedrawAll();
}

// The object is converted in place and keeps its position in the list. Its type decides which page
// is shown, so the page has to be chosen again before the redraw.
void TFormObject3D::ConvertCurrent(int8_t toType) {
    CObject3D* p = CurrentObject();
    if (!p) return;
    ConvertObject3D(*p, toType);
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::ObjectConvertBoxItemClick(TObject*) { ConvertCurrent(CObject3D::kBox); }
void TFormObject3D::ObjectConvertPlaneItemClick(TObject*) { ConvertCurrent(CObject3D::kPlane); }
void TFormObject3D::ObjectConvertRoofItemClick(TObject*) { ConvertCurrent(CObject3D::kRoof); }

// Shared frame of the mesh commands: the type is tested here, so the functions passed in can rely
// on having a mesh. They are plain function pointers, which is why the lambdas capture nothing.
void TFormObject3D::ChangeMesh(void (*change)(CObject3D& mesh)) {
    CObject3D* p = CurrentObject();
    if (!p || p->type != CObject3D::kMesh) return;
    change(*p);
    RedrawAll();
}

void TFormObject3D::ObjectConvertNormalItemClick(TObject*) {
    // Turns the faces round and leaves the vertices where they are.
    ChangeMesh([](CObject3D& m) { m.faces.FlipFaces(); });
}

// A mirrored mesh turns its faces round too, so that they keep facing outwards.
void TFormObject3D::ObjectConvertXItemClick(TObject*) {
    ChangeMesh([](CObject3D& m) {
        m.vertices.Mirror(1, 0, 0);
        // Mirroring reverses the order in which a face's corners run: (0,0), (1,0), (0,1) is
        // counterclockwise, while its mirror image (0,0), (-1,0), (0,1) is clockwise. Flipping the
        // faces restores the direction.
        m.faces.FlipFaces();
    });
}
void TFormObject3D::ObjectConvertYItemClick(TObject*) {
    ChangeMesh([](CObject3D& m) {
        m.vertices.Mirror(0, 1, 0);
        m.faces.FlipFaces();
    });
}
void TFormObject3D::ObjectConvertZItemClick(TObject*) {
    ChangeMesh([](CObject3D& m) {
        m.vertices.Mirror(0, 0, 1);
        m.faces.FlipFaces();
    });
}

void TFormObject3D::ObjectRotXItemClick(TObject*) {
    // A rotation keeps the direction in which the corners run, so the faces are not flipped here
    // as they are after a mirror. The same holds for the other two axes.
    ChangeMesh([](CObject3D& m) { m.vertices.RotateQuarter(1, 0, 0); });
}
void TFormObject3D::ObjectRotYItemClick(TObject*) {
    ChangeMesh([](CObject3D& m) { m.vertices.RotateQuarter(0, 1, 0); });
}
void TFormObject3D::ObjectRotZItemClick(TObject*) {
    ChangeMesh([](CObject3D& m) { m.vertices.RotateQuarter(0, 0, 1); });
}

void TFormObject3D::ObjectDeleteItemClick(TObject*) {
    if (!CurrentObject()) return;
    FObjects.DeleteCurrent();
    // Deleting makes another object current. If that is a camera, the editor's camera takes over
    // its view, so that the page and the scene agree.
    if (const CObject3D* p = CurrentObject(); p && p->type == CObject3D::kCamera) FScene.camera.SetFromObject(*p);
    ShowObjectPage();
    LayoutAndDraw();
}

void TFormObject3D::ObjectPropItemClick(TObject*) {
    EditObjectProperties(FObjects.Count() > 0 ? FObjects.objects.GetCurrentIndex() : -1);
}

// The default camera command needs a camera marked as default, and adding one needs a free place
// in the list. The other two are enabled without a condition.
void TFormObject3D::CameraItemClick(TObject*) {
    CameraDefaultItem->SetEnabled(FObjects.FindDefaultCamera() != -1);
    CameraAddItem->SetEnabled(FObjects.Count() < CObjects3DList::kMaxObjects);
    CameraActiveItem->SetEnabled(true);
    CameraInitItem->SetEnabled(true);
}

void TFormObject3D::CameraAddItemClick(TObject*) {
    // The new camera object is made from the editor's present camera; if it cannot be added,
    // nothing is redrawn.
    if (!AddCamera3D(FObjects, FScene.camera)) return;
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::CameraDefaultItemClick(TObject*) {
    const int32_t i = FObjects.FindDefaultCamera();
    // The list is searched again here instead of relying on the menu state, because -1 must not be
    // used as an index.
    if (i != -1) FScene.camera.SetFromObject(*FObjects.objects.Get(i));
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::CameraActiveItemClick(TObject*) {
    const CObject3D* p = CurrentObject();
    if (!p) return;
    CCamera3D& camera = FScene.camera;
    // The order matters: Reset would wipe the three coordinates if it came after them, and
    // UpdateEye has to work from the new ones.
    camera.Reset();
    camera.ax = p->px;
    camera.ay = p->py;
    camera.az = p->pz;
    camera.UpdateEye();
    ShowObjectPage();
    RedrawAll();
}

void TFormObject3D::CameraInitItemClick(TObject*) {
    FScene.camera.Reset();
    ShowObjectPage();
    RedrawAll();
}

// Takes both check marks from the scene, so the two handlers below flip just the scene's flag and
// leave their menu items alone.
void TFormObject3D::SceneItemClick(TObject*) {
    SceneCullingItem->SetChecked(FScene.culling);
    SceneShadowingItem->SetChecked(FScene.shadowing);
}

void TFormObject3D::SceneCullingItemClick(TObject*) {
    FScene.culling = !FScene.culling;
    RedrawAll();
}

void TFormObject3D::SceneShadowingItemClick(TObject*) {
    FScene.shadowing = !FScene.shadowing;
    RedrawAll();
}

// The overlay lives in the item's check mark only; the scene does not keep it.
void TFormObject3D::SceneOverlayItemClick(TObject*) {
    SceneOverlayItem->SetChecked(!SceneOverlayItem->Checked());
    RedrawAll();
    // The view gets a pointer to the form's own image and no copy, so the image must stay in place
    // while the overlay is on. Null switches it off, and the drawing that follows shows the
    // change.
    if (FView) FView->background = SceneOverlayItem->Checked() ? &FOverlayImage : nullptr;
    LayoutAndDraw();
}

}  // namespace tavu
