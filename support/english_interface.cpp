/*
 * Keeps a registry of English texts and combo box items by window class, and writes them into the
 * forms found when ApplyEnglishInterface runs. Registering only stores data, so it has to come
 * before the apply call to show up in it. Applying refills the item lists first, then takes the
 * windows in a fixed order, followed by registered windows which that order does not name. Forms
 * are looked up by class name and components by their own name; what is not found is skipped.
 */
#include "support/english_interface.h"

#include <algorithm>
#include <map>

#include "platform/forms_combo_box.h"
#include "platform/forms_control.h"
#include "platform/forms_form.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "support/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

struct TRegisteredList {
    std::string window;
    std::string list;
    std::vector<std::string> items;
    // True puts the old selected index back after the refill; false leaves nothing selected.
    bool keepSelection;
};

struct TRegistry {
    std::map<std::string, TEnglishWindow> windows;
    // Class names by first registration, kept apart because the map iterates in name order.
    std::vector<std::string> registrationOrder;
    std::vector<TRegisteredList> lists;
};

// Built on the first call, so a static initialiser in another source file can register whatever
// the initialisation order.
TRegistry& Registry() {
    static TRegistry registry;
    return registry;
}

// The property picks the setter and the component's run-time type decides whether it applies: a
// status text for anything but a status bar is dropped, as is a caption or hint for a component
// that is neither menu item nor control.
void SetText(TComponent* c, const TEnglishText& t) {
    switch (t.property) {
        case TEnglishProperty::Caption:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetCaption(t.text);
            else if (auto* control = dynamic_cast<TControl*>(c)) control->SetCaption(t.text);
            break;
        case TEnglishProperty::Hint:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) item->SetHint(t.text);
            else if (auto* control = dynamic_cast<TControl*>(c)) control->SetHint(t.text);
            break;
        case TEnglishProperty::StatusText:
            if (auto* bar = dynamic_cast<TStatusBar*>(c)) bar->SetSimpleText(t.text);
            break;
    }
}

// The hooks run only when the form is found, around the texts. They must not register new windows:
// ApplyEnglishInterface may be iterating over registrationOrder at that moment, and growing the
// vector would invalidate the loop.
void ApplyWindow(const std::string& windowClass, const TEnglishWindow& window) {
    TForm* form = FindFormByClass(windowClass);
    if (!form) return;
    if (window.before) window.before();
    for (const TEnglishText& t : window.texts) {
        // An empty component name stands for the form itself, which takes only a caption; other
        // properties are passed over.
        if (!*t.component) {
            if (t.property == TEnglishProperty::Caption) form->SetCaption(t.text);
            continue;
        }
        if (TComponent* c = form->FindComponent(t.component)) SetText(c, t);
    }
    if (window.after) window.after();
}

}  // namespace

const std::vector<std::string>& EnglishWindowOrder() {
    static const std::vector<std::string> order = {
        "TMainForm",           "TFormNew",           "TFormColor",          "TFormPalette",
        "TFormPaletteProp",    "TFormLayer",         "TFormLayerProperty",  "TFormLayerHalftone",
        "TFormObject",         "TFormObjectText",    "TFormObjectProperty", "TFormObject3D",
        "TFormControl",        "TFormAlign",         "TFormToolbar",        "TFormNavi",
        "TFormBrushControl",   "TFormBrushDesign",   "TFormBrush",          "TFormResize2",
        "TFormResample",       "TFormRasterizeOption", "TFormPSDOption",    "TFormExport",
        "TFormFillerProperty", "TFormObjectFiller",  "TAboutBox",           "TFormRot",
        "TFormProgress",       "TFormPrintOut",      "TFormTextureProperty", "TFormZoom",
        "TFormSelectBorder",   "TFormSelectRange",   "TFormSelectMode",     "TFormGridSet",
        "TFormSleepPSD",       "TFormEnv",           "TFormDither",         "TFormCustomLayer",
        "TFormHomo",           "TFormFilterLevel",   "TFormFilterTonecurve", "TFormFilterChannel",
        "TFormFilterHSV",      "TFormFilterBalance", "TFormFilterPoster",   "TFormFilterReduction",
        "TFormFilterGauss",    "TFormFilterMotion",  "TFormFilterRadial",   "TFormFilterMosaic",
        "TFormFilterNoise",    "TFormFilterConcent", "TFormFilterRyusen",   "TFormFilterUni"};
    return order;
}

void RegisterEnglishWindow(const std::string& windowClass, TEnglishWindow window) {
    TRegistry& r = Registry();
    // Tested before the assignment below, which creates the entry. Registering a class again
    // replaces its window data but keeps its first place in the order.
    if (!r.windows.count(windowClass)) r.registrationOrder.push_back(windowClass);
    r.windows[windowClass] = std::move(window);
}

// The pointer leads into the map and stays valid when other windows are registered; registering
// the same class again changes what it points to.
const TEnglishWindow* FindEnglishWindow(const std::string& windowClass) {
    const TRegistry& r = Registry();
    auto it = r.windows.find(windowClass);
    return it == r.windows.end() ? nullptr : &it->second;
}

void RegisterEnglishItemList(const std::string& windowClass, const std::string& list,
                             std::vector<std::string> items, bool keepSelection) {
    TRegistry& r = Registry();
    for (TRegisteredList& l : r.lists) {
        if (l.window == windowClass && l.list == list) {
            l.items = std::move(items);
            l.keepSelection = keepSelection;
            return;
        }
    }
    r.lists.push_back({windowClass, list, std::move(items), keepSelection});
}

void ApplyEnglishItemLists() {
    for (const TRegisteredList& l : Registry().lists) {
        TForm* form = FindFormByClass(l.window);
        auto* combo = form ? dynamic_cast<TComboBox*>(form->FindComponent(l.list)) : nullptr;
        if (!combo) continue;
        // Read before the list is emptied, so the index is still known once the new items are in.
        const int selected = combo->ItemIndex();
        combo->Items().Clear();
        for (const std::string& item : l.items) combo->Items().Add(item);
        combo->SetItemIndex(l.keepSelection ? selected : -1);
    }
}

void ApplyEnglishInterface() {
    CWaitCursorScope wait;
    // Lists go first, so the windows' hooks and texts meet combo boxes that already hold the
    // English items.
    ApplyEnglishItemLists();
    const TRegistry& r = Registry();
    const std::vector<std::string>& order = EnglishWindowOrder();
    for (const std::string& name : order) {
        auto it = r.windows.find(name);
        if (it != r.windows.end()) ApplyWindow(name, it->second);
    }
    // Second pass for windows outside the fixed order; skipping the listed names keeps their hooks
    // from running twice.
    for (const std::string& name : r.registrationOrder) {
        if (std::find(order.begin(), order.end(), name) != order.end()) continue;
        ApplyWindow(name, r.windows.at(name));
    }
}

}  // namespace tavu
