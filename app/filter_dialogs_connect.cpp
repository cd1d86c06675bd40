/*
 * Fills in callbacks on two shared host objects, so that the filter dialogs and the layer panel
 * can reach the main window without including its header here. A second function turns a class
 * name into a form created through the application object. The callbacks look up the active window
 * and the dither form when they run, not when they are connected, so connecting may come before
 * those exist. They keep the raw main pointer, which must stay valid for as long as a host can
 * call them.
 */
#include "app/filter_dialogs_connect.h"

#include "app/main_form.h"
#include "document_window/mdi_child.h"
#include "filter_dialogs/filter_dialog_host.h"
#include "filter_dialogs/form_dither.h"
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
#include "panels/layers/object_panel_host.h"
#include "platform/app_application.h"

namespace tavu {

using namespace platform;

void ConnectFilterDialogs(TMainForm* main) {
    TFilterDialogHost& host = FilterDialogHost();
    host.activeChild = [main] { return main->GetActiveChild(); };
    host.applyEventFlags = [main](uint32_t flags) { main->ApplyEventFlags(flags); };
    TObjectPanelHost& objects = ObjectPanelHost();
    // The refresh follows whatever the dialog's outcome was, since ShowFilterLevelDialog gives
    // nothing back that is tested here.
    objects.showLevelDialog = [main](int32_t preset) {
        ShowFilterLevelDialog(preset);
        main->RefreshAfterCommand();
    };
    objects.editBinarisation = [main] {
        TMDIChild* child = main->GetActiveChild();
        // Tested in this order because child is dereferenced for its document; a missing form,
        // window or document counts as nothing edited.
        if (!FormDither || !child || !child->document) return false;
        if (!FormDither->EditBinarisation(&main->system, child->document)) return false;
        // Reached after a successful edit, so a refused one returns false with the canvas not
        // redrawn.
        child->RedrawCanvas();
        return true;
    };
}

// The match is exact and case-sensitive, so "TFormDither" creates a form while "FormDither" falls
// through to false. A new dialog needs its own branch here.
bool CreateFilterDialogForm(const std::string& name) {
    TApplication& app = Application();
    if (name == "TFormFilterHSV") app.CreateForm<TFormFilterHSV>();
    else if (name == "TFormFilterLevel") app.CreateForm<TFormFilterLevel>();
    else if (name == "TFormFilterGauss") app.CreateForm<TFormFilterGauss>();
    else if (name == "TFormFilterMosaic") app.CreateForm<TFormFilterMosaic>();
    else if (name == "TFormFilterPoster") app.CreateForm<TFormFilterPoster>();
    else if (name == "TFormFilterBalance") app.CreateForm<TFormFilterBalance>();
    else if (name == "TFormFilterChannel") app.CreateForm<TFormFilterChannel>();
    else if (name == "TFormFilterTonecurve") app.CreateForm<TFormFilterTonecurve>();
    else if (name == "TFormFilterReduction") app.CreateForm<TFormFilterReduction>();
    else if (name == "TFormFilterMotion") app.CreateForm<TFormFilterMotion>();
    else if (name == "TFormFilterRadial") app.CreateForm<TFormFilterRadial>();
    else if (name == "TFormFilterNoise") app.CreateForm<TFormFilterNoise>();
    else if (name == "TFormFilterConcent") app.CreateForm<TFormFilterConcent>();
    else if (name == "TFormFilterUni") app.CreateForm<TFormFilterUni>();
    else if (name == "TFormFilterRyusen") app.CreateForm<TFormFilterRyusen>();
    else if (name == "TFormDither") app.CreateForm<TFormDither>();
    else return false;
    return true;
}

}  // namespace tavu
