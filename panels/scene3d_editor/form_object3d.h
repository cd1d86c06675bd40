// The 3D scene editor: the modal window in which the user builds the scene of a 3D vector object.
// The interactive view fills the left, a column on the right holds the tool strip, the page of the
// current object's sizes, the object list panel and the OK button, and a status line runs along
// the bottom. The window works on its own object list and scene only: NewScene or LoadScene fills
// them, the user edits them, and after OK the caller records its undo step and StoreScene writes
// them into the vector object. One instance lives for the whole program; it keeps the tool mode,
// the overlay check, the new-object colour and its controls from one opening to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document_window/hook_message.h"
#include "image/image32.h"
#include "image/image_view.h"
#include "image/rect.h"
#include "panels/scene3d_editor/scene3d_view.h"
#include "panels/scene3d_editor/view_list3d.h"
#include "platform/forms_form.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"

namespace platform {
class TBitBtn;
class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPageControl;
class TPanel;
class TScrollBar;
class TStatusBar;
class TTabSheet;
class TTimer;
class TTrackBar;
class TUpDown;
}  // namespace platform

namespace tavu {

class CMangaVector;

class TFormObject3D : public platform::TForm {
public:
    TFormObject3D();
    ~TFormObject3D() override;

    // Menus.
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* ObjectItem;
    platform::TMenuItem* ObjectAddBoxItem;
    platform::TMenuItem* ObjectAddPlaneItem;
    platform::TMenuItem* ObjectAddRoofItem;
    platform::TMenuItem* ObjectAddStairwayItem;
    platform::TMenuItem* ObjectAddFileItem;
    platform::TMenuItem* ObjectGroundItem;
    platform::TMenuItem* ObjectBillboardItem;
    platform::TMenuItem* ObjectDupItem;
    platform::TMenuItem* ObjectConvertItem;
    platform::TMenuItem* ObjectConvertBoxItem;
    platform::TMenuItem* ObjectConvertPlaneItem;
    platform::TMenuItem* ObjectConvertRoofItem;
    platform::TMenuItem* ObjectConvertNormalItem;
    platform::TMenuItem* ObjectConvertXItem;
    platform::TMenuItem* ObjectConvertYItem;
    platform::TMenuItem* ObjectConvertZItem;
    platform::TMenuItem* ObjectRotXItem;
    platform::TMenuItem* ObjectRotYItem;
    platform::TMenuItem* ObjectRotZItem;
    platform::TMenuItem* ObjectDeleteItem;
    platform::TMenuItem* ObjectPropItem;
    platform::TMenuItem* CameraItem;
    platform::TMenuItem* CameraAddItem;
    platform::TMenuItem* CameraDefaultItem;
    platform::TMenuItem* CameraActiveItem;
    platform::TMenuItem* CameraInitItem;
    platform::TMenuItem* SceneItem;
    platform::TMenuItem* SceneCullingItem;
    platform::TMenuItem* SceneShadowingItem;
    platform::TMenuItem* SceneOverlayItem;

    // The side panel: one page per object type.
    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheetBox;
    platform::TTabSheet* TabSheetPlane;
    platform::TTabSheet* TabSheetCamera;
    platform::TTabSheet* TabSheetRoof;
    platform::TTabSheet* TabSheetStairway;
    platform::TTabSheet* TabSheetObj;
    platform::TLabel* LabelBoxXYZ;
    platform::TEdit* EditBoxX;
    platform::TEdit* EditBoxY;
    platform::TEdit* EditBoxZ;
    platform::TLabel* LabelBoxCm;
    platform::TLabel* LabelBoxLong;
    platform::TEdit* EditBoxDivLong;
    platform::TUpDown* UpDownBoxDivLong;
    platform::TLabel* LabelBoxShort;
    platform::TEdit* EditBoxDivShort;
    platform::TUpDown* UpDownBoxDivShort;
    platform::TLabel* LabelPlaneXZ;
    platform::TEdit* EditPlaneX;
    platform::TEdit* EditPlaneZ;
    platform::TLabel* LabelPlaneCm;
    platform::TLabel* LabelPlaneLong;
    platform::TEdit* EditPlaneDivLong;
    platform::TUpDown* UpDownPlaneDivLong;
    platform::TLabel* LabelPlaneLongValue;
    platform::TLabel* LabelPlaneShort;
    platform::TEdit* EditPlaneDivShort;
    platform::TUpDown* UpDownPlaneDivShort;
    platform::TLabel* LabelPlaneShortValue;
    platform::TLabel* LabelPlaneTemplate;
    platform::TComboBox* ComboBoxPlaneTemplate;
    platform::TLabel* LabelCameraAngle;
    platform::TTrackBar* TrackBarCameraAngle;
    platform::TLabel* LabelCameraAngleValue;
    platform::TLabel* LabelCameraRot;
    platform::TTrackBar* TrackBarCameraRot;
    platform::TLabel* LabelCameraRotValue;
    platform::TCheckBox* CheckBoxDefaultCamera;
    platform::TButton* ButtonCameraUpdate;
    platform::TLabel* LabelRoofXYZ;
    platform::TEdit* EditRoofX;
    platform::TEdit* EditRoofY;
    platform::TEdit* EditRoofZ;
    platform::TLabel* LabelRoofCm;
    platform::TLabel* LabelRoofLong;
    platform::TEdit* EditRoofDivLong;
    platform::TUpDown* UpDownRoofDivLong;
    platform::TLabel* LabelRoofShort;
    platform::TEdit* EditRoofDivShort;
    platform::TUpDown* UpDownRoofDivShort;
    platform::TLabel* LabelRoofCenter;
    platform::TTrackBar* TrackBarRoofCenter;
    platform::TLabel* LabelRoofCenterValue;
    platform::TLabel* LabelStairwayXYZ;
    platform::TEdit* EditStairwayX;
    platform::TEdit* EditStairwayY;
    platform::TEdit* EditStairwayZ;
    platform::TLabel* LabelStairwayCm;
    platform::TLabel* LabelStairwayLong;
    platform::TEdit* EditStairwayDivLong;
    platform::TUpDown* UpDownStairwayDivLong;
    platform::TLabel* LabelStairwayShort;
    platform::TEdit* EditStairwayDivShort;
    platform::TUpDown* UpDownStairwayDivShort;
    platform::TLabel* LabelStairwayStep;
    platform::TEdit* EditStairwayStep;
    platform::TUpDown* UpDownStairwayStep;
    platform::TLabel* LabelObjXYZ;
    platform::TEdit* EditObjX;
    platform::TEdit* EditObjY;
    platform::TEdit* EditObjZ;
    platform::TLabel* LabelObjCm;
    platform::TCheckBox* CheckBoxObjAspect;
    // The list panel's scroll bar, the OK button's panel, the status line and the cursor timer.
    platform::TScrollBar* ScrollBar;
    platform::TPanel* Panel;
    platform::TBitBtn* BitBtnOk;
    platform::TStatusBar* StatusBar;
    platform::TTimer* Timer;
    // Hidden pictures: the X, Y and Z handles, the list's type icons and the tool icons.
    platform::TImage* ImageX;
    platform::TImage* ImageY;
    platform::TImage* ImageZ;
    platform::TImage* ImageCamera;
    platform::TImage* ImageBox;
    platform::TImage* ImagePlane;
    platform::TImage* ImageRoof;
    platform::TImage* ImageStairway;
    platform::TImage* ImageObj;
    platform::TImage* ImageToolSelect;
    platform::TImage* ImageToolMove;
    platform::TImage* ImageToolRot;

    // 0 left, 1 right, 2 middle.
    uint8_t FMouseButton = 0;
    CMangaViewList3D FListView;
    CImage32 FAxisIcons[3];
    CImage32 FToolIcons[3];
    int32_t FLastMouseX = 0;
    int32_t FLastMouseY = 0;
    bool FMouseDown = false;
    // 0 nothing to report, 1 an object's angles are being set, 2 the last drag was refused.
    int32_t FDragResult = 0;
    CImageView FListIcons[6];
    uint32_t FNewObjectColor = 0xff40ff40;
    CObjects3DList FObjects;
    CScene3D FScene;
    std::unique_ptr<CScene3DView> FView;
    CImageView FListImage;
    CImageView FToolStrip;
    CImageView FOverlayImage;
    // The 3D object's rectangle on the canvas (x, y, width, height in canvas pixels).
    NRECT FTargetRect{0, 0, 0, 0};
    // Room for the caller's copy of the object being edited; the window never touches it.
    CObjects3DList FSavedObjects;
    CScene3D FSavedScene;
    CHookMessage FHooks[33];

    // Towards the object panel.
    void NewScene();
    void LoadScene(const CMangaVector& object);
    // After OK: an independent deep copy of the list and camera into the vector object.
    void StoreScene(CMangaVector& object);

    void RedrawAll();
    void LayoutAndDraw();
    void DrawPanels();
    void UpdateStatusText();
    void UpdateCursor();
    // The width of the scene area, the left edge every mouse handler tests against.
    int32_t SceneAreaWidth() const;
    // Sets the tool mode and shows its hint (the tool strip and the keys 1, 2, 3).
    void SetToolMode(int32_t mode);

    // Side panel.
    void ShowObjectPage();
    void UpdateCameraButton();
    void ApplyBoxPage();
    void ApplyPlanePage();
    void ApplyRoofPage(bool refresh);
    void ApplyStairwayPage();
    void ApplyMeshPage();
    void ApplyCameraPage();
    void StepEdit(platform::TEdit* edit, int32_t delta);
    // The other two sizes of a mesh whose size along one axis becomes the given one, its
    // proportions kept.
    void MeshSizeFromX(const CObject3D& object, double x, double* y, double* z);
    void MeshSizeFromY(const CObject3D& object, double y, double* x, double* z);
    void MeshSizeFromZ(const CObject3D& object, double z, double* x, double* y);
    // Runs the property dialog for the object at that index.
    void EditObjectProperties(int32_t index);

    // Handlers.
    void FormCreate(platform::TObject* sender);
    void FormDestroy(platform::TObject* sender);
    void FormShow(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                     int y);
    void FormDblClick(platform::TObject* sender);
    void FormMouseWheelDown(platform::TObject* sender, platform::TShiftState shift, platform::TPoint mousePos,
                            bool& handled);
    void FormMouseWheelUp(platform::TObject* sender, platform::TShiftState shift, platform::TPoint mousePos,
                          bool& handled);
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    // Escape typed into any control of the window reaches FormKeyDown.
    void LeaveOnEscapeFromEveryControl();
    void TimerTimer(platform::TObject* sender);
    void ScrollBarChange(platform::TObject* sender);

    void ObjectItemClick(platform::TObject* sender);
    void ObjectAddBoxItemClick(platform::TObject* sender);
    void ObjectAddPlaneItemClick(platform::TObject* sender);
    void ObjectAddRoofItemClick(platform::TObject* sender);
    void ObjectAddStairwayItemClick(platform::TObject* sender);
    void ObjectAddFileItemClick(platform::TObject* sender);
    void ObjectGroundItemClick(platform::TObject* sender);
    void ObjectBillboardItemClick(platform::TObject* sender);
    void ObjectDupItemClick(platform::TObject* sender);
    void ObjectConvertBoxItemClick(platform::TObject* sender);
    void ObjectConvertPlaneItemClick(platform::TObject* sender);
    void ObjectConvertRoofItemClick(platform::TObject* sender);
    void ObjectConvertNormalItemClick(platform::TObject* sender);
    void ObjectConvertXItemClick(platform::TObject* sender);
    void ObjectConvertYItemClick(platform::TObject* sender);
    void ObjectConvertZItemClick(platform::TObject* sender);
    void ObjectRotXItemClick(platform::TObject* sender);
    void ObjectRotYItemClick(platform::TObject* sender);
    void ObjectRotZItemClick(platform::TObject* sender);
    void ObjectDeleteItemClick(platform::TObject* sender);
    void ObjectPropItemClick(platform::TObject* sender);
    void CameraItemClick(platform::TObject* sender);
    void CameraAddItemClick(platform::TObject* sender);
    void CameraDefaultItemClick(platform::TObject* sender);
    void CameraActiveItemClick(platform::TObject* sender);
    void CameraInitItemClick(platform::TObject* sender);
    void SceneItemClick(platform::TObject* sender);
    void SceneCullingItemClick(platform::TObject* sender);
    void SceneShadowingItemClick(platform::TObject* sender);
    void SceneOverlayItemClick(platform::TObject* sender);

    void ComboBoxPlaneTemplateSelect(platform::TObject* sender);
    void TrackBarCameraChange(platform::TObject* sender);
    void CheckBoxDefaultCameraClick(platform::TObject* sender);
    void ButtonCameraUpdateClick(platform::TObject* sender);
    void TrackBarRoofCenterChange(platform::TObject* sender);
    void EditObjXKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditObjYKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void EditObjZKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);

private:
    void BuildMenus();
    void BuildPages();
    void BindPageEvents();
    void DrawPictures();
    void SampleOverlay(int32_t w, int32_t h);
    CObject3D* CurrentObject() const;
    // Adds a primitive of the type with the new-object colour.
    void AddPrimitive(int8_t type);
    // The mesh commands of the Convert submenu: the current mesh changed, then redrawn.
    void ChangeMesh(void (*change)(CObject3D& mesh));
    void ConvertCurrent(int8_t toType);
    void ProportionLock(int32_t axis);
    // The page's controls are being filled: their change and click events do nothing.
    bool FFilling = false;
};

extern TFormObject3D* FormObject3D;

}  // namespace tavu
