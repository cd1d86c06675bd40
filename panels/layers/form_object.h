// The object window: the tool window that lists the vector objects of the active layer of the
// active document (or the information panel of a raster layer) and carries the Object and Select
// menus through which objects are added, converted, transformed, exported, imported and edited.
// Its list is the owner-drawn CMangaViewObject; the commands' engine lives in the editing
// commands, and this window gathers their dialogs' values and refreshes the panels afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "image/image32.h"
#include "panels/layers/object_list_view.h"
#include "platform/forms_form.h"
#include "platform/forms_scroll_bar.h"

namespace platform {
class TImage;
class TMainMenu;
class TPopupMenu;
class TMenuItem;
class TScrollBar;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CMangaLayer;
class CMangaVector;
class TMDIChild;

class TFormObject : public platform::TForm {
public:
    TFormObject();
    ~TFormObject() override;

    platform::TStatusBar* StatusBar;
    platform::TScrollBar* ScrollBarY;
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* ObjectItem;
    platform::TMenuItem* ObjectAddItem;
    platform::TMenuItem* ObjectAddRectItem;
    platform::TMenuItem* ObjectAddEllipseItem;
    platform::TMenuItem* ObjectAddPolygonItem;
    platform::TMenuItem* ObjectAddFrameItem;
    platform::TMenuItem* ObjectAddRectFrameItem;
    platform::TMenuItem* ObjectAddNameItem;
    platform::TMenuItem* ObjectAddImageItem;
    platform::TMenuItem* ObjectAddComicItem;
    platform::TMenuItem* ObjectAdd3DItem;
    platform::TMenuItem* ObjectCopyItem;
    platform::TMenuItem* ObjectTransformItem;
    platform::TMenuItem* ObjectMoveItem;
    platform::TMenuItem* ObjectCenterItem;
    platform::TMenuItem* ObjectMirrorItem;
    platform::TMenuItem* ObjectUpsideItem;
    platform::TMenuItem* ObjectZoomItem;
    platform::TMenuItem* ObjectZoomFixedItem;
    platform::TMenuItem* ObjectConvertItem;
    platform::TMenuItem* ObjectConvertLineItem;
    platform::TMenuItem* ObjectConvertStrokeItem;
    platform::TMenuItem* ObjectConvertPolygonItem;
    platform::TMenuItem* ObjectConvertFrameItem;
    platform::TMenuItem* ObjectConvertFrameRectItem;
    platform::TMenuItem* ObjectConvertImageItem;
    platform::TMenuItem* ObjectImportItem;
    platform::TMenuItem* ObjectImportFileItem;
    platform::TMenuItem* ObjectImportTwainItem;
    platform::TMenuItem* ObjectExportItem;
    platform::TMenuItem* ObjectPropertyItem;
    platform::TMenuItem* ObjectDeleteItem;
    platform::TMenuItem* SelectItem;
    platform::TMenuItem* SelectAllItem;
    platform::TMenuItem* SelectInverseItem;
    // The halftone quick menu of 1-bit layers: line counts 80 down to 10.
    platform::TPopupMenu* PopupMenu;
    platform::TMenuItem* L80Item;
    platform::TMenuItem* L70Item;
    platform::TMenuItem* L60Item;
    platform::TMenuItem* L50Item;
    platform::TMenuItem* L40Item;
    platform::TMenuItem* L30Item;
    platform::TMenuItem* L20Item;
    platform::TMenuItem* L10Item;
    // The kind icons, 12 x 12 each, in the order of the list view's slots.
    platform::TImage* ImageObjectText;
    platform::TImage* ImageObjectRect;
    platform::TImage* ImageObjectPolygon;
    platform::TImage* ImageObjectCircle;
    platform::TImage* ImageObjectImg;
    platform::TImage* ImageObjectStroke;
    platform::TImage* ImageObjectFrame;
    platform::TImage* ImageObjectLine;
    platform::TImage* ImageObjectComic;
    platform::TImage* ImageObject3D;
    platform::TImage* ImageObjectFrameRect;

    std::unique_ptr<CMangaViewObject> view;
    CImage32 icons[11];
    bool visibleFlag = false;
    bool pointerInside = false;

    // --- the window (form_object.cpp)
    void FormCreate(platform::TObject* sender);
    void FormDestroy(platform::TObject* sender);
    void FormClose(platform::TObject* sender, platform::TCloseAction& action);
    void FormResize(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                       int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift, int x,
                     int y);
    void FormDblClick(platform::TObject* sender);
    void FormMouseWheelDown(platform::TObject* sender, platform::TShiftState shift, platform::TPoint pos,
                            bool& handled);
    void FormMouseWheelUp(platform::TObject* sender, platform::TShiftState shift, platform::TPoint pos,
                          bool& handled);
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void ScrollBarYChange(platform::TObject* sender);
    void ScrollBarYScroll(platform::TObject* sender, platform::TScrollCode code, int& pos);
    void ObjectItemClick(platform::TObject* sender);
    void SelectItemClick(platform::TObject* sender);

    void UpdateView();
    void PlaceDefault();
    void SaveSettings();
    void TrackPointerLeave();
    // --- the halftone quick menu (form_object_halftone.cpp)
    void CreateHalftoneMenu();
    // After a release with the right button or Ctrl on a 1-bit layer while the binarisation uses
    // halftone dots: the line counts with the current one checked, at the pointer.
    void PopupHalftoneMenu(platform::TMouseButton button, platform::TShiftState shift);
    // The program's binarisation becomes halftone dots of that many lines at the active document's
    // resolution (600 dpi without one); the panel redraws.
    void SetHalftoneLines(int lines);
    // The objects of the active vector layer, or null.
    TObjectArray* GetActiveObjects() const;

    // --- the Object and Select menus (form_object_commands.cpp)
    void ObjectAddRectItemClick(platform::TObject* sender);
    void ObjectAddEllipseItemClick(platform::TObject* sender);
    void ObjectAddPolygonItemClick(platform::TObject* sender);
    void ObjectAddFrameItemClick(platform::TObject* sender);
    void ObjectAddRectFrameItemClick(platform::TObject* sender);
    void ObjectAddNameItemClick(platform::TObject* sender);
    void ObjectAddImageItemClick(platform::TObject* sender);
    void ObjectAddComicItemClick(platform::TObject* sender);
    void ObjectAdd3DItemClick(platform::TObject* sender);
    void ObjectCopyItemClick(platform::TObject* sender);
    void ObjectMoveItemClick(platform::TObject* sender);
    void ObjectCenterItemClick(platform::TObject* sender);
    void ObjectMirrorItemClick(platform::TObject* sender);
    void ObjectUpsideItemClick(platform::TObject* sender);
    void ObjectZoomItemClick(platform::TObject* sender);
    void ObjectZoomFixedItemClick(platform::TObject* sender);
    void ObjectConvertLineItemClick(platform::TObject* sender);
    void ObjectConvertStrokeItemClick(platform::TObject* sender);
    void ObjectConvertPolygonItemClick(platform::TObject* sender);
    void ObjectConvertFrameItemClick(platform::TObject* sender);
    void ObjectConvertFrameRectItemClick(platform::TObject* sender);
    void ObjectConvertImageItemClick(platform::TObject* sender);
    void ObjectImportFileItemClick(platform::TObject* sender);
    void ObjectImportTwainItemClick(platform::TObject* sender);
    void ObjectExportItemClick(platform::TObject* sender);
    void ObjectPropertyItemClick(platform::TObject* sender);
    void ObjectDeleteItemClick(platform::TObject* sender);
    void SelectAllItemClick(platform::TObject* sender);
    void SelectInverseItemClick(platform::TObject* sender);
    // Adds a text object at the canvas point through the text dialog.
    void AddTextObject(int32_t x, int32_t y);
    // Scales the selected objects through the scale dialog, positions too unless fixed.
    void ScaleObjects(bool fixed);
    // After an object was built or changed here: the layer's images, the canvas, the navigator, the
    // layer list and this window.
    void RefreshAfterObjectChange(TMDIChild* child, CMangaLayer* layer);
    // A picture object of the file's picture on the active layer of the active window; a file that
    // cannot be read says so with the reason its reader gave, and adds nothing.
    bool AddImageObjectFromFile(const std::string& path);

    // --- layer files (form_object_layer_file.cpp)
    void ExportVectorLayer();
    // Replaces the active layer's objects by those of a vector-layer file, one undo step.
    bool ImportVectorLayer(const std::string& path);

    // --- properties (form_object_properties.cpp)
    void EditProperties(int32_t index);
    void EditRasterLayer(TMDIChild* child, CMangaLayer* layer);
    void PushRecentFont(const std::string& face);

    // --- the object clipboard (form_object_clipboard.cpp)
    void CopyVectorObjects();
    void CutVectorObjects();
    void PasteVectorObjects();
    // After the clipboard was emptied: every cut mark of the open documents cleared, those of a
    // pending cut set again, and the list redrawn.
    void MarkCutVectorObjects();
};

extern TFormObject* FormObject;

// The active vector layer written to a vector-layer file with the canvas size; the result of the
// writer (false when it failed).
bool ExportActiveVectorLayer(const std::string& path);

}  // namespace tavu
