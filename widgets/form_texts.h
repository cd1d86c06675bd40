// The texts a form is designed with (captions, initial texts of edits and combo boxes, list items),
// kept as a table of rows by component name and applied once when the form is built.
#pragma once

namespace platform {
class TForm;
class TWinControl;
}

namespace tavu {

struct TFormTextRow {
    // The component; empty for the form's own caption.
    const char* name;
    // UTF-8. The caption of a control, or the text of an edit or of an editable combo box.
    const char8_t* text;
    // UTF-8, items separated by '\n', for a combo box; null for none.
    const char8_t* items;
};

// Converts each text to Shift-JIS and gives it to the named component. A name that finds no component
// is a mistake in the table and fails the build's tests, not the program.
void ApplyFormTexts(platform::TForm* form, const TFormTextRow* rows, int count);
// The same for controls on a container that belongs to no form (the program's area of an open
// dialog): names are looked up among the container's controls and the controls on them.
void ApplyControlTexts(platform::TWinControl* container, const TFormTextRow* rows, int count);

}  // namespace tavu
