// One line for every form of the start-up list (see app/english_windows.h for how to add a table).
#include "app/english_windows.h"

#include <string>

#include "app/about_box_texts.h"
#include "app/form_analyze_texts.h"
#include "app/main_form.h"
#include "app/progress_window_texts.h"
#include "app/start_forms_texts.h"
#include "commands/canvas_dialogs_texts.h"
#include "commands/grid_dialog_texts.h"
#include "commands/panel_division_dialog_texts.h"
#include "commands/selection_dialogs_texts.h"
#include "document_objects/form_move_texts.h"
#include "document_objects/form_object_add_texts.h"
#include "document_objects/form_object_comic_texts.h"
#include "document_objects/form_object_img_texts.h"
#include "document_objects/form_object_property_texts.h"
#include "document_objects/form_object_text.h"
#include "document_objects/form_object_text_texts.h"
#include "document_objects/form_zoom_texts.h"
#include "document_window/mdi_child.h"
#include "document_window/mdi_child_texts.h"
#include "filter_dialogs/filter_form_texts.h"
#include "filter_dialogs/form_filter_level.h"
#include "formats/images/form_capture_texts.h"
#include "formats/images/form_export_texts.h"
#include "formats/images/form_movie_texts.h"
#include "formats/images/form_open_radiance_texts.h"
#include "image/runtime_info.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_align_texts.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_brush_control_texts.h"
#include "panels/brushes/form_brush_design_texts.h"
#include "panels/brushes/form_brush_texts.h"
#include "panels/brushes/form_color_texts.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_control_texts.h"
#include "panels/brushes/form_material_texts.h"
#include "panels/brushes/form_palette_texts.h"
#include "panels/brushes/form_resource_texts.h"
#include "panels/brushes/form_stroke_analyze_texts.h"
#include "panels/brushes/form_texture_name_texts.h"
#include "panels/brushes/form_texture_property_texts.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/form_toolbar_texts.h"
#include "panels/layers/form_custom_layer_texts.h"
#include "panels/layers/form_homo_texts.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_halftone_texts.h"
#include "panels/layers/form_layer_property_texts.h"
#include "panels/layers/form_layer_texts.h"
#include "panels/layers/form_navi_texts.h"
#include "panels/layers/form_object.h"
#include "panels/layers/form_object_filler_texts.h"
#include "panels/layers/form_object_texts.h"
#include "panels/layers/form_snap_name_texts.h"
#include "panels/scene3d_editor/form_object3d_property_texts.h"
#include "panels/scene3d_editor/form_object3d_texts.h"
#include "platform/app_application.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_form.h"
#include "platform/forms_status_bar.h"
#include "script/script_windows.h"
#include "script/script_windows_texts.h"
#include "settings/form_new_texts.h"
#include "shortcuts/command_labels.h"
#include "shortcuts/form_env.h"
#include "shortcuts/form_env_texts.h"
#include "shortcuts/form_tab_texts.h"
#include "support/paper_types.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

using namespace platform;

namespace {

using TRefresh = void (*)();

// One window class and what RegisterEnglishWindows has to register for it. The helpers below fill
// only the members their kind of window needs and the rest stay null, which is how the registering
// loop tells what a line carries. Lines() keeps these records for the life of the program, so what
// they point to must live as long.
struct TLine {
    const char* windowClass;
    // Has no default, so every helper states it. Only kTable lines can get past the first test in
    // RegisterEnglishWindows; the value also goes out unchanged through EnglishWindowLines.
    TEnglishCoverage coverage;
    const TEnglishText* texts = nullptr;
    // The count is held by address and read only when the tables are registered. It is looked at
    // only if `texts` is set, so the two must be given together; the same goes for `lists` with
    // `listCount` and `rows` with `rowCount`.
    const int* count = nullptr;
    const TEnglishList* lists = nullptr;
    const int* listCount = nullptr;
    // Tables kept in the form's own format (UTF-8 rows of TFormTextRow).
    const TFormTextRow* rows = nullptr;
    const int* rowCount = nullptr;
    // Both routines are only stored here and handed on with the window's texts; nothing in this
    // file calls them. Null means the window has nothing to rebuild.
    TRefresh before = nullptr;
    TRefresh after = nullptr;
    // Set by Made() alone. It plays no part in registering texts and only travels on to the
    // readers of EnglishWindowLines.
    TForm* (*make)() = nullptr;
};

// The two Table overloads are told apart by the fifth argument when the fourth is nullptr. In the
// TFormLayer line nullptr would fit a routine or a list pointer, but LayerAfter cannot bind to a
// const int&, so this overload is taken. A line with only an `after` routine therefore needs the
// nullptr in front of it.
TLine Table(const char* c, const TEnglishText* t, const int& n, TRefresh before = nullptr,
            TRefresh after = nullptr) {
    TLine line{c, TEnglishCoverage::kTable};
    line.texts = t;
    // Keeps the address of the caller's count, so `n` must be a named int constant. A literal or a
    // constant of another integer type would bind to a temporary, and the pointer would dangle
    // once the line has been built.
    line.count = &n;
    line.before = before;
    line.after = after;
    return line;
}

TLine Table(const char* c, const TEnglishText* t, const int& n, const TEnglishList* l, const int& ln,
            TRefresh before = nullptr, TRefresh after = nullptr) {
    // Passes two routine pointers in fourth and fifth place, which selects the overload above, so
    // this does not call itself. The lists are then added to the finished line.
    TLine line = Table(c, t, n, before, after);
    line.lists = l;
    line.listCount = &ln;
    return line;
}

// For tables in the form's own row format. It takes neither lists nor a `before` routine, so item
// lists of such a form are registered elsewhere: TFormObjectText's in RegisterEnglishWindows,
// TFormObject3D's through OwnTables.
TLine Rows(const char* c, const TFormTextRow* rows, const int& n, TRefresh after = nullptr) {
    TLine line{c, TEnglishCoverage::kTable};
    line.rows = rows;
    line.rowCount = &n;
    line.after = after;
    return line;
}

// The form registers its own table as it is made.
TLine SelfRegistered(const char* c) {
    // With no texts, rows or `after`, the registering loop passes this line by and leaves the
    // form's own registration alone. The line is still needed for the class to appear in
    // EnglishWindowLines as kTable.
    return TLine{c, TEnglishCoverage::kTable};
}
// The published tables have nothing for the form: its English texts are all its own (OwnTables), with
// the refresh routine that rebuilds what it composes at run time.
TLine Beyond(const char* c, TRefresh after = nullptr) {
    // Without a routine the registering loop skips this line, so the class needs a row in
    // OwnTables or nothing is registered for it here. With one, as for TFormScriptManage, a window
    // with no texts but with the routine is registered first and the own texts are added to it
    // later.
    TLine line{c, TEnglishCoverage::kTable};
    line.after = after;
    return line;
}
// A form made when it is needed; the maker makes one as the program does.
TLine Made(const char* c, TForm* (*make)()) {
    // Carries no texts either, so the loop skips it; the English texts of TMDIChild come from its
    // row in OwnTables. The maker has to be a plain function or a lambda without captures, since
    // it is kept as a function pointer.
    TLine line{c, TEnglishCoverage::kTable};
    line.make = make;
    return line;
}
// Lines of this kind and of Empty() fail the coverage test in RegisterEnglishWindows, so a table
// added to one of them would not be registered. They only report the class and its coverage.
TLine Base(const char* c) {
    return TLine{c, TEnglishCoverage::kBase};
}
TLine Empty(const char* c) {
    return TLine{c, TEnglishCoverage::kEmpty};
}

// The refresh routines that rebuild, in English, texts the windows compose at run time.
void LayerAfter() {
    // Refilled from the catalogue when a document is active; empty and disabled without one.
    FormLayer->ComboBoxMode->Items().Clear();
    // Has to follow the Clear above: the other way round, the entries this call fills in would be
    // wiped out again.
    FormLayer->UpdateControls();
    // The rows name each layer's blend mode from the catalogue.
    FormLayer->DrawList();
}
// This routine and the three after it only forward to methods of one form, since a fixed table
// cannot hold text that is composed at run time. They go through the form's global pointer without
// testing it, so the form must have been made before they run.
void ObjectAfter() {
    FormObject->UpdateView();
}
void ControlAfter() {
    FormControl->UpdateCorrectionLabel();
}
void AlignAfter() {
    FormAlign->UpdateSnapPanel();
}
void ToolbarAfter() {
    FormToolbar->DrawTools();
    FormToolbar->UpdateToolLabel();
}
// Handed to its line as `before`, the only routine in Lines() that is. It stands directly after
// the count there, so no nullptr placeholder is needed.
void BrushBefore() {
    FormBrush->UpdateCaption();
}
// Works in both directions: it reads the language at the time of the call and fills the lists in
// English or Japanese, so it also serves a change back to Japanese.
void EnvAfter() {
    // The whole action list in the language, the first command selected whatever was before.
    TComboBox* actions = FormEnv->ComboBoxAction;
    // Language 1 selects the English texts here; any other value gives the Japanese ones.
    const bool english = GetRuntimeInfo().language == 1;
    actions->Items().Clear();
    // Ids run from 0 to 52 and the list has just been emptied, so the entry at position n is the
    // label of command n. Leaving out an id or changing the order would break that match. A new
    // command needs the limit raised, and both label functions must know its id.
    for (int8_t id = 0; id < 53; ++id)
        actions->Items().Add(english ? CommandLabelEnglish(id) : CommandLabelJapanese(id));
    // Comes after the refill, because index 0 needs an entry to refer to.
    actions->SetItemIndex(0);
    // The first key entry, "none", is the list's only text that is not a key name.
    TComboBox* keys = FormEnv->ComboBoxKey;
    // Only entry 0 is replaced; the key names after it stay as they are. The count is tested first
    // because an empty list has no entry 0 to set. The Japanese text is stored as UTF-8 and
    // converted to Shift-JIS on the way in, while the English one goes in as it stands.
    if (keys->Items().Count() > 0)
        keys->Items().SetStrings(0, english ? std::string(kFormEnvNoKeyEnglish)
                                            : Utf8ToSjis(reinterpret_cast<const char*>(kFormEnvNoKeyItem)));
}
void BrushControlAfter() {
    // The status line names the value it shows from the catalogue.
    FormBrushControl->RefreshStatus();
}
// Finds the form by class name instead of using a global pointer, so it can be called when the
// form does not exist: the cast of a null result is null and nothing happens. A hidden manager is
// left alone too.
void ScriptManageAfter() {
    auto* manager = dynamic_cast<TFormScriptManage*>(FindFormByClass("TFormScriptManage"));
    if (manager && manager->Visible()) manager->ShowRootFolder();
}
// Looks the form up like ScriptManageAfter and does nothing if it is absent, but has no visibility
// test, so a hidden level dialog gets its texts updated as well.
void LevelAfter() {
    if (auto* level = dynamic_cast<TFormFilterLevel*>(FindFormByClass("TFormFilterLevel")))
        level->UpdateTexts();
}

// The table both public functions walk: EnglishWindowLines takes the class, coverage and maker of
// each line, RegisterEnglishWindows the texts, lists and routines. Each class has one line. The
// table is built on the first call and never changed afterwards, so references into it stay valid.
const std::vector<TLine>& Lines() {
    static const std::vector<TLine> lines = {
        SelfRegistered("TMainForm"),
        Table("TFormProgress", kFormProgressEnglish, kFormProgressEnglishCount),
        Beyond("TFormResource"),
        Table("TAboutBox", kAboutBoxEnglish, kAboutBoxEnglishCount),
        Table("TFormNavi", kFormNaviEnglish, kFormNaviEnglishCount),
        Table("TFormLayer", kFormLayerEnglish, kFormLayerEnglishCount, nullptr, LayerAfter),
        Table("TFormObject", kFormObjectEnglish, kFormObjectEnglishCount, nullptr, ObjectAfter),
        Table("TFormColor", kFormColorEnglish, kFormColorEnglishCount),
        Table("TFormPalette", kFormPaletteEnglish, kFormPaletteEnglishCount),
        Table("TFormToolbar", kFormToolbarEnglish, kFormToolbarEnglishCount, nullptr, ToolbarAfter),
        Table("TFormAlign", kFormAlignEnglish, kFormAlignEnglishCount, nullptr, AlignAfter),
        Table("TFormControl", kFormControlEnglish, kFormControlEnglishCount, kFormControlEnglishLists,
              kFormControlEnglishListCount, nullptr, ControlAfter),
        Table("TFormBrush", kFormBrushEnglish, kFormBrushEnglishCount, BrushBefore),
        Table("TFormBrushControl", kFormBrushControlEnglish, kFormBrushControlEnglishCount, nullptr,
              BrushControlAfter),
        Table("TFormObjectProperty", kFormObjectPropertyEnglish, kFormObjectPropertyEnglishCount),
        Table("TFormLayerProperty", kFormLayerPropertyEnglish, kFormLayerPropertyEnglishCount,
              kFormLayerPropertyEnglishLists, kFormLayerPropertyEnglishListCount),
        Table("TFormGridSet", kFormGridSetEnglish, kFormGridSetEnglishCount),
        Beyond("TFormMaterial"),
        Beyond("TFormAnalyze"),
        Table("TFormBrushDesign", kFormBrushDesignEnglish, kFormBrushDesignEnglishCount,
              kFormBrushDesignEnglishLists, kFormBrushDesignEnglishListCount),
        Table("TFormResize2", kFormResize2English, kFormResize2EnglishCount),
        Table("TFormResample", kFormResampleEnglish, kFormResampleEnglishCount),
        Table("TFormExport", kFormExportEnglish, kFormExportEnglishCount),
        Rows("TFormObjectText", kFormObjectTextEnglishTexts, kFormObjectTextEnglishTextCount),
        Beyond("TFormObjectImg"),
        Table("TFormNew", kFormNewEnglish, kFormNewEnglishCount, kFormNewEnglishLists,
              kFormNewEnglishListCount),
        Table("TFormRasterizeOption", kFormRasterizeOptionEnglish, kFormRasterizeOptionEnglishCount,
              kFormRasterizeOptionEnglishLists, kFormRasterizeOptionEnglishListCount),
        SelfRegistered("TFormPrintOut"),
        Table("TFormSelectMode", kFormSelectModeEnglish, kFormSelectModeEnglishCount),
        Beyond("TFormCapture"),
        Table("TFormDither", kFormDitherEnglish, kFormDitherEnglishCount, kFormDitherEnglishLists,
              kFormDitherEnglishListCount),
        Beyond("TFormScriptAbout"),
        Beyond("TFormScriptManage", ScriptManageAfter),
        Beyond("TFormScriptNew"),
        Beyond("TFormSelectExtend"),
        Beyond("TFormStrokeAnalyze"),
        Table("TFormObjectFiller", kFormObjectFillerEnglish, kFormObjectFillerEnglishCount),
        Table("TFormSelectRange", kFormSelectRangeEnglish, kFormSelectRangeEnglishCount),
        Beyond("TFormMovie"),
        Table("TFormRot", kFormRotEnglish, kFormRotEnglishCount),
        Table("TFormPaletteProp", kFormPalettePropEnglish, kFormPalettePropEnglishCount),
        Table("TFormTextureProperty", kFormTexturePropertyEnglish, kFormTexturePropertyEnglishCount),
        Table("TFormLayerHalftone", kFormLayerHalftoneEnglish, kFormLayerHalftoneEnglishCount),
        Beyond("TFormLayerSelect"),
        SelfRegistered("TFormPSDOption"),
        Beyond("TFormMove"),
        Table("TFormZoom", kFormZoomEnglish, kFormZoomEnglishCount),
        Beyond("TFormObjectAdd"),
        Beyond("TFormObjectAddPolygon"),
        Beyond("TFormObjectComic"),
        Table("TFormSelectBorder", kFormSelectBorderEnglish, kFormSelectBorderEnglishCount,
              kFormSelectBorderEnglishLists, kFormSelectBorderEnglishListCount),
        Beyond("TFormOpenRadiance"),
        Rows("TFormObject3D", kFormObject3DEnglishTexts, kFormObject3DEnglishTextCount),
        Beyond("TFormObject3DProperty"),
        Table("TFormEnv", kFormEnvEnglish, kFormEnvEnglishCount, kFormEnvEnglishLists,
              kFormEnvEnglishListCount, nullptr, EnvAfter),
        SelfRegistered("TFormSleepPSD"),
        Beyond("TFormTextureName"),
        Beyond("TFormTab"),
        Empty("TFormFilterTest"),
        Table("TFormFilterHSV", kFormFilterHSVEnglish, kFormFilterHSVEnglishCount),
        Table("TFormFilterLevel", kFormFilterLevelEnglish, kFormFilterLevelEnglishCount,
              kFormFilterLevelEnglishLists, kFormFilterLevelEnglishListCount, nullptr, LevelAfter),
        Empty("TFormFilterContrast"),
        Table("TFormFilterGauss", kFormFilterGaussEnglish, kFormFilterGaussEnglishCount),
        Table("TFormFilterMosaic", kFormFilterMosaicEnglish, kFormFilterMosaicEnglishCount,
              kFormFilterMosaicEnglishLists, kFormFilterMosaicEnglishListCount),
        Table("TFormFilterPoster", kFormFilterPosterEnglish, kFormFilterPosterEnglishCount),
        Table("TFormFillerProperty", kFormFillerPropertyEnglish, kFormFillerPropertyEnglishCount,
              kFormFillerPropertyEnglishLists, kFormFillerPropertyEnglishListCount),
        Table("TFormFilterBalance", kFormFilterBalanceEnglish, kFormFilterBalanceEnglishCount,
              kFormFilterBalanceEnglishLists, kFormFilterBalanceEnglishListCount),
        Table("TFormFilterChannel", kFormFilterChannelEnglish, kFormFilterChannelEnglishCount),
        Table("TFormFilterTonecurve", kFormFilterTonecurveEnglish, kFormFilterTonecurveEnglishCount),
        Table("TFormFilterMotion", kFormFilterMotionEnglish, kFormFilterMotionEnglishCount),
        Table("TFormFilterRadial", kFormFilterRadialEnglish, kFormFilterRadialEnglishCount),
        Table("TFormFilterNoise", kFormFilterNoiseEnglish, kFormFilterNoiseEnglishCount,
              kFormFilterNoiseEnglishLists, kFormFilterNoiseEnglishListCount),
        Table("TFormFilterConcent", kFormFilterConcentEnglish, kFormFilterConcentEnglishCount),
        Table("TFormFilterRyusen", kFormFilterRyusenEnglish, kFormFilterRyusenEnglishCount,
              kFormFilterRyusenEnglishLists, kFormFilterRyusenEnglishListCount),
        Table("TFormFilterUni", kFormFilterUniEnglish, kFormFilterUniEnglishCount),
        Table("TFormFilterReduction", kFormFilterReductionEnglish, kFormFilterReductionEnglishCount),
        Beyond("TFormKomaDiv"),
        Table("TFormCustomLayer", kFormCustomLayerEnglish, kFormCustomLayerEnglishCount),
        Table("TFormHomo", kFormHomoEnglish, kFormHomoEnglishCount),
        Beyond("TFormSnapName"),
        Beyond("TFormLast"),
        // Forms not made at start.
        Made("TMDIChild", [] { return static_cast<TForm*>(Application().CreateForm<TMDIChild>()); }),
        Base("TFilterDialog"),
        Base("TLineEffectDialog"),
        Base("TToolWindow"),
        // What the start-up list's names without a window of the program are made as.
        Empty("TFormPending"),
    };
    return lines;
}

// English texts the program gives of its own where the published tables have none: whole windows the
// tables leave alone, and texts of tabled windows the tables pass over. Added after the line's table.
struct TOwnTable {
    // Rows are filled by position: class, texts with their count, lists with their count. A row
    // with only one of the two kinds has nullptr for both members of the other, as
    // TFormLayerHalftone does for its texts. There is no place for a refresh routine; that belongs
    // on the class's line in Lines().
    const char* windowClass;
    const TEnglishText* texts;
    const int* count;
    const TEnglishList* lists;
    const int* listCount;
};

// Every class here also has a kTable line in Lines(), which is what reports it through
// EnglishWindowLines; a row added for a new class needs such a line too. The rows are in
// alphabetical order with one per class, so a class's additions are all in one place.
const std::vector<TOwnTable>& OwnTables() {
    static const std::vector<TOwnTable> tables = {
        {"TFormAlign", kFormAlignOwnEnglish, &kFormAlignOwnEnglishCount, nullptr, nullptr},
        {"TFormAnalyze", kFormAnalyzeOwnEnglish, &kFormAnalyzeOwnEnglishCount, nullptr, nullptr},
        {"TFormCapture", kFormCaptureOwnEnglish, &kFormCaptureOwnEnglishCount, nullptr, nullptr},
        {"TFormControl", kFormControlOwnEnglish, &kFormControlOwnEnglishCount, nullptr, nullptr},
        {"TFormEnv", kFormEnvOwnEnglish, &kFormEnvOwnEnglishCount, nullptr, nullptr},
        {"TFormFilterRyusen", kFormFilterRyusenOwnEnglish, &kFormFilterRyusenOwnEnglishCount, nullptr,
         nullptr},
        {"TFormFilterUni", kFormFilterUniOwnEnglish, &kFormFilterUniOwnEnglishCount, nullptr, nullptr},
        {"TFormKomaDiv", kFormKomaDivOwnEnglish, &kFormKomaDivOwnEnglishCount, nullptr, nullptr},
        {"TFormLast", kFormLastOwnEnglish, &kFormLastOwnEnglishCount, nullptr, nullptr},
        {"TFormLayerHalftone", nullptr, nullptr, kFormLayerHalftoneOwnEnglishLists,
         &kFormLayerHalftoneOwnEnglishListCount},
        {"TFormLayerProperty", nullptr, nullptr, kFormLayerPropertyOwnEnglishLists,
         &kFormLayerPropertyOwnEnglishListCount},
        {"TFormLayerSelect", kFormLayerSelectOwnEnglish, &kFormLayerSelectOwnEnglishCount, nullptr, nullptr},
        {"TFormMaterial", kFormMaterialOwnEnglish, &kFormMaterialOwnEnglishCount, nullptr, nullptr},
        {"TFormMove", kFormMoveOwnEnglish, &kFormMoveOwnEnglishCount, nullptr, nullptr},
        {"TFormMovie", kFormMovieOwnEnglish, &kFormMovieOwnEnglishCount, kFormMovieOwnEnglishLists,
         &kFormMovieOwnEnglishListCount},
        {"TFormNew", kFormNewOwnEnglish, &kFormNewOwnEnglishCount, nullptr, nullptr},
        {"TFormObject", kFormObjectOwnEnglish, &kFormObjectOwnEnglishCount, nullptr, nullptr},
        {"TFormObject3D", kFormObject3DOwnEnglish, &kFormObject3DOwnEnglishCount,
         kFormObject3DOwnEnglishLists, &kFormObject3DOwnEnglishListCount},
        {"TFormObject3DProperty", kFormObject3DPropertyOwnEnglish, &kFormObject3DPropertyOwnEnglishCount,
         nullptr, nullptr},
        {"TFormObjectAdd", kFormObjectAddOwnEnglish, &kFormObjectAddOwnEnglishCount,
         kFormObjectAddOwnEnglishLists, &kFormObjectAddOwnEnglishListCount},
        {"TFormObjectAddPolygon", kFormObjectAddPolygonOwnEnglish, &kFormObjectAddPolygonOwnEnglishCount,
         nullptr, nullptr},
        {"TFormObjectComic", kFormObjectComicOwnEnglish, &kFormObjectComicOwnEnglishCount,
         kFormObjectComicOwnEnglishLists, &kFormObjectComicOwnEnglishListCount},
        {"TFormObjectFiller", kFormObjectFillerOwnEnglish, &kFormObjectFillerOwnEnglishCount, nullptr,
         nullptr},
        {"TFormObjectImg", kFormObjectImgOwnEnglish, &kFormObjectImgOwnEnglishCount, nullptr, nullptr},
        {"TFormObjectProperty", kFormObjectPropertyOwnEnglish, &kFormObjectPropertyOwnEnglishCount, nullptr,
         nullptr},
        {"TFormOpenRadiance", kFormOpenRadianceOwnEnglish, &kFormOpenRadianceOwnEnglishCount, nullptr,
         nullptr},
        {"TFormPalette", kFormPaletteOwnEnglish, &kFormPaletteOwnEnglishCount, nullptr, nullptr},
        {"TFormResource", kFormResourceOwnEnglish, &kFormResourceOwnEnglishCount, nullptr, nullptr},
        {"TFormScriptAbout", kFormScriptAboutOwnEnglish, &kFormScriptAboutOwnEnglishCount, nullptr, nullptr},
        {"TFormScriptManage", kFormScriptManageOwnEnglish, &kFormScriptManageOwnEnglishCount, nullptr,
         nullptr},
        {"TFormScriptNew", kFormScriptNewOwnEnglish, &kFormScriptNewOwnEnglishCount, nullptr, nullptr},
        {"TFormSelectBorder", kFormSelectBorderOwnEnglish, &kFormSelectBorderOwnEnglishCount, nullptr,
         nullptr},
        {"TFormSelectExtend", kFormSelectExtendOwnEnglish, &kFormSelectExtendOwnEnglishCount, nullptr,
         nullptr},
        {"TFormSnapName", kFormSnapNameOwnEnglish, &kFormSnapNameOwnEnglishCount, nullptr, nullptr},
        {"TFormStrokeAnalyze", kFormStrokeAnalyzeOwnEnglish, &kFormStrokeAnalyzeOwnEnglishCount, nullptr,
         nullptr},
        {"TFormTab", kFormTabOwnEnglish, &kFormTabOwnEnglishCount, nullptr, nullptr},
        {"TFormTextureName", kFormTextureNameOwnEnglish, &kFormTextureNameOwnEnglishCount, nullptr, nullptr},
        {"TFormTextureProperty", kFormTexturePropertyOwnEnglish, &kFormTexturePropertyOwnEnglishCount,
         nullptr, nullptr},
        {"TFormZoom", kFormZoomOwnEnglish, &kFormZoomOwnEnglishCount, nullptr, nullptr},
        {"TMDIChild", kMDIChildOwnEnglish, &kMDIChildOwnEnglishCount, nullptr, nullptr},
    };
    return tables;
}

// Cuts a newline-separated text into list items. "A\nB" gives "A" and "B"; "A\n" gives "A" and an
// empty item; an empty text gives one empty item, not an empty list. `items` must not be null, as
// a std::string is built from it.
std::vector<std::string> SplitItems(const char* items) {
    std::vector<std::string> out;
    std::string s = items;
    size_t start = 0;
    // For "A\nB" the first pass finds the break at 1, stores "A" and moves `start` to 2; the next
    // search finds nothing and ends the loop with "B" still to be stored.
    for (size_t end; (end = s.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(s.substr(start, end - start));
    // Takes what follows the last newline, or the whole text if there is none. Without it the last
    // item of every list would be lost.
    out.push_back(s.substr(start));
    return out;
}

}  // namespace

// Gives callers a reduced view of Lines() in the same order, without the tables and routines,
// whose type is private to this file. Lines that register nothing are included, so the result
// covers every class listed.
const std::vector<TEnglishWindowLine>& EnglishWindowLines() {
    // The lambda is called on the spot and its result kept, so the copying is done once and later
    // calls return the same vector.
    static const std::vector<TEnglishWindowLine> out = [] {
        std::vector<TEnglishWindowLine> v;
        // The members go in by position. TFormProgress gives its name, kTable and a null maker;
        // the maker is null for every line but TMDIChild's, so it has to be tested before it is
        // called.
        for (const TLine& l : Lines()) v.push_back({l.windowClass, l.coverage, l.make});
        return v;
    }();
    return out;
}

// Registers everything in three stages: two item lists that no line can carry, then the lines of
// Lines(), then the additions of OwnTables. The main form passed in is not used. No form is
// touched here; the refresh routines are only handed over.
void RegisterEnglishWindows(TMainForm*) {
    FollowInterfaceLanguageOnShow();
    // Done by hand because the form's line is made by Rows(), which has no room for lists. This
    // call and the one for the paper types give no keepSelection and so use its default, unlike
    // the calls in the loops below.
    RegisterEnglishItemList("TFormObjectText", "ComboBoxAlign",
                            SplitItems(reinterpret_cast<const char*>(kFormObjectTextEnglishAlignItems)));
    // Every paper type in English too, from the table that gives the Japanese list.
    std::vector<std::string> papers;
    // Goes through the types in number order, so the position of a caption in the list equals its
    // paper type. Sorting the captions or leaving one out would make a selected index mean another
    // paper.
    for (int32_t i = 0; i < kPaperTypeCount; ++i) papers.push_back(PaperTypeCaption(i, true));
    RegisterEnglishItemList("TFormNew", "ComboBoxType", std::move(papers));
    for (const TLine& l : Lines()) {
        // Lets through only kTable lines that have texts, rows or an `after` routine.
        // TFormResource has none of them and is skipped; TFormScriptManage has only a routine and
        // is registered. Lists or a `before` routine alone are not enough, so a line with nothing
        // else would be dropped without notice.
        if (l.coverage != TEnglishCoverage::kTable || (!l.texts && !l.rows && !l.after)) continue;
        TEnglishWindow window;
        if (l.texts) window.texts.assign(l.texts, l.texts + *l.count);
        // Testing `rows` in the loop condition, ahead of the count, keeps a null `rowCount` from
        // being read for lines without rows. The list loops below rely on the same order of tests.
        for (int i = 0; l.rows && i < *l.rowCount; ++i) {
            // A row without a text adds nothing for its component; only rows with one are turned
            // into the common name and text pair. The cast just views the UTF-8 bytes as char,
            // without converting them.
            if (l.rows[i].text)
                window.texts.push_back({l.rows[i].name, reinterpret_cast<const char*>(l.rows[i].text)});
        }
        if (l.before) window.before = l.before;
        if (l.after) window.after = l.after;
        // The window is moved from here and must not be used afterwards. Its lists are not part of
        // it: they are registered one at a time below, by class and component name.
        RegisterEnglishWindow(l.windowClass, std::move(window));
        for (int i = 0; l.lists && i < *l.listCount; ++i) {
            RegisterEnglishItemList(l.windowClass, l.lists[i].component, SplitItems(l.lists[i].items),
                                    l.lists[i].keepSelection);
        }
    }
    // Has to stay after the loop above, so that a class with a table of its own, such as
    // TFormAlign, is registered before texts are added to it. For the classes that loop skipped,
    // such as TFormResource, this is the first registration made here.
    for (const TOwnTable& t : OwnTables()) {
        // Rows with lists only, such as TFormLayerProperty's, have a null `texts` and a null
        // count, so the test also guards the read of the count. The texts are copied into a new
        // vector, and the static table stays as it is.
        if (t.texts) AddEnglishTexts(t.windowClass, std::vector<TEnglishText>(t.texts, t.texts + *t.count));
        for (int i = 0; t.lists && i < *t.listCount; ++i) {
            RegisterEnglishItemList(t.windowClass, t.lists[i].component, SplitItems(t.lists[i].items),
                                    t.lists[i].keepSelection);
        }
    }
}

}  // namespace tavu
