// One line for every form of the start-up list (see app/english_windows.h for how to add a table).
#include "app/english_windows.h"

#include <string>

#include "app/about_box_texts.h"
#include "app/main_form.h"
#include "app/progress_window_texts.h"
#include "commands/canvas_dialogs_texts.h"
#include "commands/grid_dialog_texts.h"
#include "commands/selection_dialogs_texts.h"
#include "document_objects/form_object_property_texts.h"
#include "document_objects/form_object_text.h"
#include "document_objects/form_object_text_texts.h"
#include "document_objects/form_zoom_texts.h"
#include "filter_dialogs/filter_form_texts.h"
#include "formats/images/form_export_texts.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_align_texts.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control_texts.h"
#include "panels/brushes/form_brush_design_texts.h"
#include "panels/brushes/form_brush_texts.h"
#include "panels/brushes/form_color_texts.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_control_texts.h"
#include "panels/brushes/form_palette_texts.h"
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
#include "panels/scene3d_editor/form_object3d_texts.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_form.h"
#include "settings/form_new_texts.h"
#include "shortcuts/command_labels.h"
#include "shortcuts/form_env.h"
#include "shortcuts/form_env_texts.h"

namespace tavu {

using namespace platform;

namespace {

using TRefresh = void (*)();

struct TLine {
    const char* windowClass;
    TEnglishCoverage coverage;
    const TEnglishText* texts = nullptr;
    const int* count = nullptr;
    const TEnglishList* lists = nullptr;
    const int* listCount = nullptr;
    // Tables kept in the form's own format (UTF-8 rows of TFormTextRow).
    const TFormTextRow* rows = nullptr;
    const int* rowCount = nullptr;
    TRefresh before = nullptr;
    TRefresh after = nullptr;
};

TLine Table(const char* c, const TEnglishText* t, const int& n, TRefresh before = nullptr,
            TRefresh after = nullptr) {
    TLine line{c, TEnglishCoverage::kTable};
    line.texts = t;
    line.count = &n;
    line.before = before;
    line.after = after;
    return line;
}

TLine Table(const char* c, const TEnglishText* t, const int& n, const TEnglishList* l, const int& ln,
            TRefresh before = nullptr, TRefresh after = nullptr) {
    TLine line = Table(c, t, n, before, after);
    line.lists = l;
    line.listCount = &ln;
    return line;
}

TLine Rows(const char* c, const TFormTextRow* rows, const int& n, TRefresh after = nullptr) {
    TLine line{c, TEnglishCoverage::kTable};
    line.rows = rows;
    line.rowCount = &n;
    line.after = after;
    return line;
}

// The form registers its own table as it is made.
TLine Own(const char* c) { return TLine{c, TEnglishCoverage::kTable}; }
TLine Untouched(const char* c) { return TLine{c, TEnglishCoverage::kUntouched}; }
TLine Pending(const char* c) { return TLine{c, TEnglishCoverage::kPending}; }

// The refresh routines that rebuild, in English, texts the windows compose at run time.
void LayerAfter() {
    // Refilled from the catalogue when a document is active; empty and disabled without one.
    FormLayer->ComboBoxMode->Items().Clear();
    FormLayer->UpdateControls();
}
void ObjectAfter() { FormObject->UpdateView(); }
void ControlAfter() { FormControl->UpdateCorrectionLabel(); }
void AlignAfter() { FormAlign->UpdateSnapPanel(); }
void ToolbarAfter() {
    FormToolbar->DrawTools();
    FormToolbar->UpdateToolLabel();
}
void BrushBefore() { FormBrush->UpdateCaption(); }
void ObjectTextAfter() { ApplyFormObjectTextEnglish(dynamic_cast<TFormObjectText*>(FindFormByClass("TFormObjectText"))); }
void EnvAfter() {
    // The whole action list in English, the first command selected whatever was before.
    TComboBox* actions = FormEnv->ComboBoxAction;
    actions->Items().Clear();
    for (int8_t id = 0; id < 53; ++id) actions->Items().Add(CommandLabelEnglish(id));
    actions->SetItemIndex(0);
}

const std::vector<TLine>& Lines() {
    static const std::vector<TLine> lines = {
        Own("TMainForm"),
        Table("TFormProgress", kFormProgressEnglish, kFormProgressEnglishCount),
        Untouched("TFormResource"),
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
        Table("TFormBrushControl", kFormBrushControlEnglish, kFormBrushControlEnglishCount),
        Table("TFormObjectProperty", kFormObjectPropertyEnglish, kFormObjectPropertyEnglishCount),
        Table("TFormLayerProperty", kFormLayerPropertyEnglish, kFormLayerPropertyEnglishCount,
              kFormLayerPropertyEnglishLists, kFormLayerPropertyEnglishListCount),
        Table("TFormGridSet", kFormGridSetEnglish, kFormGridSetEnglishCount),
        Untouched("TFormMaterial"),
        Untouched("TFormAnalyze"),
        Table("TFormBrushDesign", kFormBrushDesignEnglish, kFormBrushDesignEnglishCount,
              kFormBrushDesignEnglishLists, kFormBrushDesignEnglishListCount),
        Table("TFormResize2", kFormResize2English, kFormResize2EnglishCount),
        Table("TFormResample", kFormResampleEnglish, kFormResampleEnglishCount),
        Table("TFormExport", kFormExportEnglish, kFormExportEnglishCount),
        Rows("TFormObjectText", kFormObjectTextEnglishTexts, kFormObjectTextEnglishTextCount, ObjectTextAfter),
        Untouched("TFormObjectImg"),
        Table("TFormNew", kFormNewEnglish, kFormNewEnglishCount, kFormNewEnglishLists, kFormNewEnglishListCount),
        Table("TFormRasterizeOption", kFormRasterizeOptionEnglish, kFormRasterizeOptionEnglishCount,
              kFormRasterizeOptionEnglishLists, kFormRasterizeOptionEnglishListCount),
        Pending("TFormPrintOut"),
        Table("TFormSelectMode", kFormSelectModeEnglish, kFormSelectModeEnglishCount),
        Untouched("TFormCapture"),
        Table("TFormDither", kFormDitherEnglish, kFormDitherEnglishCount, kFormDitherEnglishLists,
              kFormDitherEnglishListCount),
        Pending("TFormScriptAbout"),
        Untouched("TFormScriptManage"),
        Untouched("TFormScriptNew"),
        Untouched("TFormSelectExtend"),
        Untouched("TFormStrokeAnalyze"),
        Table("TFormObjectFiller", kFormObjectFillerEnglish, kFormObjectFillerEnglishCount),
        Table("TFormSelectRange", kFormSelectRangeEnglish, kFormSelectRangeEnglishCount),
        Untouched("TFormMovie"),
        Table("TFormRot", kFormRotEnglish, kFormRotEnglishCount),
        Table("TFormPaletteProp", kFormPalettePropEnglish, kFormPalettePropEnglishCount),
        Table("TFormTextureProperty", kFormTexturePropertyEnglish, kFormTexturePropertyEnglishCount),
        Table("TFormLayerHalftone", kFormLayerHalftoneEnglish, kFormLayerHalftoneEnglishCount),
        Untouched("TFormLayerSelect"),
        Own("TFormPSDOption"),
        Untouched("TFormMove"),
        Table("TFormZoom", kFormZoomEnglish, kFormZoomEnglishCount),
        Untouched("TFormObjectAdd"),
        Untouched("TFormObjectAddPolygon"),
        Untouched("TFormObjectComic"),
        Table("TFormSelectBorder", kFormSelectBorderEnglish, kFormSelectBorderEnglishCount,
              kFormSelectBorderEnglishLists, kFormSelectBorderEnglishListCount),
        Untouched("TFormOpenRadiance"),
        Rows("TFormObject3D", kFormObject3DEnglishTexts, kFormObject3DEnglishTextCount),
        Untouched("TFormObject3DProperty"),
        Table("TFormEnv", kFormEnvEnglish, kFormEnvEnglishCount, kFormEnvEnglishLists, kFormEnvEnglishListCount,
              nullptr, EnvAfter),
        Own("TFormSleepPSD"),
        Untouched("TFormTextureName"),
        Untouched("TFormTab"),
        Untouched("TFormFilterTest"),
        Table("TFormFilterHSV", kFormFilterHSVEnglish, kFormFilterHSVEnglishCount),
        Table("TFormFilterLevel", kFormFilterLevelEnglish, kFormFilterLevelEnglishCount,
              kFormFilterLevelEnglishLists, kFormFilterLevelEnglishListCount),
        Untouched("TFormFilterContrast"),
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
        Pending("TFormFilterMotion"),
        Pending("TFormFilterRadial"),
        Pending("TFormFilterNoise"),
        Pending("TFormFilterConcent"),
        Pending("TFormFilterRyusen"),
        Pending("TFormFilterUni"),
        Table("TFormFilterReduction", kFormFilterReductionEnglish, kFormFilterReductionEnglishCount),
        Untouched("TFormKomaDiv"),
        Table("TFormCustomLayer", kFormCustomLayerEnglish, kFormCustomLayerEnglishCount),
        Table("TFormHomo", kFormHomoEnglish, kFormHomoEnglishCount),
        Untouched("TFormSnapName"),
        Untouched("TFormLast"),
    };
    return lines;
}

std::vector<std::string> SplitItems(const char* items) {
    std::vector<std::string> out;
    std::string s = items;
    size_t start = 0;
    for (size_t end; (end = s.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(s.substr(start, end - start));
    out.push_back(s.substr(start));
    return out;
}

}  // namespace

const std::vector<TEnglishWindowLine>& EnglishWindowLines() {
    static const std::vector<TEnglishWindowLine> out = [] {
        std::vector<TEnglishWindowLine> v;
        for (const TLine& l : Lines()) v.push_back({l.windowClass, l.coverage});
        return v;
    }();
    return out;
}

void RegisterEnglishWindows(TMainForm*) {
    for (const TLine& l : Lines()) {
        if (l.coverage != TEnglishCoverage::kTable || (!l.texts && !l.rows)) continue;
        TEnglishWindow window;
        if (l.texts) window.texts.assign(l.texts, l.texts + *l.count);
        for (int i = 0; l.rows && i < *l.rowCount; ++i) {
            if (l.rows[i].text) window.texts.push_back({l.rows[i].name, reinterpret_cast<const char*>(l.rows[i].text)});
        }
        if (l.before) window.before = l.before;
        if (l.after) window.after = l.after;
        RegisterEnglishWindow(l.windowClass, std::move(window));
        for (int i = 0; l.lists && i < *l.listCount; ++i) {
            RegisterEnglishItemList(l.windowClass, l.lists[i].component, SplitItems(l.lists[i].items),
                                    l.lists[i].keepSelection);
        }
    }
}

}  // namespace tavu
