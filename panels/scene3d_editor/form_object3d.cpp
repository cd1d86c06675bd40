// The 3D scene editor's construction, its protocol towards the object panel, and its layout and
// drawing.
#include "panels/scene3d_editor/form_object3d.h"

#include <algorithm>
#include <vector>

#include "commands/dialog_util.h"
#include "document/manga_engine.h"
#include "document_objects/object_dialog_host.h"
#include "image/blt_info.h"
#include "panels/scene3d_editor/editor_icons3d.h"
#include "panels/scene3d_editor/form_object3d_texts.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_page_control.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_canvas.h"
#include "scene3d/scene3d_edit.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

// Set at the start of the constructor to the form being built, and null again once that form is
// destroyed.
TFormObject3D* FormObject3D = nullptr;

namespace {

constexpr int32_t kStatusHeight = 19;

// Parks a picture's pixels in an invisible image component of the form, from which FormCreate
// takes them back through CopyPicture.
TImage* HiddenPicture(TForm* form, const char* name, const CImage32& picture) {
    auto* image = new TImage(form, name);
    image->SetVisible(false);
    image->SetPicture(picture.pixels, picture.width, picture.height);
    return image;
}

// A picture copied out of a hidden image at the given size.
void CopyPicture(TImage* image, CImage32& to, int32_t w, int32_t h) {
    // Without a canvas the target image stays as the caller passed it in.
    if (TCanvas* canvas = image->Canvas()) to.CopyFromDC(canvas->Handle(), w, h);
}

TLabel* AddLabel(TWinControl* parent, const char* name, int left, int top, int width = 60) {
    return Place(new TLabel(parent, name), left, top, width, 13);
}

TEdit* AddEdit(TWinControl* parent, const char* name, int left, int top, int width = 40) {
    return Place(new TEdit(parent, name), left, top, width, 21);
}

// Every up-down here runs from 1 to max and starts at 1; the limits are set first, so that 1
// already lies in range.
TUpDown* AddUpDown(TWinControl* parent, const char* name, int left, int top, int max) {
    TUpDown* upDown = Place(new TUpDown(parent, name), left, top, 16, 21);
    upDown->SetMin(1);
    upDown->SetMax(max);
    upDown->SetPosition(1);
    return upDown;
}

}  // namespace

// Builds menus and controls, then the hidden pictures and the texts, and binds the window's
// handlers near the end. The scene, the list and the 3D view are joined only in FormCreate, so
// there is no FView before that, which is why the layout and drawing methods test it.
TFormObject3D::TFormObject3D() : TForm("TFormObject3D", TFormStyle::Normal, TBorderStyle::Sizeable) {
    FormObject3D = this;
    SetVisible(false);
    SetBorderIcons(biSystemMenu | biMaximize);
    SetFormPosition(TPosition::ScreenCenter);
    // The places given below add up to this size: 438 + 196 = 634 across, and 433 + 34 + 19 for
    // the status bar = 486 down. A change to one of them has to be carried into the others.
    SetClientSize(634, 486);
    BuildMenus();
    BuildPages();
    // Held at top and bottom as well as right, so the bar grows with the window's height. It
    // starts disabled, and FormCreate hands it to the list view.
    ScrollBar = Place(new TScrollBar(this, "ScrollBar", true), 617, 152, 17, 281);
    ScrollBar->SetAnchors(akTop | akRight | akBottom);
    ScrollBar->SetEnabled(false);
    Panel = Place(new TPanel(this, "Panel"), 438, 433, 196, 34);
    Panel->SetAnchors(akRight | akBottom);
    Panel->SetBevelOuter(TBevelCut::None);
    BitBtnOk = Place(new TBitBtn(Panel, "BitBtnOk", TBitBtnKind::OK), 60, 4, 128, 26);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(kStatusHeight);
    StatusBar->SetSimplePanel(true);
    Timer = new TTimer(this, "Timer", 50);

    CImage32 picture;
    // In this table and the two below, the order of members and names must follow the picture
    // numbers of the drawing functions: X is 0 among the axes, camera 0 and mesh 5 among the
    // types, select 0 among the tools.
    TImage** axes[3] = {&ImageX, &ImageY, &ImageZ};
    const char* axisNames[3] = {"ImageX", "ImageY", "ImageZ"};
    for (int32_t i = 0; i < 3; ++i) {
        DrawAxisIcon3D(picture, i);
        *axes[i] = HiddenPicture(this, axisNames[i], picture);
    }
    TImage** types[6] = {&ImageCamera, &ImageBox, &ImagePlane, &ImageRoof, &ImageStairway, &ImageObj};
    const char* typeNames[6] = {"ImageCamera", "ImageBox", "ImagePlane", "ImageRoof", "ImageStairway", "ImageObj"};
    for (int32_t i = 0; i < 6; ++i) {
        DrawTypeIcon3D(picture, i);
        *types[i] = HiddenPicture(this, typeNames[i], picture);
    }
    TImage** tools[3] = {&ImageToolSelect, &ImageToolMove, &ImageToolRot};
    const char* toolNames[3] = {"ImageToolSelect", "ImageToolMove", "ImageToolRot"};
    for (int32_t i = 0; i < 3; ++i) {
        DrawToolIcon3D(picture, i);
        *tools[i] = HiddenPicture(this, toolNames[i], picture);
    }
    ApplyFormTexts(this, kFormObject3DTexts, kFormObject3DTextCount);

    // The window, timer, scroll bar and page handlers are bound after the controls have their
    // first values, so the SetPosition and SetChecked calls made while building reach none of
    // them.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnDestroy = [this](TObject* s) { FormDestroy(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    OnMouseWheelDown = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelDown(s, sh, p, h); };
    OnMouseWheelUp = [this](TObject* s, TShiftState sh, TPoint p, bool& h) { FormMouseWheelUp(s, sh, p, h); };
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    Timer->OnTimer = [this](TObject* s) { TimerTimer(s); };
    ScrollBar->OnChange = [this](TObject* s) { ScrollBarChange(s); };
    BindPageEvents();
    // Turned on last, when its handler and the controls are in place.
    Timer->SetEnabled(true);
}

TFormObject3D::~TFormObject3D() {
    // The global is cleared only while it still names this form, so an older form that goes away
    // does not wipe out the entry of a newer one.
    if (FormObject3D == this) FormObject3D = nullptr;
}

void TFormObject3D::BuildMenus() {
    MainMenu = new TMainMenu(this, "MainMenu");
    // parents[n] is the item under which a row of level n goes, with the menu's root at 0. Cutting
    // the list to level + 1 drops the deeper items of earlier rows. For levels 0, 1, 1, 0 the
    // first row goes under the root, the next two both go under the first, and the last goes under
    // the root again. A row may be at most one level deeper than the row before it, and the first
    // must be level 0; a bigger jump would make resize add null parents.
    std::vector<TMenuItem*> parents{MainMenu->Items()};
    for (int i = 0; i < kFormObject3DMenuCount; ++i) {
        const TFormObject3DMenuRow& row = kFormObject3DMenu[i];
        parents.resize(size_t(row.level) + 1);
        // The table holds the captions in UTF-8, while the menu item is given Shift-JIS.
        const std::string caption = Utf8ToSjis(reinterpret_cast<const char*>(row.caption));
        auto* item = new TMenuItem(parents.back(), row.name, caption, row.shortcut);
        parents.push_back(item);
    }
    auto find = [this](const char* name) { return dynamic_cast<TMenuItem*>(FindComponent(name)); };
    struct TBinding {
        TMenuItem** item;
        const char* name;
        void (TFormObject3D::*handler)(TObject*);
    };
    // Ties each member to its menu item by name and to the method that a click calls. Each name
    // has to occur in the menu table, because find answers null for an unknown one and the handler
    // is set through the pointer it returns.
    const TBinding bindings[] = {
        {&ObjectItem, "ObjectItem", &TFormObject3D::ObjectItemClick},
        {&ObjectAddBoxItem, "ObjectAddBoxItem", &TFormObject3D::ObjectAddBoxItemClick},
        {&ObjectAddPlaneItem, "ObjectAddPlaneItem", &TFormObject3D::ObjectAddPlaneItemClick},
        {&ObjectAddRoofItem, "ObjectAddRoofItem", &TFormObject3D::ObjectAddRoofItemClick},
        {&ObjectAddStairwayItem, "ObjectAddStairwayItem", &TFormObject3D::ObjectAddStairwayItemClick},
        {&ObjectAddFileItem, "ObjectAddFileItem", &TFormObject3D::ObjectAddFileItemClick},
        {&ObjectGroundItem, "ObjectGroundItem", &TFormObject3D::ObjectGroundItemClick},
        {&ObjectBillboardItem, "ObjectBillboardItem", &TFormObject3D::ObjectBillboardItemClick},
        {&ObjectDupItem, "ObjectDupItem", &TFormObject3D::ObjectDupItemClick},
        {&ObjectConvertItem, "ObjectConvertItem", nullptr},
        {&ObjectConvertBoxItem, "ObjectConvertBoxItem", &TFormObject3D::ObjectConvertBoxItemClick},
        {&ObjectConvertPlaneItem, "ObjectConvertPlaneItem", &TFormObject3D::ObjectConvertPlaneItemClick},
        {&ObjectConvertRoofItem, "ObjectConvertRoofItem", &TFormObject3D::ObjectConvertRoofItemClick},
        {&ObjectConvertNormalItem, "ObjectConvertNormalItem", &TFormObject3D::ObjectConvertNormalItemClick},
        {&ObjectConvertXItem, "ObjectConvertXItem", &TFormObject3D::ObjectConvertXItemClick},
        {&ObjectConvertYItem, "ObjectConvertYItem", &TFormObject3D::ObjectConvertYItemClick},
        {&ObjectConvertZItem, "ObjectConvertZItem", &TFormObject3D::ObjectConvertZItemClick},
        {&ObjectRotXItem, "ObjectRotXItem", &TFormObject3D::ObjectRotXItemClick},
        {&ObjectRotYItem, "ObjectRotYItem", &TFormObject3D::ObjectRotYItemClick},
        {&ObjectRotZItem, "ObjectRotZItem", &TFormObject3D::ObjectRotZItemClick},
        {&ObjectDeleteItem, "ObjectDeleteItem", &TFormObject3D::ObjectDeleteItemClick},
        {&ObjectPropItem, "ObjectPropItem", &TFormObject3D::ObjectPropItemClick},
        {&CameraItem, "CameraItem", &TFormObject3D::CameraItemClick},
        {&CameraAddItem, "CameraAddItem", &TFormObject3D::CameraAddItemClick},
        {&CameraDefaultItem, "CameraDefaultItem", &TFormObject3D::CameraDefaultItemClick},
        {&CameraActiveItem, "CameraActiveItem", &TFormObject3D::CameraActiveItemClick},
        {&CameraInitItem, "CameraInitItem", &TFormObject3D::CameraInitItemClick},
        {&SceneItem, "SceneItem", &TFormObject3D::SceneItemClick},
        {&SceneCullingItem, "SceneCullingItem", &TFormObject3D::SceneCullingItemClick},
        {&SceneShadowingItem, "SceneShadowingItem", &TFormObject3D::SceneShadowingItemClick},
        {&SceneOverlayItem, "SceneOverlayItem", &TFormObject3D::SceneOverlayItemClick},
    };
    for (const TBinding& b : bindings) {
        *b.item = find(b.name);
        // An entry with a null handler, such as ObjectConvertItem, only gets its member filled.
        // The lambda holds a copy of the method pointer, because b refers to a local array that is
        // gone by the time of a click.
        if (auto handler = b.handler) (*b.item)->OnClick = [this, handler](TObject* s) { (this->*handler)(s); };
    }
}

void TFormObject3D::BuildPages() {
    // The 20 rows left free above the pages belong to the tool strip. FormCreate and LayoutAndDraw
    // count with the same 20, so the three places must agree.
    PageControl = Place(new TPageControl(this, "PageControl"), 438, 20, 196, 133);
    PageControl->SetAnchors(akTop | akRight);
    TabSheetBox = new TTabSheet(PageControl, "TabSheetBox");
    TabSheetPlane = new TTabSheet(PageControl, "TabSheetPlane");
    TabSheetCamera = new TTabSheet(PageControl, "TabSheetCamera");
    TabSheetRoof = new TTabSheet(PageControl, "TabSheetRoof");
    TabSheetStairway = new TTabSheet(PageControl, "TabSheetStairway");
    TabSheetObj = new TTabSheet(PageControl, "TabSheetObj");

    // p is the page that receives the controls below, until it is set to the next page.
    TTabSheet* p = TabSheetBox;
    LabelBoxXYZ = AddLabel(p, "LabelBoxXYZ", 4, 8, 26);
    // The three boxes are 40 wide and stand 42 apart, at 30, 72 and 114; the last ends at 154,
    // just before the unit label at 158.
    EditBoxX = AddEdit(p, "EditBoxX", 30, 4);
    EditBoxY = AddEdit(p, "EditBoxY", 72, 4);
    EditBoxZ = AddEdit(p, "EditBoxZ", 114, 4);
    LabelBoxCm = AddLabel(p, "LabelBoxCm", 158, 8, 20);
    LabelBoxLong = AddLabel(p, "LabelBoxLong", 4, 36, 70);
    EditBoxDivLong = AddEdit(p, "EditBoxDivLong", 80, 32);
    // Begins where its edit box ends, at 80 + 40 = 120, so the arrows touch the box.
    UpDownBoxDivLong = AddUpDown(p, "UpDownBoxDivLong", 120, 32, 1024);
    LabelBoxShort = AddLabel(p, "LabelBoxShort", 4, 62, 70);
    EditBoxDivShort = AddEdit(p, "EditBoxDivShort", 80, 58);
    UpDownBoxDivShort = AddUpDown(p, "UpDownBoxDivShort", 120, 58, 1024);

    p = TabSheetPlane;
    LabelPlaneXZ = AddLabel(p, "LabelPlaneXZ", 4, 8, 26);
    EditPlaneX = AddEdit(p, "EditPlaneX", 30, 4);
    EditPlaneZ = AddEdit(p, "EditPlaneZ", 72, 4);
    LabelPlaneCm = AddLabel(p, "LabelPlaneCm", 116, 8, 20);
    LabelPlaneLong = AddLabel(p, "LabelPlaneLong", 4, 32, 70);
    EditPlaneDivLong = AddEdit(p, "EditPlaneDivLong", 80, 28);
    UpDownPlaneDivLong = AddUpDown(p, "UpDownPlaneDivLong", 120, 28, 1024);
    // The up-down ends at 120 + 16 = 136, so the value label at 140 stays clear of it.
    LabelPlaneLongValue = AddLabel(p, "LabelPlaneLongValue", 140, 32, 50);
    LabelPlaneShort = AddLabel(p, "LabelPlaneShort", 4, 56, 70);
    EditPlaneDivShort = AddEdit(p, "EditPlaneDivShort", 80, 52);
    UpDownPlaneDivShort = AddUpDown(p, "UpDownPlaneDivShort", 120, 52, 1024);
    LabelPlaneShortValue = AddLabel(p, "LabelPlaneShortValue", 140, 56, 50);
    LabelPlaneTemplate = AddLabel(p, "LabelPlaneTemplate", 4, 80, 40);
    ComboBoxPlaneTemplate = Place(new TComboBox(p, "ComboBoxPlaneTemplate"), 64, 76, 116, 21);

    p = TabSheetCamera;
    LabelCameraAngle = AddLabel(p, "LabelCameraAngle", 4, 10, 36);
    TrackBarCameraAngle = Place(new TTrackBar(p, "TrackBarCameraAngle"), 58, 4, 86, 26);
    // For each track bar the limits come before the position, so that the start value already lies
    // in range when it is set.
    TrackBarCameraAngle->SetMin(30);
    TrackBarCameraAngle->SetMax(130);
    TrackBarCameraAngle->SetFrequency(10);
    TrackBarCameraAngle->SetPosition(90);
    LabelCameraAngleValue = AddLabel(p, "LabelCameraAngleValue", 146, 10, 44);
    LabelCameraRot = AddLabel(p, "LabelCameraRot", 4, 40, 36);
    TrackBarCameraRot = Place(new TTrackBar(p, "TrackBarCameraRot"), 58, 34, 86, 26);
    TrackBarCameraRot->SetMin(-180);
    TrackBarCameraRot->SetMax(180);
    TrackBarCameraRot->SetFrequency(30);
    TrackBarCameraRot->SetPosition(0);
    LabelCameraRotValue = AddLabel(p, "LabelCameraRotValue", 146, 40, 44);
    CheckBoxDefaultCamera = Place(new TCheckBox(p, "CheckBoxDefaultCamera"), 4, 70, 100, 17);
    ButtonCameraUpdate = Place(new TButton(p, "ButtonCameraUpdate"), 124, 66, 58, 23);

    p = TabSheetRoof;
    LabelRoofXYZ = AddLabel(p, "LabelRoofXYZ", 4, 8, 26);
    EditRoofX = AddEdit(p, "EditRoofX", 30, 4);
    EditRoofY = AddEdit(p, "EditRoofY", 72, 4);
    EditRoofZ = AddEdit(p, "EditRoofZ", 114, 4);
    LabelRoofCm = AddLabel(p, "LabelRoofCm", 158, 8, 20);
    // The rows stand 24 apart here, at 28 and 52, against 26 on the box page, which leaves room
    // for the track bar at 76.
    LabelRoofLong = AddLabel(p, "LabelRoofLong", 4, 32, 70);
    EditRoofDivLong = AddEdit(p, "EditRoofDivLong", 80, 28);
    UpDownRoofDivLong = AddUpDown(p, "UpDownRoofDivLong", 120, 28, 1024);
    LabelRoofShort = AddLabel(p, "LabelRoofShort", 4, 56, 70);
    EditRoofDivShort = AddEdit(p, "EditRoofDivShort", 80, 52);
    UpDownRoofDivShort = AddUpDown(p, "UpDownRoofDivShort", 120, 52, 1024);
    LabelRoofCenter = AddLabel(p, "LabelRoofCenter", 4, 82, 36);
    TrackBarRoofCenter = Place(new TTrackBar(p, "TrackBarRoofCenter"), 52, 76, 92, 26);
    TrackBarRoofCenter->SetMin(0);
    TrackBarRoofCenter->SetMax(100);
    TrackBarRoofCenter->SetFrequency(50);
    TrackBarRoofCenter->SetPosition(50);
    LabelRoofCenterValue = AddLabel(p, "LabelRoofCenterValue", 146, 82, 40);

    p = TabSheetStairway;
    LabelStairwayXYZ = AddLabel(p, "LabelStairwayXYZ", 4, 8, 26);
    EditStairwayX = AddEdit(p, "EditStairwayX", 30, 4);
    EditStairwayY = AddEdit(p, "EditStairwayY", 72, 4);
    EditStairwayZ = AddEdit(p, "EditStairwayZ", 114, 4);
    LabelStairwayCm = AddLabel(p, "LabelStairwayCm", 158, 8, 20);
    LabelStairwayLong = AddLabel(p, "LabelStairwayLong", 4, 32, 70);
    EditStairwayDivLong = AddEdit(p, "EditStairwayDivLong", 80, 28);
    UpDownStairwayDivLong = AddUpDown(p, "UpDownStairwayDivLong", 120, 28, 1024);
    LabelStairwayShort = AddLabel(p, "LabelStairwayShort", 4, 56, 70);
    EditStairwayDivShort = AddEdit(p, "EditStairwayDivShort", 80, 52);
    UpDownStairwayDivShort = AddUpDown(p, "UpDownStairwayDivShort", 120, 52, 1024);
    // A third row at the same spacing of 24: 28, 52, 76.
    LabelStairwayStep = AddLabel(p, "LabelStairwayStep", 4, 80, 70);
    EditStairwayStep = AddEdit(p, "EditStairwayStep", 80, 76);
    UpDownStairwayStep = AddUpDown(p, "UpDownStairwayStep", 120, 76, 1024);

    p = TabSheetObj;
    LabelObjXYZ = AddLabel(p, "LabelObjXYZ", 4, 8, 26);
    EditObjX = AddEdit(p, "EditObjX", 30, 4);
    EditObjY = AddEdit(p, "EditObjY", 72, 4);
    EditObjZ = AddEdit(p, "EditObjZ", 114, 4);
    LabelObjCm = AddLabel(p, "LabelObjCm", 158, 8, 20);
    CheckBoxObjAspect = Place(new TCheckBox(p, "CheckBoxObjAspect"), 4, 34, 150, 17);
    CheckBoxObjAspect->SetChecked(true);
}

// Copies the icons out of the hidden images, joins list, scene and view to the editor's own object
// list, and hooks the side panel's controls. The scene gets its object list and handle pictures
// before the view is made on it.
void TFormObject3D::FormCreate(TObject*) {
    FNewObjectColor = 0xff40ff40;
    TImage* typeImages[6] = {ImageCamera, ImageBox, ImagePlane, ImageRoof, ImageStairway, ImageObj};
    for (int32_t i = 0; i < 6; ++i) {
        // Sized before the copy, so the icon has its 12 x 12 pixels even when CopyPicture finds no
        // canvas. The index is also the icon's number in the list view, in the order of
        // DrawTypeIcon3D.
        FListIcons[i].Resize(12, 12);
        CopyPicture(typeImages[i], FListIcons[i], 12, 12);
        FListView.SetIcon(&FListIcons[i], i);
    }
    TImage* axisImages[3] = {ImageX, ImageY, ImageZ};
    TImage* toolImages[3] = {ImageToolSelect, ImageToolMove, ImageToolRot};
    for (int32_t i = 0; i < 3; ++i) {
        // The three axis tags differ in size, so each is read from its picture, while the tool
        // icons are all 24 x 20.
        CopyPicture(axisImages[i], FAxisIcons[i], axisImages[i]->PictureWidth(), axisImages[i]->PictureHeight());
        CopyPicture(toolImages[i], FToolIcons[i], 24, 20);
    }
    FScene.SetObjectList(&FObjects);
    // The scene holds pointers to these members, so the images must stay in place for as long as
    // the scene draws with them.
    FScene.handleImageX = &FAxisIcons[0];
    FScene.handleImageY = &FAxisIcons[1];
    FScene.handleImageZ = &FAxisIcons[2];
    // The list begins below the tool strip and the pages: with pages 133 high that is row 153.
    FListView.SetScrollBar(ScrollBar, PageControl->Height() + 20);
    FListView.objects = &FObjects;
    FListView.scene = &FScene;
    // Sized once only; the page control is anchored to the top and right, so its width stays the
    // same when the window is resized.
    FToolStrip.Resize(PageControl->Width(), 20);
    FOverlayImage.Fill(0xffffffff);
    // From here on the methods that test FView do their work.
    FView = std::make_unique<CScene3DView>(&FScene);
    TabSheetBox->SetTabVisible(false);
    TabSheetPlane->SetTabVisible(false);
    TabSheetCamera->SetTabVisible(false);
    FMouseDown = false;
    // The wheel over the side panel's controls moves the camera; keys typed while the OK button has
    // the focus reach the window's key handler.
    int32_t hook = 0;
    FHooks[hook++].Hook(this, BitBtnOk, kHookWheel | kHookKeyDown | kHookKeyUp);
    // Each hook takes the next slot of FHooks. The OK button and these 32 controls use 33 slots,
    // so a control added here needs room in that array. Only the wheel is hooked, which leaves
    // typed keys to the controls.
    for (TControl* control : std::initializer_list<TControl*>{
             EditBoxDivLong, EditBoxDivShort, EditPlaneDivLong, EditPlaneDivShort, EditBoxX, EditBoxY, EditBoxZ,
             EditPlaneX, EditPlaneZ, UpDownBoxDivLong, UpDownBoxDivShort, UpDownPlaneDivLong, UpDownPlaneDivShort,
             TrackBarCameraAngle, EditRoofDivLong, EditRoofDivShort, EditStairwayDivLong, EditStairwayDivShort,
             EditStairwayStep, EditRoofX, EditRoofY, EditRoofZ, EditStairwayX, EditStairwayY, EditStairwayZ,
             TrackBarRoofCenter, ComboBoxPlaneTemplate, EditObjX, EditObjY, EditObjZ, CheckBoxObjAspect,
             CheckBoxDefaultCamera})
        FHooks[hook++].Hook(this, control, kHookWheel);
    LeaveOnEscapeFromEveryControl();
    FDragResult = 0;
    UpdateStatusText();
}

// The view was made with a pointer to FScene, so it is released here, while the scene still
// exists. Layout and drawing calls that come later find no view and return.
void TFormObject3D::FormDestroy(TObject*) { FView.reset(); }

void TFormObject3D::FormShow(TObject*) {
    if (FView) FView->Redraw(this);
    // Keys reach the window through the OK button (the arrows, the tool keys, the zoom keys).
    BitBtnOk->SetFocus();
}

// A paint only shows the view's picture again and does not ask for a new rendering, unlike
// RedrawAll.
void TFormObject3D::FormPaint(TObject*) { DrawPanels(); }

void TFormObject3D::FormResize(TObject*) {
    // Resizes of the hidden window are skipped; NewScene and LoadScene do the layout themselves,
    // visible or not.
    if (Visible()) LayoutAndDraw();
}

void TFormObject3D::ScrollBarChange(TObject*) { RedrawAll(); }

CObject3D* TFormObject3D::CurrentObject() const { return FObjects.objects.GetCurrent(); }

// The width of the view's own picture, not of the window; 0 before FormCreate and after
// FormDestroy.
int32_t TFormObject3D::SceneAreaWidth() const { return FView ? FView->screenImage->width : 0; }

// Starts over with a new stage and a reset camera. FTargetRect is read here but not set, so it
// must already hold the place in the document; only its size goes to the view. The tool in use
// stays as it was, whereas LoadScene returns to select.
void TFormObject3D::NewScene() {
    NewStageScene3D(FObjects);
    FScene.camera.Reset();
    if (FView) FView->imageRect = NRECT(0, 0, FTargetRect.width, FTargetRect.height);
    ShowObjectPage();
    LayoutAndDraw();
}

// Takes the object's 3D list and camera into FObjects and FScene, on which the editor works; the
// object itself is const here and gets changes only through StoreScene.
void TFormObject3D::LoadScene(const CMangaVector& object) {
    FObjects.Assign(object.objects3D.get());
    FScene.CopyCamera(object.scene);
    const NRECT bounds = object.GetBounds();
    if (FView) {
        // The view gets the size at origin 0, while FTargetRect keeps the position for the
        // overlay. Bounds of 300 x 200 at (100, 50) give the view (0, 0, 300, 200).
        FView->imageRect = NRECT(0, 0, bounds.width, bounds.height);
        FView->mode = CScene3DView::kModeSelect;
    }
    FTargetRect = bounds;
    ShowObjectPage();
    LayoutAndDraw();
}

// The way back from LoadScene: writes the editor's list and camera into the object, which need not
// have a 3D list yet.
void TFormObject3D::StoreScene(CMangaVector& object) {
    if (!object.objects3D) {
        object.objects3D = std::make_unique<CObjects3DList>();
        // A new list must also be made known to the object's scene, which refers to it by pointer.
        // An object that already has a list keeps it, and only the contents are assigned.
        object.scene.SetObjectList(object.objects3D.get());
    }
    object.objects3D->Assign(&FObjects);
    object.scene.CopyCamera(FScene);
    // Called on the object's list alone, and after the Assign, so that the editor's FObjects is
    // not touched by it.
    object.objects3D->LeaveCamera();
}

// Redraw renders the scene and DrawPanels then brings it to the window. Nothing is lost by
// skipping this while hidden, because FormShow redraws.
void TFormObject3D::RedrawAll() {
    if (!Visible() || !FView) return;
    FView->Redraw(this);
    DrawPanels();
}

// Fills FOverlayImage with the document's combined colours under FTargetRect, scaled to w x h by
// taking one document pixel for each target pixel. Without a document, or with an empty size, the
// earlier overlay stays.
void TFormObject3D::SampleOverlay(int32_t w, int32_t h) {
    const CMangaEngine* doc = ActiveDocument();
    if (!doc || w <= 0 || h <= 0) return;
    FOverlayImage.Resize(w, h);
    const NRECT& t = FTargetRect;
    for (int32_t i = 0; i < h; ++i) {
        // The product is taken in 64 bits, so a large height times the row cannot overflow.
        // Dividing last spreads the rows evenly: with y 50, height 200 and h 100, row 99 reads 50
        // + 198 = 248, still inside the 50 to 249 of the rectangle.
        const int32_t y = int32_t(t.y + int64_t(t.height) * i / h);
        for (int32_t j = 0; j < w; ++j)
            FOverlayImage.SetPixelFast(j, i, doc->GetCombinedColorAt(int32_t(t.x + int64_t(t.width) * j / w), y));
    }
}

void TFormObject3D::LayoutAndDraw() {
    if (!FView) return;
    // The scene gets what the side panel and the status bar leave: in a client area of 634 x 486
    // that is 438 x 467. The lower limit of 1 keeps the sizes positive when the window is made
    // very small.
    const int32_t W = std::max(1, ClientWidth() - PageControl->Width());
    const int32_t H = std::max(1, ClientHeight() - StatusBar->Height());
    if (SceneOverlayItem->Checked() && FTargetRect.width > 0 && FTargetRect.height > 0 && ActiveDocument()) {
        CWaitCursorScope wait;
        // The overlay is read from the document pixel by pixel, which can take a while; the wait
        // cursor lasts to the end of this block.
        const NRECT r = FView->GetImageRect(W, H);
        // The rectangle was asked for with the new W and H, because the view itself is resized
        // only further down; the overlay thus matches the coming layout.
        SampleOverlay(r.width, r.height);
        FView->Redraw(this);
    }
    FView->Resize(this, W, H);
    const int32_t width = std::max(1, PageControl->Width() - ScrollBar->Width());
    // What remains between the pages and the OK panel. With H at 467 it is 467 - 133 - 34 - 20 =
    // 280, so the list runs from row 153 to the panel at 433.
    const int32_t height = std::max(1, H - PageControl->Height() - Panel->Height() - 20);
    // The page control moves with the window's right edge, so the list has to take over its new
    // left edge at every layout.
    FListView.left = PageControl->Left();
    FListImage.Resize(width, height);
    FListView.Resize(this, width, height);
    DrawPanels();
}

// Shows the view's picture, draws the object list and puts the tool strip together anew, so a
// changed mode is seen after the next call.
void TFormObject3D::DrawPanels() {
    if (!FView) return;
    FView->Present(this);
    FListView.Draw(this);
    // The pattern is laid first, over the whole strip: the three icons cover only 72 of its 196
    // pixels, and the shading of the last call has to go.
    FToolStrip.FillCheckerOffset(0xffffffff, 0xffe8e8e8, 5, 0, 0);
    for (int32_t i = 0; i < 3; ++i) {
        FToolStrip.CopyFrom(24 * i, 0, FToolIcons[i]);
        // The tools not in use are darkened with black at 64 of 255, about a quarter. The index is
        // compared with the view's mode, so the icons must stand in the order of the mode numbers.
        if (i != FView->mode) FToolStrip.BlendRect(24 * i, 0, 24, 20, 0xff000000, 64);
    }
    // Drawn above the pages, in the 20 rows that BuildPages leaves free.
    FToolStrip.DrawToWindowAt(this, PageControl->Left(), 0);
}

}  // namespace tavu
