// What a running document script needs of the program around it: the active document window,
// new document windows, the clock, sleeping and the progress window. The main window fills it in;
// tests give their own.
#pragma once

#include <cstdint>

#include "image/image_tile.h"

namespace tavu {

class TMDIChild;

class CScriptHost {
public:
    virtual ~CScriptHost() = default;
    // The active document window, or null.
    virtual TMDIChild* ActiveWindow() = 0;
    // A new untitled document window, made active: width x height at dpi (600 when not positive)
    // with one layer of kind (0 1 bit, 1 8 bits, 2 32 bits, 3 vector). Null when it was not made.
    virtual TMDIChild* NewWindow(int32_t width, int32_t height, int32_t dpi, int32_t kind) = 0;
    // What a new document window holds of its own as it first shows: its drawing surfaces, which
    // grow with the screen.
    virtual int64_t NewWindowBytes() { return 0; }
    // The millisecond clock.
    virtual uint32_t Milliseconds() = 0;
    // Waits ms milliseconds; false when the user asked the script to stop meanwhile.
    virtual bool Sleep(uint32_t ms) = 0;
    // A busy tick of the progress window; false once the user pressed its Cancel button.
    virtual bool ReportProgress(int32_t tick) = 0;
};

// The host of the run in progress, or null outside a run.
CScriptHost* GetScriptHost();
void SetScriptHost(CScriptHost* host);

}  // namespace tavu
