// The one busy flag of the program: set while a long editing operation runs on any document.
// Long operations pump window messages while they report progress; a click or key that arrives
// then must not start a second operation, so every command tests the flag first and returns at
// once while it is set. Everything runs on the user-interface thread: a plain flag, no lock.
#pragma once

namespace tavu {

bool IsDocumentBusy();
void SetDocumentBusy(bool busy);

// The flag set for the life of a scope, and cleared again however the scope ends: an operation that
// fails part way must not leave every later command refused.
class CDocumentBusyScope {
public:
    CDocumentBusyScope() { SetDocumentBusy(true); }
    ~CDocumentBusyScope() { SetDocumentBusy(false); }
    CDocumentBusyScope(const CDocumentBusyScope&) = delete;
    CDocumentBusyScope& operator=(const CDocumentBusyScope&) = delete;
};

}  // namespace tavu
