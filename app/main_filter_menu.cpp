// The Filter menu: each filter item is offered by the depth of the active layer (the table of
// filter_menu_table.cpp); the two monochrome filters run here, the cloud and sand patterns through
// their command, and every other item opens its filter's dialog. An item whose filter is not part
// of the program stays disabled whatever the layer.
#include "app/filter_menu_table.h"
#include "app/main_form.h"
#include "app/progress_window.h"
#include "commands/select_menu_commands.h"
#include "document/document_busy.h"
#include "document/effect_growth.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog.h"
#include "filter_dialogs/form_filter_balance.h"
#include "filter_dialogs/form_filter_channel.h"
#include "filter_dialogs/form_filter_concent.h"
#include "filter_dialogs/form_filter_gauss.h"
#include "filter_dialogs/form_filter_hsv.h"
#include "filter_dialogs/form_filter_level.h"
#include "filter_dialogs/form_filter_mosaic.h"
#include "filter_dialogs/form_filter_motion.h"
#include "filter_dialogs/form_filter_noise.h"
#include "filter_dialogs/form_filter_poster.h"
#include "filter_dialogs/form_filter_radial.h"
#include "filter_dialogs/form_filter_reduction.h"
#include "filter_dialogs/form_filter_ryusen.h"
#include "filter_dialogs/form_filter_tonecurve.h"
#include "filter_dialogs/form_filter_uni.h"
#include "filters/mono_tiles32.h"
#include "image/progress.h"
#include "image/progress_display.h"
#include "platform/forms_menus.h"

namespace tavu {

using namespace platform;

void TMainForm::AttachFilterMenu() {
    using Handler = void (TMainForm::*)(TObject*);
    // Pairs each menu item with its handler. An item added to the menu needs a row here before a
    // click can reach its code.
    const std::pair<const char*, Handler> items[] = {
        {"FilterColorMonoYItem", &TMainForm::FilterColorMonoYItemClick},
        {"FilterColorMonoRGBItem", &TMainForm::FilterColorMonoRGBItemClick},
        {"FilterDrawCloudItem", &TMainForm::FilterDrawCloudItemClick},
        {"FilterDrawSandItem", &TMainForm::FilterDrawSandItemClick},
        {"FilterColorLevelItem", &TMainForm::FilterColorLevelItemClick},
        {"FilterColorTonecurveItem", &TMainForm::FilterColorTonecurveItemClick},
        {"FilterColorChannelItem", &TMainForm::FilterColorChannelItemClick},
        {"FilterColorPosterItem", &TMainForm::FilterColorPosterItemClick},
        {"FilterColorHSVItem", &TMainForm::FilterColorHSVItemClick},
        {"FilterColorBalanceItem", &TMainForm::FilterColorBalanceItemClick},
        {"FilterColorReductionItem", &TMainForm::FilterColorReductionItemClick},
        {"FilterBlurGaussItem", &TMainForm::FilterBlurGaussItemClick},
        {"FilterPixelMosaicItem", &TMainForm::FilterPixelMosaicItemClick},
        {"FilterBlurMotionItem", &TMainForm::FilterBlurMotionItemClick},
        {"FilterBlurRadialItem", &TMainForm::FilterBlurRadialItemClick},
        {"FilterPixelNoiseItem", &TMainForm::FilterPixelNoiseItemClick},
        {"FilterDrawConcentItem", &TMainForm::FilterDrawConcentItemClick},
        {"FilterDrawUniItem", &TMainForm::FilterDrawUniItemClick},
        {"FilterDrawRyusenItem", &TMainForm::FilterDrawRyusenItemClick},
    };
    for (const auto& [name, handler] : items) {
        // A plain copy is made because a structured binding cannot be captured by a lambda before
        // C++20.
        const Handler h = handler;
        Bind(name, [this, h] {
            // The refusal test for the whole menu sits here, so the handlers below do not repeat
            // it. Code that calls one directly has to make the test itself.
            if (!IsCommandRefused()) (this->*h)(this);
        });
    }
}

void TMainForm::FilterItemClick(TObject*) {
    // All rows go off first, so each early return below leaves the filters disabled.
    for (const TFilterMenuRow& row : FilterMenuRows()) Item(row.item)->SetEnabled(false);
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document || IsCommandRefused() || IsTransforming()) return;
    // A document without layers offers nothing, as no document does.
    CMangaLayer* layer = GetActiveLayer();
    // A locked layer gets no filter at all, so the table is not even asked.
    if (!layer || layer->prop.locked) return;
    const CMangaSelect* select = child->document->GetActiveSelect();
    const bool hasSelection = select && select->mask.HasTiles();
    for (const TFilterMenuRow& row : FilterMenuRows()) {
        // Both conditions must hold: the filter is among the built items, and its row accepts this
        // layer kind with or without a selection.
        Item(row.item)->SetEnabled(built_.count(row.item) && FilterOffered(row, layer->kind, hasSelection));
    }
}

// Runs one of the two monochrome filters on a 32-bit layer: kind 0 weighs the colours by luma, any
// other value takes their average. Layers of other kinds are left unchanged.
void TMainForm::ApplyMonochrome(int32_t kind) {
    TMDIChild* child = GetActiveChild();
    CMangaLayer* layer = GetActiveLayer();
    if (!child || !child->document || !layer) return;
    // The filter changes the colours of the pixels where they are: only its undo step takes memory.
    TLayerEffect effect;
    // The rectangle the filter will cover is what its undo step has to record, so it is the basis
    // of the memory estimate.
    effect.recorded = LayerFilterTarget(child, *layer).rect;
    effect.packMode = child->undo.packMode;
    // Asked before anything is changed, so a refusal leaves both layer and undo data as they were.
    // Other layer kinds skip the question, as no filter runs on them.
    if (layer->kind == CMangaLayer::kKind32 && !AllowLayerEffect(*child->document, *layer, effect)) return;
    {
        // The enclosing braces end the progress display before FormResize is called below.
        CProgressScope progress(false);
        // Does not start while another operation has the document busy; the filter is then
        // skipped, not put off.
        if (layer->kind == CMangaLayer::kKind32 && !IsDocumentBusy()) {
            CDocumentBusyScope busy;
            // Opens the undo step before the first pixel changes, as the old pixels are gone
            // afterwards. The text names the step.
            child->event.BeginFilter(child, kind == 0 ? "Filter (Mono/Y)" : "Filter (Mono/RGB)");
            // The target is fetched anew once the step is open; the earlier one served the
            // estimate only.
            const TFilterTarget target = LayerFilterTarget(child, *layer);
            if (kind == 0) MonoLumaTiles32(target, &layer->tiles32);
            else MonoAverageTiles32(target, &layer->tiles32);
            // Closes the step opened by BeginFilter; the two must stay paired around the pixel
            // work.
            child->event.EndFilter();
        }
    }
    // Reached even if the filter was skipped as busy or the layer is of another kind.
    child->FormResize(nullptr);
}

void TMainForm::FilterColorMonoYItemClick(TObject*) {
    ApplyMonochrome(0);
    RefreshAfterCommand();
}

void TMainForm::FilterColorMonoRGBItemClick(TObject*) {
    ApplyMonochrome(1);
    RefreshAfterCommand();
}

// The tone and colour dialogs leave the canvas and navigator to be refreshed here; the blur and
// pixel dialogs redraw what they change themselves.
void TMainForm::FilterColorLevelItemClick(TObject*) {
    ShowFilterLevelDialog(-1);
    RefreshAfterCommand();
}

void TMainForm::FilterColorTonecurveItemClick(TObject*) {
    // A dialog that was never created makes the click do nothing but refresh. The other dialog
    // handlers test their form in the same way.
    if (FormFilterTonecurve) FormFilterTonecurve->Execute();
    RefreshAfterCommand();
}

void TMainForm::FilterColorChannelItemClick(TObject*) {
    if (FormFilterChannel) FormFilterChannel->Execute();
    RefreshAfterCommand();
}

void TMainForm::FilterColorPosterItemClick(TObject*) {
    if (FormFilterPoster) FormFilterPoster->Execute();
    RefreshAfterCommand();
}

void TMainForm::FilterColorHSVItemClick(TObject*) {
    if (FormFilterHSV) FormFilterHSV->Execute();
    RefreshAfterCommand();
}

void TMainForm::FilterColorBalanceItemClick(TObject*) {
    if (FormFilterBalance) FormFilterBalance->Execute();
    RefreshAfterCommand();
}

void TMainForm::FilterColorReductionItemClick(TObject*) {
    if (FormFilterReduction) FormFilterReduction->Execute();
    RefreshAfterCommand();
}

void TMainForm::FilterBlurGaussItemClick(TObject*) {
    // No refresh follows, as this dialog redraws its own changes; the same goes for the motion,
    // radial, noise and mosaic handlers.
    if (FormFilterGauss) FormFilterGauss->Execute();
}

void TMainForm::FilterBlurMotionItemClick(TObject*) {
    if (FormFilterMotion) FormFilterMotion->Execute();
}

void TMainForm::FilterBlurRadialItemClick(TObject*) {
    if (FormFilterRadial) FormFilterRadial->Execute();
}

void TMainForm::FilterPixelNoiseItemClick(TObject*) {
    if (FormFilterNoise) FormFilterNoise->Execute();
}

void TMainForm::FilterPixelMosaicItemClick(TObject*) {
    if (FormFilterMosaic) FormFilterMosaic->Execute();
}

// The line effects paint through the layer's own undo step and notify what they changed.
void TMainForm::FilterDrawConcentItemClick(TObject*) {
    // Needs no refresh here, because the effect itself reports what it painted.
    if (FormFilterConcent) FormFilterConcent->Execute();
}

void TMainForm::FilterDrawUniItemClick(TObject*) {
    if (FormFilterUni) FormFilterUni->Execute();
}

void TMainForm::FilterDrawRyusenItemClick(TObject*) {
    if (FormFilterRyusen) FormFilterRyusen->Execute();
}

void TMainForm::FilterDrawCloudItemClick(TObject*) {
    // The argument chooses the pattern: 0 draws clouds, 1 draws sand. No dialog is opened, so the
    // refresh has to be done here.
    CmdDrawPattern(0);
    RefreshAfterCommand();
}

void TMainForm::FilterDrawSandItemClick(TObject*) {
    CmdDrawPattern(1);
    RefreshAfterCommand();
}

}  // namespace tavu
