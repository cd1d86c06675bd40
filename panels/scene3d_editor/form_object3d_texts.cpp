// The 3D scene editor's menus, captions and messages, by component name.
#include "panels/scene3d_editor/form_object3d_texts.h"

namespace tavu {

namespace {

// Holds the wording of the 3D scene editor as constant tables, each with its row count, and as
// pairs of a Japanese and an English text. The menu table gives the tree in display order, where a
// row's level alone says which earlier row it hangs under. The caption tables tie a text to a
// component by name, so a renamed component must be renamed in the Japanese and the English rows
// alike. Shortcuts join kCtrl to a letter's virtual key by bitwise or: 'B' is 0x42, which gives
// 0x4042.
constexpr uint16_t kCtrl = 0x4000;

}  // namespace

// clang-format off
const TFormObject3DMenuRow kFormObject3DMenu[] = {
    {0, "ObjectItem", u8"オブジェクト(&O)", 0},
    {1, "ObjectAddBoxItem", u8"ボックスの追加(&B)", uint16_t(kCtrl | 'B')},
    {1, "ObjectAddPlaneItem", u8"平面の追加(&P)", uint16_t(kCtrl | 'P')},
    {1, "ObjectAddRoofItem", u8"屋根の追加(&R)", uint16_t(kCtrl | 'R')},
    {1, "ObjectAddStairwayItem", u8"階段の追加(&S)", uint16_t(kCtrl | 'S')},
    {1, "N1", u8"-", 0},
    {1, "ObjectAddFileItem", u8"ファイルから追加(&F)...", uint16_t(kCtrl | 'F')},
    {1, "N2", u8"-", 0},
    {1, "ObjectGroundItem", u8"接地させる(&G)", uint16_t(kCtrl | 'G')},
    {1, "ObjectBillboardItem", u8"常に手前に向ける(&M)", 0},
    {1, "N3", u8"-", 0},
    {1, "ObjectDupItem", u8"複製(&C)", 0},
    {1, "ObjectConvertItem", u8"変換/変形(&T)", 0},
    {2, "ObjectConvertBoxItem", u8"ボックスに変換(&B)", 0},
    {2, "ObjectConvertPlaneItem", u8"平面に変換(&P)", 0},
    {2, "ObjectConvertRoofItem", u8"屋根に変換(&R)", 0},
    {2, "N4", u8"-", 0},
    {2, "ObjectConvertNormalItem", u8"法線を反転(&N)", 0},
    {2, "N5", u8"-", 0},
    {2, "ObjectConvertXItem", u8"X軸で反転(&X)", 0},
    {2, "ObjectConvertYItem", u8"Y軸で反転(&Y)", 0},
    {2, "ObjectConvertZItem", u8"Z軸で反転(&Z)", 0},
    {2, "N6", u8"-", 0},
    {2, "ObjectRotXItem", u8"X軸を中心に90度回転(&1)...", 0},
    {2, "ObjectRotYItem", u8"Y軸を中心に90度回転(&2)...", 0},
    {2, "ObjectRotZItem", u8"Z軸を中心に90度回転(&3)...", 0},
    {1, "ObjectDeleteItem", u8"削除(&D)", 0},
    {1, "N7", u8"-", 0},
    {1, "ObjectPropItem", u8"プロパティ(&O)...", 0},
    {0, "CameraItem", u8"カメラ(&C)", 0},
    {1, "CameraAddItem", u8"現在の視点を保存(&A)", 0},
    {1, "N8", u8"-", 0},
    {1, "CameraDefaultItem", u8"標準カメラを設定(&C)", uint16_t(kCtrl | 'C')},
    {1, "CameraActiveItem", u8"オブジェクトに注目(&O)", 0},
    {1, "CameraInitItem", u8"カメラの初期化(&I)", 0},
    {0, "SceneItem", u8"シーン(&S)", 0},
    {1, "SceneCullingItem", u8"裏面を表示しない(&C)", 0},
    {1, "SceneShadowingItem", u8"影を落とす(&S)", 0},
    {1, "N9", u8"-", 0},
    {1, "SceneOverlayItem", u8"キャンバスを重ねて表示(&O)", uint16_t(kCtrl | 'O')},
};

// A row fills either its second field, a single text, or its third, a list with one item per line;
// the unused one is null. ComboBoxPlaneTemplate is the one row here that uses the list. Numbers in
// the edit rows are starting values kept as text, such as "100" beside a label reading cm, so a
// changed default must still read as a number.
const TFormTextRow kFormObject3DTexts[] = {
    {"", u8"3Dパース (Alt+ドラッグでカメラ回転 / Alt+右ドラッグでカメラ移動 / ホイールでカメラ前後)", nullptr},
    {"TabSheetBox", u8"Box", nullptr},
    {"TabSheetPlane", u8"Plane", nullptr},
    {"TabSheetCamera", u8"Camera", nullptr},
    {"TabSheetRoof", u8"Roof", nullptr},
    {"TabSheetStairway", u8"Stairway", nullptr},
    {"TabSheetObj", u8"Obj", nullptr},
    {"LabelBoxXYZ", u8"XYZ", nullptr},
    {"EditBoxX", u8"100", nullptr},
    {"EditBoxY", u8"100", nullptr},
    {"EditBoxZ", u8"100", nullptr},
    {"LabelBoxCm", u8"cm", nullptr},
    {"LabelBoxLong", u8"長辺の分割", nullptr},
    {"EditBoxDivLong", u8"1", nullptr},
    {"LabelBoxShort", u8"短辺の分割", nullptr},
    {"EditBoxDivShort", u8"1", nullptr},
    {"LabelPlaneXZ", u8"XZ", nullptr},
    {"EditPlaneX", u8"100", nullptr},
    {"EditPlaneZ", u8"100", nullptr},
    {"LabelPlaneCm", u8"cm", nullptr},
    {"LabelPlaneLong", u8"長辺の分割", nullptr},
    {"EditPlaneDivLong", u8"1", nullptr},
    {"LabelPlaneLongValue", u8"100 cm", nullptr},
    {"LabelPlaneShort", u8"短辺の分割", nullptr},
    {"EditPlaneDivShort", u8"1", nullptr},
    {"LabelPlaneShortValue", u8"100 cm", nullptr},
    {"LabelPlaneTemplate", u8"定型", nullptr},
    {"ComboBoxPlaneTemplate", nullptr, u8"四畳半\n六畳\n八畳\n4x4m\n16x16m"},
    {"LabelCameraAngle", u8"画角", nullptr},
    {"LabelCameraAngleValue", u8"90deg", nullptr},
    {"LabelCameraRot", u8"回転", nullptr},
    {"LabelCameraRotValue", u8"0deg", nullptr},
    {"CheckBoxDefaultCamera", u8"標準カメラ", nullptr},
    {"ButtonCameraUpdate", u8"更新", nullptr},
    {"LabelRoofXYZ", u8"XYZ", nullptr},
    {"EditRoofX", u8"100", nullptr},
    {"EditRoofY", u8"100", nullptr},
    {"EditRoofZ", u8"100", nullptr},
    {"LabelRoofCm", u8"cm", nullptr},
    {"LabelRoofLong", u8"長辺の分割", nullptr},
    {"EditRoofDivLong", u8"1", nullptr},
    {"LabelRoofShort", u8"短辺の分割", nullptr},
    {"EditRoofDivShort", u8"1", nullptr},
    {"LabelRoofCenter", u8"中央", nullptr},
    {"LabelRoofCenterValue", u8"0.5", nullptr},
    {"LabelStairwayXYZ", u8"XYZ", nullptr},
    {"EditStairwayX", u8"100", nullptr},
    {"EditStairwayY", u8"100", nullptr},
    {"EditStairwayZ", u8"100", nullptr},
    {"LabelStairwayCm", u8"cm", nullptr},
    {"LabelStairwayLong", u8"長辺の分割", nullptr},
    {"EditStairwayDivLong", u8"1", nullptr},
    {"LabelStairwayShort", u8"短辺の分割", nullptr},
    {"EditStairwayDivShort", u8"1", nullptr},
    {"LabelStairwayStep", u8"段数", nullptr},
    {"EditStairwayStep", u8"1", nullptr},
    {"LabelObjXYZ", u8"XYZ", nullptr},
    {"EditObjX", u8"1", nullptr},
    {"EditObjY", u8"1", nullptr},
    {"EditObjZ", u8"1", nullptr},
    {"LabelObjCm", u8"cm", nullptr},
    {"CheckBoxObjAspect", u8"比率を固定する", nullptr},
};

// Menu items and controls share this table, which works because no name occurs in both the menu
// and the control rows. Controls whose text reads the same in both languages, such as XYZ, cm or
// the number fields, have no row. Shortcuts are not repeated, as they belong to the menu table and
// do not depend on the language. The & stands before the access key: "Add &Box" answers to B,
// where the Japanese caption adds "(&B)".
const TFormTextRow kFormObject3DEnglishTexts[] = {
    {"", u8"3D Perspecrive (Alt+Drag = CameraRotate / Alt+RightDrag = CameraMove / MouseWheel = )", nullptr},
    {"ObjectItem", u8"&Object", nullptr},
    {"ObjectAddBoxItem", u8"Add &Box", nullptr},
    {"ObjectAddPlaneItem", u8"Add &Plane", nullptr},
    {"ObjectAddRoofItem", u8"Add &Roof", nullptr},
    {"ObjectAddStairwayItem", u8"Add &Stairway", nullptr},
    {"ObjectAddFileItem", u8"Add from &File", nullptr},
    {"ObjectGroundItem", u8"Set &Ground", nullptr},
    {"ObjectBillboardItem", u8"&Keep Front", nullptr},
    {"ObjectDupItem", u8"&upli&cate", nullptr},
    {"ObjectConvertItem", u8"Convert/&Transform", nullptr},
    {"ObjectDeleteItem", u8"&Delete", nullptr},
    {"ObjectPropItem", u8"&Property", nullptr},
    {"ObjectConvertBoxItem", u8"Convert to &Box", nullptr},
    {"ObjectConvertPlaneItem", u8"Convert to &Plane", nullptr},
    {"ObjectConvertRoofItem", u8"Convert to &Roof", nullptr},
    {"ObjectConvertNormalItem", u8"Inverse &Normal", nullptr},
    {"ObjectConvertXItem", u8"Inverse &X Axis", nullptr},
    {"ObjectConvertYItem", u8"Inverse &Y Axis", nullptr},
    {"ObjectConvertZItem", u8"Inverse &Z Axis", nullptr},
    {"CameraItem", u8"&Camera", nullptr},
    {"CameraAddItem", u8"&Add current View", nullptr},
    {"CameraDefaultItem", u8"Set as &default Camera", nullptr},
    {"CameraActiveItem", u8"Aim at current &Object", nullptr},
    {"CameraInitItem", u8"&Initialize Camera", nullptr},
    {"SceneItem", u8"&Scene", nullptr},
    {"SceneCullingItem", u8"&Culling Back", nullptr},
    {"SceneShadowingItem", u8"Show &Shadow", nullptr},
    {"SceneOverlayItem", u8"&Overlay Canvas", nullptr},
    {"LabelBoxLong", u8"Div Long", nullptr},
    {"LabelBoxShort", u8"Div Short", nullptr},
    {"LabelPlaneLong", u8"Div Long", nullptr},
    {"LabelPlaneShort", u8"Div Short", nullptr},
    {"LabelPlaneTemplate", u8"Template", nullptr},
    {"LabelCameraAngle", u8"Angle", nullptr},
    {"CheckBoxDefaultCamera", u8"Default Camera", nullptr},
    {"LabelRoofLong", u8"Div Long", nullptr},
    {"LabelRoofShort", u8"Div Short", nullptr},
    {"LabelRoofCenter", u8"Center", nullptr},
    {"LabelStairwayLong", u8"Div Long", nullptr},
    {"LabelStairwayShort", u8"Div Short", nullptr},
    {"LabelStairwayStep", u8"Steps", nullptr},
    {"CheckBoxObjAspect", u8"Keep Aspect", nullptr},
};
// clang-format on

const int kFormObject3DMenuCount = int(sizeof kFormObject3DMenu / sizeof kFormObject3DMenu[0]);
// The counts divide the array's byte size by that of its first row, so a new row is counted
// without further edits. This has to be done here, where the arrays are complete: the header
// declares them without a size, and sizeof cannot be applied to them there.
const int kFormObject3DTextCount = int(sizeof kFormObject3DTexts / sizeof kFormObject3DTexts[0]);
// Counted apart from the Japanese rows, because the two tables differ in length and must not be
// walked with one shared index.
const int kFormObject3DEnglishTextCount = int(sizeof kFormObject3DEnglishTexts / sizeof kFormObject3DEnglishTexts[0]);

// In each of these pairs the Japanese text comes first and the English second; the order is
// positional, so swapping them still compiles. The brackets hold the name of the tool, followed by
// what the mouse does with it.
const TLanguageText kObject3DHintSelect = {u8"[オブジェクト選択] クリックで操作対象を選択",
                                           u8"[Select Object] Click to choose the object to work on"};
// Describes what CScene3DView::MouseMove does in move mode: button 0 shifts the object
// horizontally, button 1 vertically. Change the two together.
const TLanguageText kObject3DHintMove = {
    u8"[オブジェクトの移動] 左ドラッグで移動 / 右ドラッグで上下",
    u8"[Move Object] Left drag to move / right drag to move up and down"};
// The right click for 0 degrees is handled in CScene3DView::MouseDown, which resets the angle
// whose bar lies under the pointer.
const TLanguageText kObject3DHintRotate = {
    u8"[オブジェクトの回転] 画面内バーをドラッグで回転角を指定 / 右クリックで0度",
    u8"[Rotate Object] Drag a bar on the view to set the angle / right click for 0 deg"};
// The angle labels are fragments, not whole sentences: each ends in a colon and a space so that a
// number can follow directly.
const TLanguageText kObject3DAngleYaw = {u8"回転: ", u8"Rotation: "};
const TLanguageText kObject3DAnglePitch = {u8"前後傾き: ", u8"Tilt Forward: "};
const TLanguageText kObject3DAngleRoll = {u8"左右傾き: ", u8"Tilt Sideways: "};
// The closing fragment for the three labels above. Its leading space parts it from the number, as
// in "Rotation: 45 [deg] (right click to reset)".
const TLanguageText kObject3DAngleReset = {u8" [deg] (右クリックでリセット)",
                                           u8" [deg] (right click to reset)"};
// CScene3DView::MouseMove answers kRefused both for a stage and for an angle that cannot be
// turned, so the result alone does not tell which of the two refusal texts fits.
const TLanguageText kObject3DCannotMove = {u8"移動・回転させられません", u8"Cannot be moved or rotated"};
const TLanguageText kObject3DStageCannotMove = {u8"ステージは移動・回転させられません",
                                                u8"The stage cannot be moved or rotated"};
const TLanguageText kObject3DUnsupportedFormat = {u8"非対応のフォーマットです", u8"Unsupported format"};
// Descriptions and patterns alternate, parted by "|", and several patterns in one entry are parted
// by ";". There are three such pairs: both formats together, then obj, then mqo. Leaving out one
// half of a pair would shift all that follow.
const char* const kObject3DMeshFilter = "3D-Model (*.obj;*.mqo)|*.obj;*.mqo|obj (*.obj)|*.obj|mqo (*.mqo)|*.mqo";

// English texts the program gives of its own, beyond the published tables.
// clang-format off
const TEnglishText kFormObject3DOwnEnglish[] = {
    {"ButtonCameraUpdate", "Update"},
    {"LabelCameraRot", "Rotation"},
    {"ObjectRotXItem", "Rotate 90 deg around X axis(&1)..."},
    {"ObjectRotYItem", "Rotate 90 deg around Y axis(&2)..."},
    {"ObjectRotZItem", "Rotate 90 deg around Z axis(&3)..."},
};
// None of these names has a row in kFormObject3DEnglishTexts, so the two English tables do not
// compete over a component.
const int kFormObject3DOwnEnglishCount = int(sizeof kFormObject3DOwnEnglish / sizeof kFormObject3DOwnEnglish[0]);
// List texts need a row type of their own because one string carries several items. The newline
// stands between items and not after the last: two newlines here make three items.
const TEnglishList kFormObject3DOwnEnglishLists[] = {
    {"ComboBoxPlaneTemplate", "4.5 Tatami\n6 Tatami\n8 Tatami"},
};
// Counts components, not items: the single row gives 1 although its string holds three lines.
const int kFormObject3DOwnEnglishListCount = int(sizeof kFormObject3DOwnEnglishLists / sizeof kFormObject3DOwnEnglishLists[0]);
// clang-format on

}  // namespace tavu
