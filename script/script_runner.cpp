#include "script/script_runner.h"

#include <limits>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_window/mdi_child.h"
#include "image/file_read.h"
#include "script/script_buffer.h"
#include "script/script_error_texts.h"
#include "script/script_functions.h"
#include "script/script_host.h"
#include "support/lua_sandbox.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

// Lua memory a document script may hold (images made through the document functions are not
// counted here; they are checked where they are made).
constexpr size_t kScriptMemory = size_t(256) << 20;
// Without the progress window nothing can stop a script but a limit of time.
constexpr uint32_t kScriptTimeWithoutProgress = 120000;
constexpr uint32_t kProgressInterval = 200;

CScriptHost* gHost = nullptr;
bool gRunning = false;

struct TRunState {
    CScriptHost* host;
    int32_t line = 0;
    uint32_t lastProgress = 0;
    int32_t tick = 0;
    bool cancelled = false;
};

bool ScriptLineHook(void* context, int line) {
    static_cast<TRunState*>(context)->line = line;
    const CMangaScriptBuffer& buffer = GetScriptBuffer();
    // A run that ran out of memory stops, even when the script caught the error.
    return !buffer.halt && !buffer.noMemory;
}

// Asked at every check of the limits, also inside long library and document functions, so that
// Cancel stops a script wherever it is; the progress window gets a busy tick at most every 200 ms.
bool ScriptStopHook(void* context) {
    TRunState* run = static_cast<TRunState*>(context);
    if (run->cancelled) return false;
    const uint32_t now = run->host->Milliseconds();
    if (now - run->lastProgress <= kProgressInterval) return true;
    if (!run->host->ReportProgress(run->tick++)) {
        run->cancelled = true;
        return false;
    }
    run->lastProgress = now;
    return true;
}

// Previews and histograms of every touched layer of the documents still open, and the documents
// the script changed marked modified, so that closing them asks before the changes are lost.
void RefreshTouched(CScriptHost& host) {
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    std::vector<CMangaEngine*> documents;
    if (buffer.document) documents.push_back(buffer.document);
    TMDIChild* child = host.ActiveWindow();
    if (child && child->document && child->document != buffer.document) documents.push_back(child->document);
    for (CMangaEngine* document : documents) {
        bool touched = false;
        for (int32_t i = 0; i < document->GetLayerCount(); ++i) {
            CMangaLayer* layer = document->GetLayerAt(i);
            if (!buffer.IsTouched(layer)) continue;
            layer->UpdatePreviews();
            layer->ComputeHistograms();
            touched = true;
        }
        if (touched || buffer.IsChanged(document)) document->modified = true;
    }
}

}  // namespace

CScriptHost* GetScriptHost() { return gHost; }
void SetScriptHost(CScriptHost* host) { gHost = host; }

bool IsScriptRunning() { return gRunning; }

TScriptRunResult RunDocumentScript(const std::string& path, const TScriptRunOptions& options, CScriptHost& host) {
    TScriptRunResult result;
    if (gRunning) {
        result.status = LUA_ERRRUN;
        result.message = "a script is already running";
        return result;
    }
    gRunning = true;
    // However the run ends, memory running out after the script included, nothing of it survives.
    struct TRunEnd {
        ~TRunEnd() {
            try {
                GetScriptBuffer().Reset();
            } catch (...) {
                // The offscreen images keep what they have; the next run's Reset empties them.
            }
            SetScriptHost(nullptr);
            gRunning = false;
        }
    } runEnd;
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    TMDIChild* child = host.ActiveWindow();
    buffer.document = child ? child->document : nullptr;
    buffer.filesAllowed = options.allowFiles;
    SetScriptHost(&host);

    TLuaLimits limits;
    limits.steps = std::numeric_limits<int64_t>::max() / 2;
    limits.memory = kScriptMemory;
    limits.milliseconds = options.showProgress ? std::numeric_limits<uint32_t>::max() : kScriptTimeWithoutProgress;
    TRunState run{&host};
    run.lastProgress = host.Milliseconds();
    {
        CLuaSandbox sandbox(limits);
        bool ready = sandbox.IsOpen() && RegisterDocumentFunctions(sandbox);
        if (ready && options.allowFiles) ready = sandbox.OpenFileLibrary();
        if (!ready) {
            result.status = LUA_ERRMEM;
            result.message = "not enough memory";
        } else {
            sandbox.SetLineObserver(ScriptLineHook, &run);
            if (options.showProgress) sandbox.SetStopObserver(ScriptStopHook, &run);
            const std::string chunkName = "@" + SjisToUtf8(path);
            sandbox.RunFile(path, chunkName.c_str());
            result.status = sandbox.Status();
            result.message = sandbox.Error();
        }
    }
    result.line = run.line;
    result.halted = buffer.halt;
    result.cancelled = run.cancelled;
    result.noMemory = buffer.noMemory;
    result.memoryRefusal = buffer.memoryRefusal;
    RefreshTouched(host);
    return result;
}

std::string ScriptErrorReport(const TScriptRunResult& result, const std::string& path) {
    if (result.status == 0 || result.halted) return std::string();
    // Shift-JIS throughout: the heading and the line number in the current interface language, the
    // script's own line as the file has it (passed through UTF-8 so that a broken byte shows as "?").
    std::string text = result.cancelled ? ScriptCancelledText() : ScriptErrorKindText(result.status);
    if (result.line >= 1) {
        text += "\n\n" + ScriptLineText(result.line);
        // The line's text is shown when the file can still be read and has that line.
        CFileRead file;
        if (file.Load(path)) {
            const char* data = reinterpret_cast<const char*>(file.GetData());
            const size_t size = size_t(file.GetSize());
            int32_t line = 1;
            size_t start = 0;
            for (size_t i = 0; i <= size && line <= result.line; ++i) {
                if (i < size && data[i] != '\n') continue;
                if (line == result.line) {
                    size_t end = i;
                    if (end > start && data[end - 1] == '\r') --end;
                    text += "\n\n" + Utf8ToSjis(SjisToUtf8(std::string(data + start, end - start)));
                }
                ++line;
                start = i + 1;
            }
        }
    }
    // Lua's own message is UTF-8 (it names the chunk by its UTF-8 path).
    if (!result.message.empty() && !result.cancelled) text += "\n\n" + Utf8ToSjis(result.message);
    // A call refused for memory gave the script nothing, which it may have stumbled over since.
    if (!result.memoryRefusal.empty()) text += "\n\n" + result.memoryRefusal;
    return text;
}

}  // namespace tavu
