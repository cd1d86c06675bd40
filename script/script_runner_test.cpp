// Runs document scripts without a document window: the error reports, the hostile scripts that
// must be stopped with a message, and the image functions' worked examples on offscreen images.
// Each script checks its own results with assert, so a failure names the line.
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "image/progress.h"
#include "image/test_png.h"
#include "platform/services_file_dialog.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "script/script_buffer.h"
#include "script/script_host.h"
#include "support/lua_sandbox.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

// Drives RunDocumentScript with small Lua texts and a host that lives in memory: no window, a
// clock that moves by being read, sleeps that are only added up, and progress answers that turn
// into Cancel after a set count. A text goes through WriteScript into a file, is run from there,
// and comes back as a status, a line and a message to compare. The script file, the message box
// answers, the replaced clocks and the blit mode outlive a single run, so their order matters:
// what a run depends on is set or cleared before it.
class CTestHost : public CScriptHost {
public:
    // With no active window the runner leaves the buffer's document null, so layer functions have
    // nothing to work on and RefreshTouched finds no document to update after the run.
    TMDIChild* ActiveWindow() override { return nullptr; }
    TMDIChild* NewWindow(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    // Every reading moves the clock on, so the progress ticks come without waiting.
    uint32_t Milliseconds() override { return now += 100; }
    // Returns at once and adds up what was asked for, so a test can compare the total even if one
    // svl_sleep arrives here as several shorter sleeps. True lets the sleep go on.
    bool Sleep(uint32_t ms) override {
        slept += ms;
        return true;
    }
    // Counts first and compares afterwards, so the report number cancelAfter is the first one
    // refused: with 3, reports 1 and 2 go on and the third answers Cancel.
    bool ReportProgress(int32_t) override { return ++reports < cancelAfter; }

    // ScriptStopHook reports once more than 200 ms have passed since the last report. At 100 ms a
    // reading, a run that starts at 100 sees 200 and 300 pass quietly and reports at 400, so about
    // every third check gives a report.
    uint32_t now = 0;
    uint32_t slept = 0;
    int32_t reports = 0;
    // A count no test comes near, so a run is not cancelled unless the test lowers it.
    int32_t cancelAfter = 1 << 30;
};

// Writes the text under the private temporary folder and returns its path. A file of the same name
// is overwritten, so a path stands for the text written last.
std::string WriteScript(const std::string& name, const std::string& text) {
    const std::string path = platform::GetPrivateTempFolder() + "/" + name;
    // Binary mode keeps line ends and zero bytes as given, which the precompiled case and the
    // quoting of error lines rely on. The stream is a temporary: it is closed at the end of this
    // statement, before the path is handed out and the script is read.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Runs the text as "test.lua" and returns the runner's result. Pass a host when its counters or
// clock matter after the run; otherwise a fresh one is used and dropped. The options default to no
// file access and a shown progress window, so Cancel rather than the time limit is what can stop
// such a run.
TScriptRunResult RunScriptText(const std::string& text, TScriptRunOptions options = TScriptRunOptions(),
                     CTestHost* host = nullptr) {
    // Has to outlive the run, as the runner keeps a pointer to the host until it ends.
    // RunDocumentScript clears that pointer before it returns, so nothing refers to this object
    // afterwards.
    CTestHost local;
    return RunDocumentScript(WriteScript("test.lua", text), options, host ? *host : local);
}

// Runs a script that checks itself: a failed Lua assert ends the run with a status other than 0,
// and the message printed here carries the script line and the assert's own text. The do/while
// wrapper makes the macro a single statement that takes a semicolon.
#define EXPECT_RUNS(text)                          \
    do {                                           \
        const TScriptRunResult r_ = RunScriptText(text);     \
        EXPECT_EQ(r_.status, 0) << r_.message;     \
    } while (0)

// Follows two kinds of error through the report: one raised while the script runs, where the line
// hook knows the line, and one found before any line has run, where only Lua's message can tell
// the place.
TEST(ScriptRunner, ErrorsAreReportedWithKindFileLineAndText) {
    const std::string path = WriteScript("line3.lua", "local a = 1\nlocal b = 2\nerror('broken here')\n");
    CTestHost host;
    TScriptRunResult r = RunDocumentScript(path, TScriptRunOptions(), host);
    EXPECT_EQ(r.status, LUA_ERRRUN);
    // The hook stores a line's number as the line starts, so the line that raises the error is the
    // last one seen.
    EXPECT_EQ(r.line, 3);
    const std::string report = SjisToUtf8(ScriptErrorReport(r, path));
    // rfind with start 0 can match only at the beginning, which makes this a test of the report's
    // opening: the kind of error, the line number, then the third line as it stands in the file.
    // The headings follow the interface language, here Japanese, and the Shift-JIS report is
    // turned into UTF-8 to compare with these literals.
    EXPECT_EQ(report.rfind("実行時エラーが発生 (LUA_ERRRUN)\n\n3 行目\n\nerror('broken here')\n\n", 0), 0u) << report;
    // Lua's own message comes after the quoted line and names the chunk by its path, so only its
    // tail is looked for; the folder in front of it differs between machines.
    EXPECT_NE(report.find("line3.lua:3: broken here"), std::string::npos) << report;

    // The second "=" stops the compiler, so the chunk never starts.
    const std::string bad = WriteScript("syntax.lua", "x = = 1\n");
    r = RunDocumentScript(bad, TScriptRunOptions(), host);
    EXPECT_EQ(r.status, LUA_ERRSYNTAX);
    const std::string syntax = SjisToUtf8(ScriptErrorReport(r, bad));
    EXPECT_EQ(syntax.rfind("構文エラーが発生 (LUA_ERRSYNTAX)\n\n", 0), 0u) << syntax;
    // With no line run, result.line stays 0 and the report leaves out both the line heading and
    // the quoted text. The place is still found in Lua's message, checked next.
    EXPECT_EQ(syntax.find("行目"), std::string::npos);
    EXPECT_NE(syntax.find("syntax.lua:1:"), std::string::npos) << syntax;
}

// A halt ends the run through the same path as an error, so the status is not 0; the halted flag
// is what keeps ScriptErrorReport silent.
TEST(ScriptRunner, HaltShowsItsTextAndNoErrorReport) {
    // The record of shown boxes is shared by the whole test program, so it is emptied before the
    // count of exactly one box is checked.
    platform::ClearShownMessageBoxes();
    // The answer has to be queued before the run, because the script asks for it while
    // RunScriptText is still working.
    platform::PushScriptedMessageBoxAnswer(1);
    const TScriptRunResult r = RunScriptText("svl_halt('enough')\nerror('never reached')\n");
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.halted);
    // It takes effect as the next line starts.
    EXPECT_EQ(r.line, 2);
    // The path is never opened here: a halted result returns an empty report before the file is
    // looked at.
    EXPECT_EQ(ScriptErrorReport(r, "x"), "");
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "enough");
    // The halt text uses a different icon kind from the question dialogs, which are expected to
    // use 1.
    EXPECT_EQ(platform::ShownMessageBoxes()[0].iconKind, 2);
}

// Moves a full second on with each reading, so the 120000 ms allowed without the progress window
// are used up after roughly 120 readings instead of two minutes.
uint32_t gFakeClock = 0;
uint32_t FakeClock() { return gFakeClock += 1000; }

// Covers the ways a script is stopped from outside: Cancel, the time limit, the memory limit, and
// library functions that do not exist for it. Each must end with the right status and a message
// that names the cause.
TEST(ScriptRunner, HostileScriptsAreStoppedWithAMessage) {
    // Cancel in the progress window ends an endless loop at its next line.
    CTestHost host;
    // Two reports are accepted and the third is answered with Cancel.
    host.cancelAfter = 3;
    TScriptRunResult r = RunScriptText("local n = 0\nwhile true do\n  n = n + 1\nend\n", TScriptRunOptions(), &host);
    EXPECT_EQ(r.status, LUA_ERRRUN);
    EXPECT_TRUE(r.cancelled);
    // Exactly 3, because ScriptStopHook remembers the Cancel and refuses further checks without
    // asking the host again.
    EXPECT_EQ(host.reports, 3);
    // For a cancelled run the heading tells of the stop in place of the error kind, and Lua's
    // message is left out. The path serves only to quote the line, so a name without a file is
    // enough here.
    EXPECT_NE(SjisToUtf8(ScriptErrorReport(r, "x")).find("中止"), std::string::npos);

    // Without the progress window the time limit ends it.
    SetLuaClock(FakeClock);
    // Without progress the runner installs no stop observer and sets a time limit of 120000 ms.
    // With progress that limit is the largest 32-bit value, and the fake clock would take over
    // four million readings to get there.
    TScriptRunOptions quiet;
    quiet.showProgress = false;
    r = RunScriptText("while true do end\n", quiet);
    // Taken back before the checks, so that the runs below are timed by the usual clock again and
    // are not ended early by a second per reading.
    SetLuaClock(nullptr);
    EXPECT_EQ(r.status, LUA_ERRRUN);
    EXPECT_NE(r.message.find("too long"), std::string::npos) << r.message;

    struct TCase {
        const char* name;
        // A std::string, not a char pointer, since the precompiled case contains zero bytes and
        // would be cut off at the first one.
        std::string text;
        bool allowFiles;
        int status;
        const char* message;
    };
    // The memory case appends #t so that each string differs; Lua keeps equal strings once, and
    // identical ones would use no further memory. At about 1000000 bytes each, some 268 of them
    // reach the limit of 256 MiB. The precompiled text gives its length, 12, to keep the zero
    // bytes in the literal. The last three cases run with the file permission, which shows that it
    // opens io without popen and brings back neither debug nor loadstring.
    const TCase cases[] = {
        {"memory bomb", "local t = {}\nlocal s = string.rep('x', 1000000)\nwhile true do t[#t + 1] = s .. #t end\n",
         false, LUA_ERRMEM, "too much memory"},
        {"precompiled chunk", std::string("\x1bLuaQ\x00\x01\x04\x08\x04\x08\x00", 12) + std::string(64, '\x01'), false,
         LUA_ERRSYNTAX, "precompiled"},
        {"os.execute", "os.execute('touch /tmp/owned')\n", false, LUA_ERRRUN, "os"},
        {"io without permission", "io.open('/tmp/x', 'w')\n", false, LUA_ERRRUN, "io"},
        {"popen with permission", "io.popen('true')\n", true, LUA_ERRRUN, "popen"},
        {"hook removal", "debug.sethook()\n", true, LUA_ERRRUN, "debug"},
        {"loader", "loadstring('return 1')\n", true, LUA_ERRRUN, "loadstring"},
    };
    for (const TCase& c : cases) {
        TScriptRunOptions options;
        options.allowFiles = c.allowFiles;
        r = RunScriptText(c.text, options);
        EXPECT_EQ(r.status, c.status) << c.name;
        // Only a fragment is compared: for a missing function it is the name that Lua's error
        // mentions, for a limit a few words of the sandbox's text.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
    }

    // With the permission files can be written and read back.
    TScriptRunOptions files;
    // The counterpart to the refusals above: io.open works with the permission, while os and
    // require stay nil even then.
    files.allowFiles = true;
    const std::string path = platform::GetPrivateTempFolder() + "/io_allowed.txt";
    // The file is closed before it is opened again, so the text has left the buffer by the time
    // the second handle reads it.
    r = RunScriptText("local f = io.open('" + path + "', 'w')\nf:write('hello')\nf:close()\n"
            "assert(io.open('" + path + "'):read('*a') == 'hello')\nassert(os == nil and require == nil)\n",
            files);
    EXPECT_EQ(r.status, 0) << r.message;
}

// Queues the user's answers in advance, lets the scripts check what the dialog functions return,
// and then inspects the recorded boxes and file dialogs to see what the user would have been
// shown.
TEST(ScriptRunner, DialogsGiveTheUsersAnswers) {
    // Message boxes answer 3 Yes, 4 No, 2 Cancel; a box closed any other way (1) gives -1.
    platform::ClearShownMessageBoxes();
    // One answer per box, in the order asked: 3, 4, 1 go to the three yes/no questions and give 0,
    // 1, -1; 3, 4, 2, 1 go to the four with Cancel and give 0, 1, 2, -1. Adding a question to the
    // script means adding its answer at the same place.
    for (int answer : {3, 4, 1, 3, 4, 2, 1}) platform::PushScriptedMessageBoxAnswer(answer);
    TScriptRunResult r = RunScriptText(R"(
        local got = {}
        for i = 1, 3 do got[#got + 1] = svl_dialog_yesno("yes or no " .. i) end
        for i = 1, 4 do got[#got + 1] = svl_dialog_yesnocancel("which " .. i) end
        assert(table.concat(got, " ") == "0 1 -1 0 1 2 -1", table.concat(got, " "))
        assert(svl_dialog_yesno({}) == nil)          -- not a text: no box, no answer
    )");
    EXPECT_EQ(r.status, 0) << r.message;
    const std::vector<platform::TShownMessageBox>& boxes = platform::ShownMessageBoxes();
    // Seven boxes for eight calls: the call with a table shows none. ASSERT is needed because the
    // lines below index into the list.
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes[0].text, "yes or no 1");
    EXPECT_EQ(boxes[6].text, "which 4");
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].iconKind, 1) << i;
        // The first three boxes are the yes/no ones and have button kind 2; the four with a Cancel
        // button have kind 3.
        EXPECT_EQ(boxes[i].buttonKind, i < 3 ? 2 : 3) << i;
    }

    // The open dialog takes the script's filter as it stands; the save dialog one file type of
    // the extension. Each gives the chosen path, or nothing when cancelled.
    const std::string chosen = platform::GetPrivateTempFolder() + "/chosen.txt";
    platform::TScriptedFileAnswer yes;
    yes.ok = true;
    yes.files = {chosen};
    // Left at its defaults, which the dialog functions take as a cancelled dialog.
    platform::TScriptedFileAnswer no;
    platform::PushScriptedFileAnswer(yes);
    platform::PushScriptedFileAnswer(no);
    // The dialog that is cancelled comes second on purpose: only the last dialog is recorded, so
    // the filter compared below is that of the second call, not the longer one of the first.
    r = RunScriptText("assert(svl_dialog_open('Text|*.txt|All|*.*') == '" + chosen + "')\n"
                      "assert(svl_dialog_open('Text|*.txt') == nil)\n");
    EXPECT_EQ(r.status, 0) << r.message;
    EXPECT_FALSE(platform::LastFileDialog().save);
    EXPECT_EQ(platform::LastFileDialog().filter, "Text|*.txt");
    // The reverse order this time, cancelled and then accepted, so that the recorded dialog is the
    // one for "txt".
    platform::PushScriptedFileAnswer(no);
    platform::PushScriptedFileAnswer(yes);
    r = RunScriptText("assert(svl_dialog_save('png') == nil)\n"
                      "assert(svl_dialog_save('txt') == '" + chosen + "')\n");
    EXPECT_EQ(r.status, 0) << r.message;
    EXPECT_TRUE(platform::LastFileDialog().save);
    EXPECT_EQ(platform::LastFileDialog().defaultExt, "txt");
    // The filter is built from the extension with a label in Shift-JIS, so it is converted before
    // it is compared.
    EXPECT_EQ(SjisToUtf8(platform::LastFileDialog().filter), "ファイル形式|*.txt");

    // "svl_terminate" is "svl_halt"; "svl_ms" reads the run's clock.
    CTestHost host;
    // The runner's own first reading already gives 5100, so the script sees a value above 5000,
    // and its second call a later one, as each reading adds 100.
    host.now = 5000;
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    r = RunScriptText("local t = svl_ms()\nassert(t > 5000 and svl_ms() > t)\nsvl_terminate('bye')\nerror('not here')\n",
                      TScriptRunOptions(), &host);
    // The error on the script's fourth line is not reached: the halt takes effect as that line
    // starts, just as with svl_halt.
    EXPECT_TRUE(r.halted);
    EXPECT_EQ(ScriptErrorReport(r, "x"), "");
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "bye");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].iconKind, 2);
}

// The clock of the engine's report pacing, moved on at every reading so that every report
// passes; its readings are polls of the engine's long operations.
uint32_t gPaceClock = 0;
// Counts the engine's polls. The cancel test keeps the value at the moment of Cancel and compares
// it after the run, so one poll too many shows up.
int32_t gPaceReads = 0;
// Steps 100 ms at a time, like the host's clock, so that how often the engine reports depends on
// its work and not on the speed of the machine.
uint32_t PaceClock() {
    ++gPaceReads;
    return gPaceClock += 100;
}

// The limits' clock: still until its reading number gJumpAt, then far past any limit.
int32_t gLuaReads = 0;
// A reading number, not a time. The default lies so far off that the clock stands at 0 for the
// whole run.
int32_t gJumpAt = 1 << 30;
// Counts before it compares: readings 1 to gJumpAt give 0 and the next one gives 100000000 ms, far
// beyond the 120000 allowed. gLuaReads has to be set back to 0 before a run, or the jump comes too
// early.
uint32_t JumpingClock() { return ++gLuaReads > gJumpAt ? 100000000u : 0u; }

// Counts what the host is asked, and answers Cancel at the report number `cancelAt`.
class CCancellingHost : public CTestHost {
public:
    // The clock still moves through the base class, so progress is paced as with CTestHost. A
    // reading after Cancel is counted because the stop hook should return before it asks for the
    // time.
    uint32_t Milliseconds() override {
        if (cancelled) ++asksAfterCancel;
        return CTestHost::Milliseconds();
    }
    // Answers Cancel at report number cancelAt and notes the poll and sleep counts at that moment.
    // The check for an earlier Cancel comes before the flag is set, so the cancelling report
    // itself is not counted as a late one. The base class's cancelAfter plays no part here.
    bool ReportProgress(int32_t) override {
        if (cancelled) ++asksAfterCancel;
        if (++reports < cancelAt) return true;
        cancelled = true;
        paceReadsAtCancel = gPaceReads;
        sleptAtCancel = slept;
        return false;
    }
    int32_t cancelAt = 1 << 30;
    bool cancelled = false;
    int32_t asksAfterCancel = 0;
    int32_t paceReadsAtCancel = 0;
    uint32_t sleptAtCancel = 0;
};

// Scripts whose time goes into one long library or document function: Cancel at the progress
// window stops each within a poll of the work once it has begun, whatever the function, its worker
// threads included; without the window the time limit does the same. Cancel, or the clock's jump
// past the limit, comes three looks into the work: after as many as the setup alone takes.
TEST(ScriptRunner, CancelAndTheTimeLimitStopLongFunctionsAtOnce) {
    const struct {
        const char* name;
        const char* setup;
        const char* work;
    } cases[] = {
        {"pattern", "local s = string.rep('a', 20000)\n", "string.find(s, '.-.-.-.-.-.-.-.-.-b')\n"},
        {"sort", "local t = {} for i = 1, 2^18 do t[i] = -i end\n", "table.sort(t)\n"},
        {"wide blur", "svl_img32_resize(0, 4000, 4000) svl_img32_fill(0, 255, 0, 0, 255) svl_img32_resize(1, 4000, 4000)\n",
         "svl_img32_gaussblur(1, 0, 32760)\n"},
        {"blur by blocks",
         "svl_img32_resize(0, 4000, 4000) svl_img32_fill(0, 255, 0, 0, 255) svl_img32_resize(1, 4000, 4000)\n",
         "svl_img32_gaussblur(1, 0, 90)\n"},
        {"blur in place", "svl_img32_resize(0, 4000, 4000) svl_img32_fill(0, 255, 0, 0, 255)\n",
         "svl_img32_gaussblur(0, 0, 200)\n"},
        {"stretch", "svl_img32_resize(0, 16000, 16000) svl_img32_resize(1, 16000, 16000) svl_img32_bltmode_copy()\n",
         "svl_img32_bltstr_(1, 0, 0, 16000, 16000, 0)\n"},
        {"blit", "svl_img32_resize(0, 16000, 16000) svl_img32_resize(1, 16000, 16000) svl_img32_bltmode_copy()\n",
         "svl_img32_blt(1, 0, 0, 0, 0, 0, 16000, 16000)\n"},
        {"fit", "svl_img32_resize(0, 16000, 16000) svl_img32_resize(1, 8000, 8000)\n", "svl_img32_fit(1, 0)\n"},
        {"fit to one pixel", "svl_img32_resize(0, 16000, 16000) svl_img32_resize(1, 1, 1)\n", "svl_img32_fit(1, 0)\n"},
        {"level", "svl_img32_resize(0, 4000, 4000) svl_img32_fill(0, 1, 2, 3, 255)\n",
         "for i = 1, 1000 do svl_img32_level(0, 0, 200, 0, 255, 1.5) end\n"},
        {"polygon", "for i = 0, 99999 do svl_vertex_add(i % 2 * 20000, i * 0.2) end svl_img32_resize(0, 20000, 20000)\n",
         "svl_img32_polygon(0, 255, 0, 0, 255)\n"},
        {"ellipse", "svl_img1_resize(0, 30000, 30000) svl_setaa(0)\n", "svl_img1_ellipse(0, 0, 0, 30000, 30000, 1)\n"},
        {"rectangle", "svl_img8_resize(0, 30000, 30000)\n", "svl_img8_rect(0, 0, 0, 30000, 30000, 255, 255)\n"},
        {"sleep", "local x = 0\n", "svl_sleep(10000)\n"},
    };
    // Stays in place for both loops, so the engine's polls are paced by readings in the second one
    // as well.
    SetProgressClockForTesting(PaceClock);
    for (const auto& c : cases) {
        const std::string script = std::string(c.setup) + c.work;
        // Put back to 0 before the setup run and again before the full run, so that both start
        // from the same pace and the setup takes as many reports in one as in the other.
        gPaceClock = 0;
        CCancellingHost setup;
        // This run exists to count the reports of the setup alone. If it failed, the count would
        // say nothing about where the work begins, hence ASSERT.
        ASSERT_EQ(RunScriptText(c.setup, TScriptRunOptions(), &setup).status, 0) << c.name;
        gPaceClock = 0;
        gPaceReads = 0;
        CCancellingHost host;
        // If the setup takes 5 reports, Cancel comes at the 8th, the third one of the work. The
        // images of the counting run are gone by then, so the full script goes through the setup
        // again and uses up the first 5.
        host.cancelAt = setup.reports + 3;
        const TScriptRunResult r = RunScriptText(script, TScriptRunOptions(), &host);
        EXPECT_EQ(r.status, LUA_ERRRUN) << c.name << ": " << r.message;
        EXPECT_TRUE(r.cancelled) << c.name;
        EXPECT_EQ(r.line, 2) << c.name;
        // Nothing was asked once Cancel was answered, and the engine polled no further.
        EXPECT_EQ(host.asksAfterCancel, 0) << c.name;
        // Equal counts mean that the function gave up at the poll that brought the Cancel and did
        // not finish its loops first.
        EXPECT_EQ(gPaceReads, host.paceReadsAtCancel) << c.name;
        // Bears on the sleep case: no further time is slept once the user has cancelled.
        EXPECT_EQ(host.slept, host.sleptAtCancel) << c.name;
    }
    // The same work without the progress window meets the time limit.
    TScriptRunOptions quiet;
    quiet.showProgress = false;
    SetLuaClock(JumpingClock);
    for (const auto& c : cases) {
        const std::string script = std::string(c.setup) + c.work;
        gLuaReads = 0;
        // The clock must stand still while the setup is counted, so the jump point left by the
        // case before is moved out of reach first.
        gJumpAt = 1 << 30;
        ASSERT_EQ(RunScriptText(c.setup, quiet).status, 0) << c.name;
        // Taken from the count before that count is cleared on the next line; the other way round,
        // the jump would come during the setup.
        gJumpAt = gLuaReads + 3;
        gLuaReads = 0;
        const TScriptRunResult r = RunScriptText(script, quiet);
        EXPECT_EQ(r.status, LUA_ERRRUN) << c.name;
        EXPECT_NE(r.message.find("too long"), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(r.line, 2) << c.name;
        // With 10 readings for the setup, the jump point is 13 and reading 14 is the first to show
        // the late time. The limit has to act on that very reading, so there may be no 15th.
        EXPECT_LE(gLuaReads, gJumpAt + 1) << c.name;
    }
    // Both replaced clocks are given back, as they are shared by the whole program and would
    // disturb the timing of later tests.
    SetLuaClock(nullptr);
    SetProgressClockForTesting(nullptr);
}

// A negative time sleeps not at all, 50 is taken as it is, and 1e12 is held to 10000 ms, the same
// length the sleep case of the cancel test asks for.
TEST(ScriptRunner, SleepIsBoundedAndStoppable) {
    CTestHost host;
    TScriptRunResult r = RunScriptText("svl_sleep(-1)\nsvl_sleep(50)\nsvl_sleep(1e12)\n", TScriptRunOptions(), &host);
    EXPECT_EQ(r.status, 0) << r.message;
    // The sum over the three calls, 10050, which holds however the long sleep is divided.
    EXPECT_EQ(host.slept, 50u + 10000u);
}

// Wrong arguments do not raise an error: a function returns nothing, or a neutral value such as 0
// or -1, and the script goes on. Existing scripts may count on that, so turning one of these into
// an error would change how they run.
TEST(ScriptRunner, BadArgumentsGiveNoResults) {
    // Slots run from 0 to 1023, so 1024 is refused, and -1 means a layer, of which there are none
    // without a document. After the copy with a colour that is not a number, the pixel still reads
    // as four values, with red and alpha 0: nothing was stored, yet the position is valid.
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 4, 4)
        assert(svl_img32_size(0) == 4)
        assert(svl_img32_size(1024) == nil)
        assert(svl_img32_size(-1) == nil)           -- no document: layer handles give nothing
        assert(svl_img32_size("zero") == nil)
        assert(svl_img32_size(0/0) == nil)
        assert(svl_img32_size(1/0) == nil)
        assert(svl_img32_size() == nil)
        assert(svl_img32_pixelget({}, 0, 0) == nil)
        svl_img32_pixelcopy(0, 1, 1, 0/0, 0, 0, 255) -- NaN colour: nothing written
        assert(select('#', svl_img32_pixelget(0, 1, 1)) == 4)
        local r, g, b, a = svl_img32_pixelget(0, 1, 1)
        assert(r == 0 and a == 0)
        assert(svl_width() == nil and svl_layer_num() == 0 and svl_layer_active() == -1)
        assert(svl_layer_type(0) == -1 and svl_img_layer(0) == nil)
        assert(svl_pixel2cm(0, 100) == 0)
        assert(svl_cm2pixel(600.9, 2.54) == 600)
        assert(svl_img_offscreen(7) == 7)
    )");
}

// Handles are cut towards zero, so 2.9 is slot 2 and -0.5 is slot 0 rather than a layer handle. A
// refused size leaves the image as it was, which is why an untouched slot still reports 1. A
// resize to the same size is not a no-op: it empties the pixels.
TEST(ScriptImages, HandlesAndPixels) {
    // One 8-bit image of 32760 x 32760 holds 1073217600 pixels, about 1 GiB at a byte each, and
    // the 32-bit one four times that. Order matters in this script: the two large 8-bit images are
    // asked for first so that the requests after them meet the budget. Half-opaque red over white
    // leaves green and blue near 127, and the bounds of 100 and 160 leave room for rounding.
    EXPECT_RUNS(R"(
        svl_img32_resize(1023, 2, 2)
        assert(svl_img32_size(1023) == 2)
        svl_img32_resize(2.9, 3, 5)                 -- truncated: slot 2
        local w, h = svl_img32_size(2)
        assert(w == 3 and h == 5)
        svl_img32_resize(-0.5, 7, 1)                -- slot 0
        assert(svl_img32_size(0) == 7)
        svl_img32_resize(0, -3, 40000)              -- refused sizes change nothing
        assert(svl_img32_size(0) == 7)
        -- Offscreen images together stay within their budget: a third 32760 x 32760 image of
        -- 32 bits (4 GB of tiles each) is refused, and so is a copy that would grow one.
        svl_img8_resize(5, 32760, 32760)
        svl_img8_resize(6, 32760, 32760)
        svl_img32_resize(5, 32760, 32760)
        assert(svl_img32_size(5) == 1)
        svl_img8_resize(7, 32760, 32760)
        assert(svl_img8_size(7) == 1)
        svl_img8_copy(8, 5)
        assert(svl_img8_size(8) == 1)
        svl_img32_pixelcopy(0, 1, 0, 255, 0, 0, 128)
        local r, g, b, a = svl_img32_pixelget(0, 1, 0)
        assert(r == 255 and g == 0 and b == 0 and a == 128)
        svl_img32_pixelset(0, 2, 0, 255, 0, 0, 128) -- onto transparent: stored
        r, g, b, a = svl_img32_pixelget(0, 2, 0)
        assert(r == 255 and g == 0 and b == 0 and a == 128)
        svl_img32_pixelcopy(0, 3, 0, 255, 255, 255, 255)
        svl_img32_pixelset(0, 3, 0, 255, 0, 0, 128) -- onto white: light red, opaque
        r, g, b, a = svl_img32_pixelget(0, 3, 0)
        assert(r == 255 and g > 100 and g < 160 and g == b and a == 255)
        svl_img32_pixelcopy(0, 99, 0, 1, 1, 1, 1)    -- outside: dropped
        assert(svl_img32_pixelget(0, 99, 0) == 0)
        svl_img32_resize(0, 7, 1)                   -- the same size still empties
        assert(select(4, svl_img32_pixelget(0, 1, 0)) == 0)

        svl_img1_resize(0, 4, 4)
        svl_img1_pixelset(0, 1, 1, 3)
        assert(svl_img1_pixelget(0, 1, 1) == 1)
        svl_img1_pixelset(0, 1, 1, 2)               -- lowest bit 0 clears
        assert(svl_img1_pixelget(0, 1, 1) == 0)

        svl_img8_resize(0, 4, 4)
        svl_img8_pixelcopy(0, 0, 0, 200)
        svl_img8_pixelset(0, 0, 0, 100, 0)          -- opacity 0 changes nothing
        assert(svl_img8_pixelget(0, 0, 0) == 200)
        svl_img8_pixelset(0, 0, 0, 100, 255)
        assert(svl_img8_pixelget(0, 0, 0) == 100)
    )");
}

// The rectangle of 5 x 4 gives exactly 20 pixels without anti-aliasing. With it the shape is laid
// around its centre, so the width of 5 covers columns 2 to 5 fully and columns 1 and 6 by half,
// with an alpha near 128.
TEST(ScriptImages, ShapesFillsAndBitwiseOperations) {
    // The subtraction works on alpha alone and stops at 0: from 200, a value of 255 leaves 0, 50
    // leaves 150, and an untouched pixel keeps 200. The vertex list is not used up by drawing, so
    // it is cleared explicitly before the polygon without vertices is tried.
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 20, 20)
        svl_setaa(0)
        svl_img32_rect(0, 2, 3, 5, 4, 10, 20, 30, 255)
        local inside, outside = 0, 0
        for y = 0, 19 do for x = 0, 19 do
            local r, g, b, a = svl_img32_pixelget(0, x, y)
            if a == 255 and r == 10 and g == 20 and b == 30 then inside = inside + 1 elseif a ~= 0 then outside = outside + 1 end
        end end
        assert(inside == 20 and outside == 0, inside .. " " .. outside)
        svl_setaa(1)                                -- odd width: the end columns are half covered
        svl_img32_resize(0, 20, 20)
        svl_img32_rect(0, 2, 2, 5, 4, 0, 0, 0, 255)
        local a1 = select(4, svl_img32_pixelget(0, 1, 3))
        local a2 = select(4, svl_img32_pixelget(0, 2, 3))
        local a3 = select(4, svl_img32_pixelget(0, 6, 3))
        assert(a1 > 90 and a1 < 170 and a2 == 255 and math.abs(a3 - a1) <= 1, a1 .. " " .. a2 .. " " .. a3)

        svl_img32_resize(1, 130, 10)                -- not on every pixel, also beyond the width
        svl_img32_filter_(1, "not", 0, 0, 0, 0)
        local r, g, b, a = svl_img32_pixelget(1, 129, 9)
        assert(r == 255 and a == 255)
        svl_img32_filter_(1, "and", 0, 255, 0, 255)
        r, g, b, a = svl_img32_pixelget(1, 0, 0)
        assert(r == 0 and g == 255 and b == 0 and a == 255)

        svl_img32_resize(2, 4, 4)                   -- 8-bit values taken from the alpha
        svl_img32_fill(2, 10, 20, 30, 200)
        svl_img8_resize(3, 4, 4)
        svl_img8_pixelcopy(3, 1, 1, 255)
        svl_img8_pixelcopy(3, 2, 1, 50)
        svl_img8_sub32(2, 3)
        r, g, b, a = svl_img32_pixelget(2, 1, 1)
        assert(r == 10 and g == 20 and b == 30 and a == 0)
        assert(select(4, svl_img32_pixelget(2, 2, 1)) == 150)
        assert(select(4, svl_img32_pixelget(2, 0, 0)) == 200)

        svl_vertex_add(0, 0) svl_vertex_add(10, 0) svl_vertex_add(0, 10)
        svl_img32_resize(4, 10, 10)
        svl_img32_polygon(4, 1, 2, 3, 255)
        assert(select(4, svl_img32_pixelget(4, 1, 1)) == 255 and select(4, svl_img32_pixelget(4, 9, 9)) == 0)
        svl_vertex_clear()
        svl_img32_resize(4, 10, 10)
        svl_img32_polygon(4, 1, 2, 3, 255)          -- no vertices: nothing drawn
        assert(select(4, svl_img32_pixelget(4, 1, 1)) == 0)
    )");
}

// Three runs whose order is part of the test. The first leaves the add mode set, the second relies
// on it without choosing a mode, and the third shows that images, unlike the mode, do not carry
// over.
TEST(ScriptImages, BlitModesAndTheirPersistenceAcrossRuns) {
    // An empty source tells the modes apart: normal blending leaves the destination's alpha at
    // 255, while copy brings over the emptiness and makes it 0. In the scaled blit, source pixel
    // (0, 0) covers destination columns and rows 0 and 1, so (1, 1) reads 100 and (2, 2) already
    // belongs to the empty pixel (1, 1).
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 4, 4)
        svl_img32_fill(0, 9, 9, 9, 255)
        svl_img32_resize(1, 4, 4)                   -- an empty source
        svl_img32_bltmode_normal(255)
        svl_img32_blt(0, 0, 0, 1, 0, 0, 4, 4)
        assert(select(4, svl_img32_pixelget(0, 0, 0)) == 255)
        svl_img32_bltmode_copy()
        svl_img32_blt_(0, 0, 0, 1)                  -- copy clears over the empty source
        assert(select(4, svl_img32_pixelget(0, 0, 0)) == 0)
        svl_img32_resize(1, 2, 2)
        svl_img32_pixelcopy(1, 0, 0, 100, 100, 100, 255)
        svl_img32_bltstr_(0, 0, 0, 4, 4, 1)         -- one source pixel over a quarter
        assert(svl_img32_pixelget(0, 1, 1) == 100 and svl_img32_pixelget(0, 2, 2) == 0)
        svl_img32_bm_add(255)
    )");
    // The mode chosen in the run before stays: add raises the colour.
    EXPECT_RUNS(R"(
        svl_img32_resize(0, 2, 2)
        svl_img32_fill(0, 100, 0, 0, 255)
        svl_img32_resize(1, 2, 2)
        svl_img32_fill(1, 100, 0, 0, 255)
        svl_img32_blt_(0, 0, 0, 1)
        assert(svl_img32_pixelget(0, 0, 0) == 200)
        svl_img32_bltmode_copy()
    )");
    // Offscreen images start empty in every run.
    EXPECT_RUNS("local w, h = svl_img32_size(0)\nassert(w == 1 and h == 1 and svl_img32_pixelget(0, 0, 0) == 0)\n");
}

// Compares curved and straight outlines drawn from the same vertices, then checks stroke thickness
// row by row. The width given to a stroke reaches to both sides of the line: with 3 around y = 10
// it fills from 7 to 13, which is rows 7 to 12.
TEST(ScriptImages, BlobAndStrokeThroughTheVertexList) {
    // The three factors scale the width at the start, middle and end. With 0, 1, 0 the stroke is
    // full at x = 20, while near its ends only the two rows beside the line, 9 and 10, are
    // touched. Factors are held to 0 and 1, so 5 draws like 1 and -1 draws nothing. The vertices
    // must be cleared between figures, or the next one would continue the old line.
    EXPECT_RUNS(R"(
        local function alpha(h, x, y) return select(4, svl_img32_pixelget(h, x, y)) end
        -- The closed smooth curve through the corners of a square bulges out beyond its sides and
        -- cuts its corners: the polygon through the same points does neither.
        svl_img32_resize(0, 20, 20)
        svl_img32_resize(1, 20, 20)
        svl_vertex_add(2, 2) svl_vertex_add(18, 2) svl_vertex_add(18, 18) svl_vertex_add(2, 18)
        svl_img32_blob(0, 10, 20, 30, 255)
        svl_img32_polygon(1, 10, 20, 30, 255)
        local r, g, b, a = svl_img32_pixelget(0, 10, 10)
        assert(r == 10 and g == 20 and b == 30 and a == 255)
        assert(alpha(0, 10, 0) == 255 and alpha(1, 10, 0) == 0)
        assert(alpha(0, 0, 10) == 255 and alpha(0, 19, 10) == 255)
        assert(alpha(0, 1, 1) == 0 and alpha(1, 2, 2) == 255)
        assert(alpha(0, 18, 18) == 0)
        svl_img32_resize(0, 20, 20)
        svl_img32_blob(0, 10, 20, 30, 128)           -- the opacity alone makes it transparent
        r, g, b, a = svl_img32_pixelget(0, 10, 10)
        assert(r == 10 and a == 128, a)
        svl_vertex_clear()
        svl_vertex_add(2, 2) svl_vertex_add(18, 18)
        svl_img32_resize(0, 20, 20)
        svl_img32_blob(0, 10, 20, 30, 255)           -- two vertices: no blob
        assert(alpha(0, 10, 10) == 0)

        -- A stroke of width 3 along a straight line is 6 pixels thick, rows 7 to 12.
        svl_vertex_clear()
        svl_vertex_add(2, 10) svl_vertex_add(38, 10)
        svl_img32_resize(2, 40, 20)
        svl_img32_stroke(2, 0, 0, 255, 255, 3, 1, 1, 1)
        for y = 0, 19 do
            local want = (y >= 7 and y <= 12) and 255 or 0
            assert(alpha(2, 20, y) == want, y .. ": " .. alpha(2, 20, y))
        end
        assert(select(3, svl_img32_pixelget(2, 20, 10)) == 255)
        -- Tapered at both ends: the width factor goes 0, 1, 0 along the line, the middle
        -- reached half-way through its segments (the middle vertex of three).
        svl_vertex_clear()
        svl_vertex_add(2, 10) svl_vertex_add(20, 10) svl_vertex_add(38, 10)
        svl_img32_resize(2, 40, 20)
        svl_img32_stroke(2, 0, 0, 0, 255, 3, 0, 1, 0)
        assert(alpha(2, 20, 8) == 255 and alpha(2, 20, 11) == 255 and alpha(2, 20, 6) == 0)
        assert(alpha(2, 5, 8) == 0 and alpha(2, 5, 11) == 0 and alpha(2, 35, 8) == 0)
        assert(alpha(2, 5, 10) > 0 and alpha(2, 5, 9) > 0 and alpha(2, 35, 10) > 0)
        -- Two vertices make a straight stroke that tapers as well.
        svl_vertex_clear()
        svl_vertex_add(2, 10) svl_vertex_add(38, 10)
        svl_img32_resize(2, 40, 20)
        svl_img32_stroke(2, 0, 0, 0, 255, 3, 0, 1, 0)
        assert(alpha(2, 20, 8) == 255 and alpha(2, 20, 11) == 255 and alpha(2, 20, 6) == 0)
        assert(alpha(2, 4, 8) == 0 and alpha(2, 35, 8) == 0 and alpha(2, 4, 10) > 0)
        -- Factors beyond 0 to 1 are held there.
        svl_img32_resize(3, 40, 20)
        svl_img32_stroke(3, 0, 0, 0, 255, 3, 5, 5, 5)
        assert(alpha(3, 20, 7) == 255 and alpha(3, 20, 6) == 0)
        svl_img32_resize(3, 40, 20)
        svl_img32_stroke(3, 0, 0, 0, 255, 3, -1, -1, -1)
        assert(alpha(3, 20, 10) == 0)
        svl_vertex_clear()
        svl_vertex_add(2, 10)
        svl_img32_resize(2, 40, 20)
        svl_img32_stroke(2, 0, 0, 0, 255, 3, 1, 1, 1) -- one vertex: no stroke
        assert(alpha(2, 2, 10) == 0)
        svl_img32_stroke(2, 0, 0, 0, 255, 0/0, 1, 1, 1)
        svl_vertex_clear()
    )");
}

// With a radius of 2 the blur reaches 3 x 2 = 6 pixels, so from (10, 10) the pixel 3 away has some
// alpha and those 7 away have none. The images are wide enough that this edge lies inside them.
TEST(ScriptImages, GaussianBlurAndLevels) {
    // The level table can be followed by hand. Input 0 to 200 onto 0 to 255 turns 100 into 127.5,
    // kept as 127, and 50 into 63. Gamma 2 takes the square root of the fraction first: 0.5
    // becomes 0.707, giving 180. Exchanged outputs invert, 255 - 100 = 155. Outputs of -50 and 300
    // are held to 0 and 255 before use; otherwise 100 would come out as 87. The inverting case
    // also shows that an absent tile is skipped, as its zeros would turn into 255.
    EXPECT_RUNS(R"(
        local function alpha(h, x, y) return select(4, svl_img32_pixelget(h, x, y)) end
        -- One opaque pixel spreads symmetrically to 3 sigma and no further.
        svl_img32_resize(0, 21, 21)
        svl_img32_pixelcopy(0, 10, 10, 200, 100, 50, 255)
        svl_img32_resize(1, 21, 21)
        svl_img32_gaussblur(1, 0, 2)
        local c = alpha(1, 10, 10)
        assert(c > 0 and c < 255 and alpha(0, 10, 10) == 255)
        assert(alpha(1, 9, 10) == alpha(1, 11, 10) and alpha(1, 10, 9) == alpha(1, 10, 11))
        assert(alpha(1, 9, 10) == alpha(1, 10, 9) and alpha(1, 9, 10) < c and alpha(1, 9, 10) > alpha(1, 9, 9))
        assert(alpha(1, 13, 10) > 0 and alpha(1, 17, 10) == 0 and alpha(1, 10, 3) == 0)
        -- Colour is averaged with alpha as weight: a lone pixel keeps its colour where it spreads.
        local r, g, b = svl_img32_pixelget(1, 11, 10)
        assert(r == 200 and g == 100 and b == 50)
        -- A flat image stays flat up to its edges (taps beyond the image are left out).
        svl_img32_resize(2, 9, 9)
        svl_img32_fill(2, 10, 20, 30, 255)
        svl_img32_resize(3, 9, 9)
        svl_img32_gaussblur(3, 2, 3.5)
        for _, p in ipairs({{0, 0}, {8, 8}, {4, 4}, {0, 8}}) do
            r, g, b, a = svl_img32_pixelget(3, p[1], p[2])
            assert(r == 10 and g == 20 and b == 30 and a == 255)
        end
        -- In place, and over the destination's size only.
        svl_img32_resize(4, 4, 4)
        svl_img32_gaussblur(4, 0, 2)
        assert(alpha(4, 3, 3) == alpha(1, 3, 3) and alpha(0, 9, 10) == 0)
        svl_img32_gaussblur(0, 0, 2)
        assert(alpha(0, 10, 10) == c and alpha(0, 9, 10) == alpha(1, 9, 10))
        svl_img32_gaussblur(0, 2, -1)                  -- a negative radius does nothing
        assert(alpha(0, 10, 10) == c)
        svl_img32_gaussblur(0, 2, 0/0)
        svl_img32_gaussblur(0, 2, 1e300)               -- held to what an image can use
        assert(alpha(0, 4, 4) == 255)

        -- Levels: the same table for R, G and B; alpha kept.
        local cases = {
            -- inLow, inHigh, outLow, outHigh, gamma, then R, G, B of the pixel (100, 50, 200)
            {0, 200, 0, 255, 1.0, 127, 63, 255},
            {0, 200, 0, 255, 2.0, 180, 127, 255},
            {0, 255, 255, 0, 1.0, 155, 205, 55},
            {60, 60, 0, 255, 1.0, 255, 0, 255},        -- equal input bounds: a step at the bound
            {0, 255, 0, 255, 0, 0, 0, 0},              -- gamma 0 counts as the smallest gamma
            {0, 255, -50, 300, 1.0, 100, 50, 200},     -- outputs held within 0 to 255
        }
        for i, t in ipairs(cases) do
            svl_img32_resize(5, 300, 10)
            svl_img32_pixelcopy(5, 1, 1, 100, 50, 200, 128)
            svl_img32_level(5, t[1], t[2], t[3], t[4], t[5])
            r, g, b, a = svl_img32_pixelget(5, 1, 1)
            assert(r == t[6] and g == t[7] and b == t[8] and a == 128,
                   "case " .. i .. ": " .. r .. " " .. g .. " " .. b .. " " .. a)
            -- the absent tile stays absent and empty
            assert(svl_img32_pixelget(5, 200, 1) == 0)
        end
        svl_img32_level(5, 0, 255, 0, 255, 0/0)
        assert(svl_img32_pixelget(5, 1, 1) == 100)
    )");
}

// Uses exact counts where a shape has hard edges and ranges where it is round: the ellipse in a 10
// x 10 box has an area of about 78.5, so 70 to 90 pixels are accepted.
TEST(ScriptImages, EightBitShapesAndBlits) {
    // The expected blit values follow from destination 100 and source 200. Normal at 128 gives 100
    // + 100 * 128 / 255 = 150, add at 128 gives 100 + 200 * 128 / 255 = 200, and add at 255 stops
    // at 255. 384 acts like 128, being 256 + 128. The destination is rebuilt before each blit
    // because the modes depend on what is already there, and the mode is set back to copy at the
    // end since it outlasts the run.
    EXPECT_RUNS(R"(
        local function count(h, w, hh, value)
            local n = 0
            for y = 0, hh - 1 do for x = 0, w - 1 do
                if svl_img8_pixelget(h, x, y) == value then n = n + 1 end
            end end
            return n
        end
        svl_img8_resize(0, 10, 10)
        svl_img8_rect(0, 2, 3, 5, 4, 200, 255)
        assert(count(0, 10, 10, 200) == 20 and count(0, 10, 10, 0) == 80)
        assert(svl_img8_pixelget(0, 2, 3) == 200 and svl_img8_pixelget(0, 6, 6) == 200 and svl_img8_pixelget(0, 7, 6) == 0)
        svl_img8_rect(0, -2, -2, 4, 4, 100, 128)       -- clipped, and blended at the opacity
        assert(svl_img8_pixelget(0, 0, 0) == 50 and svl_img8_pixelget(0, 1, 1) == 50 and svl_img8_pixelget(0, 2, 2) == 0)
        svl_img8_rect(0, 0, 0, 1e12, 1e12, 7, 255)     -- as large as can be: the whole image
        assert(count(0, 10, 10, 7) == 100)
        svl_img8_rect(0, 3, 3, -2, 4, 9, 255)          -- a negative size draws nothing
        assert(count(0, 10, 10, 7) == 100)

        -- The ellipse inscribed in (0, 0, 10, 10), not rotated by the shape angle.
        svl_shape_setdeg(45)
        svl_setaa(0)
        svl_img8_resize(1, 10, 10)
        svl_img8_ellipse(1, 0, 0, 10, 10, 200, 255)
        local inside = count(1, 10, 10, 200)
        assert(inside > 70 and inside < 90 and count(1, 10, 10, 0) == 100 - inside, inside)
        assert(svl_img8_pixelget(1, 5, 5) == 200 and svl_img8_pixelget(1, 0, 0) == 0 and svl_img8_pixelget(1, 9, 9) == 0)
        assert(svl_img8_pixelget(1, 0, 5) == 200 and svl_img8_pixelget(1, 9, 4) == 200)
        svl_img8_resize(1, 10, 10)
        svl_img8_ellipse(1, 0, 0, 10, 10, 200, 128)
        assert(svl_img8_pixelget(1, 5, 5) == 100)
        svl_setaa(1)                                   -- anti-aliased: the rim is partly covered
        svl_img8_resize(1, 10, 10)
        svl_img8_ellipse(1, 0, 0, 10, 10, 200, 255)
        local partial = 0
        for y = 0, 9 do for x = 0, 9 do
            local v = svl_img8_pixelget(1, x, y)
            if v > 0 and v < 200 then partial = partial + 1 end
        end end
        assert(partial >= 8 and svl_img8_pixelget(1, 5, 5) == 200 and svl_img8_pixelget(1, 0, 0) == 0, partial)
        svl_shape_setdeg(0)

        -- Blits: destination 100 everywhere, source 200 at (0, 0) to (1, 1) of an 8 x 8 image
        -- whose other tiles are absent.
        local modes = {
            {"copy", svl_img8_bltmode_copy, nil, 200},
            {"bm copy", svl_img8_bm_copy, nil, 200},
            {"normal 255", svl_img8_bltmode_normal, 255, 200},
            {"normal 128", svl_img8_bltmode_normal, 128, 150},
            {"bm normal 0", svl_img8_bm_normal, 0, 100},
            {"normal 384", svl_img8_bltmode_normal, 384, 150}, -- only the low 8 bits count
            {"add 128", svl_img8_bltmode_add, 128, 200},
            {"bm add 255", svl_img8_bm_add, 255, 255},
        }
        svl_img8_resize(3, 300, 8)
        svl_img8_rect(3, 0, 0, 2, 2, 200, 255)
        svl_img8_resize(6, 4, 4)
        for _, m in ipairs(modes) do
            m[2](m[3])
            svl_img8_resize(2, 4, 4)
            svl_img8_rect(2, 0, 0, 4, 4, 100, 255)
            svl_img8_blt(2, 1, 1, 3, 0, 0, 2, 2)
            assert(svl_img8_pixelget(2, 1, 1) == m[4] and svl_img8_pixelget(2, 2, 2) == m[4],
                   m[1] .. ": " .. svl_img8_pixelget(2, 1, 1))
            assert(svl_img8_pixelget(2, 0, 0) == 100 and svl_img8_pixelget(2, 3, 3) == 100, m[1])
            -- The whole source at (-1, -1), clipped: its pixel (1, 1) lands on (0, 0).
            svl_img8_resize(2, 4, 4)
            svl_img8_rect(2, 0, 0, 4, 4, 100, 255)
            svl_img8_blt_(2, -1, -1, 3)
            assert(svl_img8_pixelget(2, 0, 0) == m[4], m[1])
            -- A source without tiles: copy clears the destination, the other modes leave it.
            svl_img8_resize(2, 4, 4)
            svl_img8_rect(2, 0, 0, 4, 4, 100, 255)
            svl_img8_blt_(2, 0, 0, 6)
            local copies = m[2] == svl_img8_bltmode_copy or m[2] == svl_img8_bm_copy
            assert(svl_img8_pixelget(2, 3, 3) == (copies and 0 or 100), m[1])
        end
        -- Scaled: each of the 2 x 2 source values over a quarter of the 4 x 4 destination.
        svl_img8_bltmode_copy()
        svl_img8_resize(4, 2, 2)
        svl_img8_pixelcopy(4, 0, 0, 10) svl_img8_pixelcopy(4, 1, 0, 20)
        svl_img8_pixelcopy(4, 0, 1, 30) svl_img8_pixelcopy(4, 1, 1, 40)
        svl_img8_resize(5, 4, 4)
        svl_img8_bltstr_(5, 0, 0, 4, 4, 4)
        local want = {{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}, {30, 30, 40, 40}}
        for y = 0, 3 do for x = 0, 3 do assert(svl_img8_pixelget(5, x, y) == want[y + 1][x + 1], x .. "," .. y) end end
        svl_img8_bltstr(5, 1, 1, 2, 2, 4, 1, 1, 1, 1)   -- one source pixel over 2 x 2
        assert(svl_img8_pixelget(5, 1, 1) == 40 and svl_img8_pixelget(5, 2, 2) == 40 and svl_img8_pixelget(5, 0, 0) == 10)
        svl_img8_bltmode_add(255)
        svl_img8_bltstr_(5, 0, 0, 4, 4, 4)
        assert(svl_img8_pixelget(5, 0, 0) == 20 and svl_img8_pixelget(5, 3, 3) == 80)
        svl_img8_bltstr(5, 0, 0, 0, 4, 4, 0, 0, 2, 2)   -- no width: nothing
        assert(svl_img8_pixelget(5, 0, 0) == 20)
        svl_img8_bltmode_copy()

        -- The 1-bit image and the 8-bit one are left alone by sub1.
        svl_img1_resize(0, 4, 4)
        svl_img1_pixelset(0, 1, 1, 1)
        svl_img8_sub1(0, 5)
        assert(svl_img1_pixelget(0, 1, 1) == 1 and svl_img1_pixelget(0, 0, 0) == 0 and svl_img8_pixelget(5, 0, 0) == 20)
    )");
}

// Values count by their lowest bit, so 3 and 5 set a pixel and 2 clears it. A rectangle or ellipse
// drawn with 0 therefore serves as an eraser.
TEST(ScriptImages, OneBitShapesAndCopies) {
    // The counts build on each other: 5 x 4 sets 20, clearing 2 x 4 leaves 12, the rectangle
    // clipped at the corner adds 2 x 2 for 16, and one single pixel makes 17. Changing a step
    // shifts every later number. Erasing the ellipse has to bring the count to exactly 0, which
    // shows that setting and clearing cover the same pixels.
    EXPECT_RUNS(R"(
        local function count(h, w, hh)
            local n = 0
            for y = 0, hh - 1 do for x = 0, w - 1 do n = n + svl_img1_pixelget(h, x, y) end end
            return n
        end
        svl_img1_resize(0, 10, 10)
        local w, h = svl_img1_size(0)
        assert(w == 10 and h == 10)
        svl_img1_rect(0, 2, 3, 5, 4, 3)                -- lowest bit 1 sets
        assert(count(0, 10, 10) == 20 and svl_img1_pixelget(0, 6, 6) == 1 and svl_img1_pixelget(0, 7, 6) == 0)
        svl_img1_rect(0, 2, 3, 2, 4, 2)                -- lowest bit 0 clears
        assert(count(0, 10, 10) == 12 and svl_img1_pixelget(0, 3, 3) == 0)
        svl_img1_rect(0, 8, 8, 100, 100, 1)            -- clipped
        assert(count(0, 10, 10) == 16)
        svl_img1_pixelcopy(0, 0, 0, 5)
        svl_img1_pixelcopy(0, 10, 0, 1)                -- outside: dropped
        assert(svl_img1_pixelget(0, 0, 0) == 1 and count(0, 10, 10) == 17 and svl_img1_pixelget(0, 10, 0) == 0)

        -- The copy takes the source's size and bits.
        svl_img1_copy(1, 0)
        w, h = svl_img1_size(1)
        assert(w == 10 and h == 10 and count(1, 10, 10) == 17 and svl_img1_pixelget(1, 0, 0) == 1)
        svl_img1_copy(1, 1)                            -- onto itself: unchanged
        assert(count(1, 10, 10) == 17)

        -- The ellipse: without anti-aliasing, and with it, where a pixel is set at half coverage.
        for _, aa in ipairs({0, 1}) do
            svl_setaa(aa)
            svl_img1_resize(2, 12, 12)
            svl_img1_ellipse(2, 1, 1, 10, 10, 1)
            local n = count(2, 12, 12)
            assert(n > 70 and n < 90, aa .. ": " .. n)
            assert(svl_img1_pixelget(2, 6, 6) == 1 and svl_img1_pixelget(2, 1, 1) == 0 and svl_img1_pixelget(2, 0, 6) == 0)
            assert(svl_img1_pixelget(2, 1, 6) == 1 and svl_img1_pixelget(2, 10, 5) == 1)
            svl_img1_ellipse(2, 1, 1, 10, 10, 0)
            assert(count(2, 12, 12) == 0)
        end

        -- 32-bit copies take the size and the pixels too.
        svl_img32_resize(0, 3, 2)
        svl_img32_pixelcopy(0, 2, 1, 1, 2, 3, 4)
        svl_img32_copy(1, 0)
        w, h = svl_img32_size(1)
        local r, g, b, a = svl_img32_pixelget(1, 2, 1)
        assert(w == 3 and h == 2 and r == 1 and g == 2 and b == 3 and a == 4)
    )");
}

// Checks rotation by two probe points, one to the side of the centre and one above it. Lying flat,
// the 10 x 2 rectangle covers (6, 10) and misses (10, 6); after a quarter turn it is the other way
// round. -270 degrees equals 90, and half a turn looks like none.
TEST(ScriptImages, RotatedShapesAndThe32BitBlitModes) {
    // The colour results allow a difference of 1 for rounding: 200 multiplied by 128 gives 200 *
    // 128 / 255, about 100, and adding 100 at opacity 128 gives about 250. For the fit, shrinking
    // 2 x 2 to one pixel averages red to (100 + 200 + 0 + 100) / 4 = 100 and green to 40 / 4 = 10.
    // At 4 x 4 the target is twice the source, so nearest sampling takes over and the row reads
    // 100 100 200 200 without values in between.
    EXPECT_RUNS(R"(
        local function alpha(h, x, y) return select(4, svl_img32_pixelget(h, x, y)) end
        svl_setaa(0)
        -- A 10 x 2 rectangle centred at (10, 10), turned a quarter round by each angle setter.
        local turns = {
            {function() svl_shape_setdeg(0) end, false},
            {function() svl_shape_setdeg(90) end, true},
            {function() svl_shape_setrad(math.pi / 2) end, true},
            {function() svl_shape_setdeg(-270) end, true},
            {function() svl_shape_setrad(math.pi) end, false},
        }
        for i, t in ipairs(turns) do
            t[1]()
            svl_img32_resize(0, 20, 20)
            svl_img32_rect(0, 5, 9, 10, 2, 0, 0, 0, 255)
            svl_img32_resize(1, 20, 20)
            svl_img32_ellipse(1, 2, 8, 16, 4, 0, 0, 0, 255)
            local upright = alpha(0, 10, 6) == 255 and alpha(0, 6, 10) == 0
            local flat = alpha(0, 10, 6) == 0 and alpha(0, 6, 10) == 255
            assert(t[2] and upright or (not t[2] and flat), "rect " .. i)
            upright = alpha(1, 10, 4) == 255 and alpha(1, 4, 10) == 0
            flat = alpha(1, 10, 4) == 0 and alpha(1, 4, 10) == 255
            assert(t[2] and upright or (not t[2] and flat), "ellipse " .. i)
        end
        svl_shape_setdeg(0/0)                           -- not a number: the angle stays
        svl_img32_resize(0, 20, 20)
        svl_img32_rect(0, 5, 9, 10, 2, 0, 0, 0, 255)
        assert(alpha(0, 6, 10) == 255)
        svl_shape_setrad(0)

        -- Multiply and add with their short names; white multiplies to no change.
        local modes = {
            {"mul", svl_img32_bltmode_mul, 255, {128, 255, 0, 255}, {100, 200, 0, 255}},
            {"bm mul", svl_img32_bm_mul, 255, {255, 255, 255, 255}, {200, 200, 200, 255}},
            {"mul 0", svl_img32_bltmode_mul, 0, {0, 0, 0, 255}, {200, 200, 200, 255}},
            {"add", svl_img32_bltmode_add, 128, {100, 0, 40, 255}, {250, 200, 220, 255}},
            {"bm add", svl_img32_bm_add, 255, {100, 100, 100, 255}, {255, 255, 255, 255}},
            {"bm normal", svl_img32_bm_normal, 255, {1, 2, 3, 255}, {1, 2, 3, 255}},
            {"bm copy", svl_img32_bm_copy, nil, {1, 2, 3, 4}, {1, 2, 3, 4}},
        }
        for _, m in ipairs(modes) do
            m[2](m[3])
            svl_img32_resize(2, 2, 2)
            svl_img32_fill(2, 200, 200, 200, 255)
            svl_img32_resize(3, 2, 2)
            svl_img32_fill(3, m[4][1], m[4][2], m[4][3], m[4][4])
            svl_img32_blt_(2, 0, 0, 3)
            local got = {svl_img32_pixelget(2, 1, 1)}
            for c = 1, 4 do
                assert(math.abs(got[c] - m[5][c]) <= 1, m[1] .. " channel " .. c .. ": " .. got[c])
            end
        end
        svl_img32_bltmode_copy()

        -- The scaled blit of a part of the source: source pixel (1, 0) over the whole 4 x 4.
        svl_img32_resize(4, 2, 2)
        svl_img32_pixelcopy(4, 0, 0, 9, 9, 9, 255)
        svl_img32_pixelcopy(4, 1, 0, 50, 60, 70, 255)
        svl_img32_resize(5, 4, 4)
        svl_img32_bltstr(5, 0, 0, 4, 4, 4, 1, 0, 1, 1)
        for y = 0, 3 do for x = 0, 3 do assert(svl_img32_pixelget(5, x, y) == 50, x .. "," .. y) end end
        svl_img32_bltstr(5, 0, 0, 4, 4, 4, 5, 5, 1, 1)  -- outside the source: nothing
        assert(svl_img32_pixelget(5, 0, 0) == 50)

        -- Resampling: the mean of the pixels under each target pixel when shrinking, the
        -- nearest pixel when the target is twice the source or more.
        svl_img32_resize(6, 2, 2)
        svl_img32_pixelcopy(6, 0, 0, 100, 0, 0, 255) svl_img32_pixelcopy(6, 1, 0, 200, 0, 0, 255)
        svl_img32_pixelcopy(6, 0, 1, 0, 0, 0, 255) svl_img32_pixelcopy(6, 1, 1, 100, 40, 0, 255)
        svl_img32_resize(7, 1, 1)
        svl_img32_fit(7, 6)
        local r, g, b, a = svl_img32_pixelget(7, 0, 0)
        assert(r == 100 and g == 10 and b == 0 and a == 255)
        svl_img32_resize(7, 4, 4)
        svl_img32_fit(7, 6)
        local row = {}
        for x = 0, 3 do row[#row + 1] = svl_img32_pixelget(7, x, 0) end
        assert(table.concat(row, " ") == "100 100 200 200", table.concat(row, " "))
        svl_img32_fit(7, 7)                             -- onto itself: unchanged
        assert(svl_img32_pixelget(7, 3, 3) == 100)

        -- The ten-number filter and the 1-bit subtraction change nothing.
        svl_img32_filter(5, 1, 2, 3, 4, 5, 255, 255, 255, 255)
        assert(svl_img32_pixelget(5, 3, 3) == 50 and alpha(5, 3, 3) == 255)
    )");
}

// Runs the same script twice, without and with the file permission, then reads the two files back
// to check their pixels.
TEST(ScriptImages, SavingNeedsThePermissionAndReportsTheResult) {
    const std::string folder = platform::GetPrivateTempFolder();
    // EXPECTED is a Lua global that each run defines in a line put in front, so one text serves
    // both outcomes. The save into a folder that does not exist must give false either way.
    const std::string text = "svl_img32_resize(0, 3, 2)\nsvl_img32_pixelcopy(0, 0, 0, 255, 0, 0, 255)\n"
                             "result = svl_img32_save_bitmap(0, '" + folder + "/s.bmp')\n"
                             "assert(result == EXPECTED, tostring(result))\n"
                             "assert(svl_img32_save_png(0, '" + folder + "/s.png') == EXPECTED)\n"
                             "assert(svl_img32_save_png(0, '" + folder + "/no/such/folder/s.png') == false)\n";
    // A file left by an earlier run would make the check for its absence fail, so it is removed
    // first; that there may be none to remove does not matter.
    std::remove((folder + "/s.bmp").c_str());
    TScriptRunOptions options;
    TScriptRunResult r = RunScriptText("EXPECTED = false\n" + text, options);
    EXPECT_EQ(r.status, 0) << r.message;
    // The script saw false returned; this makes sure that no file was written all the same.
    EXPECT_FALSE(std::ifstream(folder + "/s.bmp").good());
    options.allowFiles = true;
    r = RunScriptText("EXPECTED = true\n" + text, options);
    EXPECT_EQ(r.status, 0) << r.message;
    std::ifstream bmp(folder + "/s.bmp", std::ios::binary);
    std::stringstream bytes;
    bytes << bmp.rdbuf();
    const std::string data = bytes.str();
    ASSERT_GE(data.size(), 54u + 16u);
    EXPECT_EQ(data.substr(0, 2), "BM");
    // Byte 28 of a BMP file is the low byte of its bits per pixel.
    EXPECT_EQ(uint8_t(data[28]), 24);
    // Bottom-up rows: the red pixel is the first of the second row stored (B, G, R); the
    // transparent pixels are white (within the unit the BMP writer's plain blend may take off).
    EXPECT_EQ(data.substr(54 + 12, 3), std::string("\x00\x00\xff", 3));
    // Three pixels of 3 bytes make 9, padded to 12 per row, so the image's top row starts at 54 +
    // 12. Its first pixel takes bytes 12 to 14 and the second, never painted, bytes 15 to 17.
    for (int i = 15; i < 18; ++i) EXPECT_GE(uint8_t(data[size_t(54 + i)]), 254) << i;
    // The PNG shows the same: red on white, where dropping the alpha would leave black.
    CImage32 png;
    ASSERT_TRUE(testtools::ReadPng(folder + "/s.png", png));
    ASSERT_EQ(png.width, 3);
    ASSERT_EQ(png.height, 2);
    // Pixels are 0xAARRGGBB, row by row from the top: index 0 is the painted pixel, opaque red,
    // and index 5 is the last pixel of the second row, 1 * 3 + 2.
    EXPECT_EQ(png.pixels[0], 0xFFFF0000u);
    EXPECT_EQ(png.pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(png.pixels[5], 0xFFFFFFFFu);
}

}  // namespace
}  // namespace tavu
