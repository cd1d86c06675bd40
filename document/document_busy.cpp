/*
 * Keeps one plain flag, not a count: the last call wins.
 */
#include "document/document_busy.h"

namespace tavu {

namespace {
bool documentBusy = false;
}  // namespace

bool IsDocumentBusy() {
    return documentBusy;
}

void SetDocumentBusy(bool busy) {
    documentBusy = busy;
}

}  // namespace tavu
