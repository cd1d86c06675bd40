/*
 * Fills captions, edits and lists from a table of rows. Each row's component is looked up by name,
 * through the form or by walking a container's controls, and ApplyRow then picks the setter by the
 * component's actual type. Sjis converts each text on the way.
 */
#include "widgets/form_texts.h"

#include <cassert>
#include <string>

#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_form.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

std::string Sjis(const char8_t* utf8) {
    return utf8 ? Utf8ToSjis(reinterpret_cast<const char*>(utf8)) : "";
}

void ApplyRow(platform::TComponent* c, const TFormTextRow& row) {
    if (auto* combo = dynamic_cast<platform::TComboBox*>(c)) {
        if (row.items) {
            const std::string items = Sjis(row.items);
            size_t start = 0;
            // The split runs on the Shift-JIS bytes, where a newline is never half of a character.
            // For two items the loop adds the first and the line after it the second; a text
            // without a newline is one item.
            for (size_t end; (end = items.find('\n', start)) != std::string::npos; start = end + 1) {
                combo->Items().Add(items.substr(start, end - start));
            }
            combo->Items().Add(items.substr(start));
        }
        if (row.text) combo->SetText(Sjis(row.text));
    } else if (auto* edit = dynamic_cast<platform::TEdit*>(c)) {
        edit->SetText(Sjis(row.text));
    } else if (auto* control = dynamic_cast<platform::TControl*>(c)) {
        control->SetCaption(Sjis(row.text));
    }
}

platform::TControl* FindControl(const platform::TWinControl* container, const char* name) {
    for (int i = 0; i < container->ControlCount(); ++i) {
        platform::TControl* c = container->Controls(i);
        if (c->Name() == name) return c;
        // The search is depth first: a control nested in an earlier sibling is found before a
        // later sibling of the same name.
        if (auto* inner = dynamic_cast<const platform::TWinControl*>(c))
            if (platform::TControl* found = FindControl(inner, name)) return found;
    }
    return nullptr;
}

}  // namespace

void ApplyFormTexts(platform::TForm* form, const TFormTextRow* rows, int count) {
    for (int i = 0; i < count; ++i) {
        const TFormTextRow& row = rows[i];
        if (!*row.name) {
            form->SetCaption(Sjis(row.text));
            continue;
        }
        platform::TComponent* c = form->FindComponent(row.name);
        assert(c && "a form text names no component");
        // Where assert is compiled out, a null component fails each cast in ApplyRow and the row
        // has no effect.
        ApplyRow(c, row);
    }
}

void ApplyControlTexts(platform::TWinControl* container, const TFormTextRow* rows, int count) {
    for (int i = 0; i < count; ++i) {
        platform::TControl* c = FindControl(container, rows[i].name);
        assert(c && "a form text names no control");
        ApplyRow(c, rows[i]);
    }
}

}  // namespace tavu
