// Brush scripts in tests: script files written into a temporary folder, and a renderer that loads
// one of them with a target of the chosen depth and calls its functions.
#pragma once

#include <lua.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "brush/brush_script.h"
#include "brush/manga_brush.h"
#include "support/lua_sandbox.h"

namespace tavu::testing_util {

// A folder of its own under the system's temporary folder, removed with the object.
class CScriptFolder {
public:
    CScriptFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sorvel_bs_XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern + "/" : std::string();
    }
    ~CScriptFolder() {
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    const std::string& Path() const { return folder_; }
    // Writes the bytes to name in the folder and answers the full path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ + name, std::ios::binary) << bytes;
        return folder_ + name;
    }

private:
    std::string folder_;
};

class CScriptRunner {
public:
    CImageTile32 layer32;
    CImageTile8 layer8;
    CImageTile1 layer1;
    CMangaBrush brush;
    CBrushInfo info;
    CBrushStroke stroke;
    CScriptFolder folder;

    // A target of the depth (0: none), 256 x 256.
    explicit CScriptRunner(int32_t depth = 32) {
        info.SetTypeProgram();
        stroke.SetBrushInfo(&info);
        if (depth == 32) {
            layer32.Resize(256, 256);
            brush.SetTarget32(&layer32, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        } else if (depth == 8) {
            layer8.Resize(256, 256);
            brush.SetTarget8(&layer8, nullptr, nullptr, nullptr, nullptr, nullptr);
        } else if (depth == 1) {
            layer1.Resize(256, 256);
            brush.SetTarget1(&layer1, nullptr, nullptr, nullptr, nullptr);
        }
    }

    // Loads a script whose text is code; true when it loaded and its top level ran.
    bool Load(const std::string& code) {
        info.programFile = folder.Write("test.bs", code);
        brush.BeginScript(stroke);
        return brush.scriptReady != 0;
    }
    // Runs code as the body of "main" at (x, y) with full pressure.
    bool Run(const std::string& body, double x = 0, double y = 0) {
        if (!Load("function main(x, y, p)\n" + body + "\nreturn 0\nend\n")) return false;
        brush.dabRect.Clear();
        return brush.CallScriptMain(x, y, 1.0);
    }
    // A global of the script as a number (0 when it is none).
    double Global(const char* name) {
        lua_State* L = brush.script->State();
        lua_getglobal(L, name);
        const double v = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return v;
    }
};

}  // namespace tavu::testing_util
