// PSD files at the front ends: opening one as a new document window (asking whether a greyscale
// file's colours may go), saving a document as PSD with the options dialog's choices, and the export
// that the save command and the batch PSD export share.
#pragma once

#include <string>

#include "formats/images/form_psd_option.h"
#include "formats/images/psd_layout.h"
#include "image/progress.h"

namespace tavu {

class CMangaEngine;
class COpenHost;
class CSaveWindow;

// Writes the document as a PSD file with the choices: a thumbnail of the page, and with combine a
// one-layer copy flattened at the chosen depth (layer colours and halftones as chosen) at the
// document's resolution; without it the document's own layers with those two options. False with
// the reason in *error; a canvas above the format's 30000 pixels, and an export whose memory does not
// fit what the program can still have (kTooMuchMemory, the message with both sizes noted as the
// picture failure), are refused before any work.
bool ExportPsd(CMangaEngine* document, const std::string& path, const TPsdOptionChoices& choices,
               TProgressCallback progress, EPsdError* error);

// The save command's PSD: the options dialog over the window (its colour choice offered for
// coloured 1-bit and 8-bit layers, its combine choice for other than one layer), then the export
// inside the progress window. False with *cancelled set when the user declined or the reason of a
// failure was shown.
bool SaveDocumentAsPsd(CSaveWindow* window, const std::string& path, bool* cancelled);

// The open command's PSD: a new document window named name. A failure shows message 88, the path
// and the reason, and makes no window.
bool OpenPsdDocument(COpenHost* host, const std::string& path, const std::string& name, bool recent);

// Message id, the path and the reason, as the user sees a PSD failure.
std::string PsdFailureText(uint8_t messageId, const std::string& path, EPsdError error);

}  // namespace tavu
