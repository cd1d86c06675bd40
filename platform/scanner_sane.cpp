// Scanners through SANE.
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fs_path.h"
#include "platform/scanner.h"
#include "support/textcode/sjis_utf8.h"

namespace platform {

namespace {

// Three pieces of state steer the calls: initialised_ pairs sane_init with sane_exit, handle_ is
// non-null while a device is open, and scanning_ is true from a successful start until Cancel or
// Close.
class SaneScannerDriver : public ScannerDriver {
public:
    ~SaneScannerDriver() override {
        Close();
        Exit();
    }

    bool Init() override {
        if (initialised_) return true;
        SANE_Int version = 0;
        initialised_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        return initialised_;
    }

    void Exit() override {
        // The device must be closed while the library is still up; after sane_exit no handle may
        // be used.
        Close();
        if (initialised_) sane_exit();
        initialised_ = false;
    }

    bool ListDevices(std::vector<ScanSource>& devices) override {
        devices.clear();
        if (!initialised_) return false;
        const SANE_Device** list = nullptr;
        // SANE_FALSE asks for devices beyond this machine as well. The list ends with a null
        // pointer and belongs to SANE, so the texts are copied out of it.
        if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || list == nullptr) return false;
        for (const SANE_Device** d = list; *d != nullptr; ++d) {
            const SANE_Device& dev = **d;
            // The name opens the device again, so it must survive the trip to Shift-JIS and back; a
            // device whose name cannot is not offered. The other texts are only shown.
            ScanSource source;
            if (!SystemNameToSjis(Text(dev.name), &source.name)) continue;
            source.vendor = tavu::Utf8ToSjis(Text(dev.vendor));
            source.model = tavu::Utf8ToSjis(Text(dev.model));
            source.type = tavu::Utf8ToSjis(Text(dev.type));
            devices.push_back(std::move(source));
        }
        return true;
    }

    bool Open(const std::string& name) override {
        Close();
        if (!initialised_) return false;
        std::string systemName;
        // Turns the Shift-JIS name from ListDevices back into the bytes SANE knows the device by.
        if (!SjisPathToSystem(name, &systemName)) return false;
        SANE_Handle h = nullptr;
        if (sane_open(systemName.c_str(), &h) != SANE_STATUS_GOOD || h == nullptr) return false;
        handle_ = h;
        return true;
    }

    bool Configure(const ScanSettings& settings) override {
        if (handle_ == nullptr) return false;
        // Lineart is a mode of its own on most devices; others scan grey at one bit per sample.
        const char* mode = settings.mode == ScanColorMode::Color  ? SANE_VALUE_SCAN_MODE_COLOR
                           : settings.mode == ScanColorMode::Gray ? SANE_VALUE_SCAN_MODE_GRAY
                                                                  : SANE_VALUE_SCAN_MODE_LINEART;
        int depth = 8;
        // Only lineart has a fallback: if the device refuses the mode, grey at depth 1 gives the
        // same one-bit samples. A refused colour or grey mode is left as the device has it.
        if (!SetString(SANE_NAME_SCAN_MODE, mode) && settings.mode == ScanColorMode::Lineart) {
            SetString(SANE_NAME_SCAN_MODE, SANE_VALUE_SCAN_MODE_GRAY);
            depth = 1;
        }
        // The mode is set first because changing one SANE option can activate or alter others;
        // SetNumber looks its option up afresh each time. Results are ignored, since a device
        // without one of these options can still scan.
        SetNumber(SANE_NAME_BIT_DEPTH, depth);
        SetNumber(SANE_NAME_SCAN_RESOLUTION, settings.resolution);
        SetNumber(SANE_NAME_PREVIEW, 0);
        return true;
    }

    bool Start() override {
        if (handle_ == nullptr) return false;
        // Devices may refuse to answer option queries while they scan: read the resolution first.
        resolution_ = ReadResolution();
        scanning_ = sane_start(handle_) == SANE_STATUS_GOOD;
        return scanning_;
    }

    bool GetParameters(ScanParameters& out) override {
        if (handle_ == nullptr) return false;
        SANE_Parameters p;
        // On failure out keeps its previous contents.
        if (sane_get_parameters(handle_, &p) != SANE_STATUS_GOOD) return false;
        switch (p.format) {
            case SANE_FRAME_GRAY:
                out.kind = ScanFrameKind::Gray;
                break;
            case SANE_FRAME_RGB:
                out.kind = ScanFrameKind::Rgb;
                break;
            case SANE_FRAME_RED:
                out.kind = ScanFrameKind::Red;
                break;
            case SANE_FRAME_GREEN:
                out.kind = ScanFrameKind::Green;
                break;
            case SANE_FRAME_BLUE:
                out.kind = ScanFrameKind::Blue;
                break;
            default:
                out.kind = ScanFrameKind::Other;
                break;
        }
        out.lastFrame = p.last_frame != SANE_FALSE;
        out.bytesPerLine = p.bytes_per_line;
        out.pixelsPerLine = p.pixels_per_line;
        out.lines = p.lines;
        out.depth = p.depth;
        return true;
    }

    // During a scan the value read just before the start is given, so the device is not queried
    // while busy.
    double Resolution() override { return scanning_ ? resolution_ : ReadResolution(); }

    // An end of frame and a failure are kept apart, and a cancelled scan counts as an error. A
    // good status with no bytes is returned as Data with got 0, which the transfer loop counts as
    // an empty read.
    ScanReadStatus Read(uint8_t* buffer, int32_t size, int32_t& got) override {
        got = 0;
        if (handle_ == nullptr) return ScanReadStatus::Error;
        SANE_Int n = 0;
        const SANE_Status s = sane_read(handle_, buffer, size, &n);
        if (s == SANE_STATUS_EOF) return ScanReadStatus::End;
        // A count outside 0 to size is refused, because the caller sizes its data by it.
        if (s != SANE_STATUS_GOOD || n < 0 || n > size) return ScanReadStatus::Error;
        got = n;
        return ScanReadStatus::Data;
    }

    void Cancel() override {
        if (handle_ != nullptr) sane_cancel(handle_);
        scanning_ = false;
    }

    void Close() override {
        if (handle_ != nullptr) {
            if (scanning_) sane_cancel(handle_);
            sane_close(handle_);
        }
        // A null handle makes a second Close harmless, which matters because Exit and the
        // destructor both call it.
        handle_ = nullptr;
        scanning_ = false;
    }

private:
    // Gives 0 when the option is missing, inactive, not settable or cannot be read.
    double ReadResolution() {
        const SANE_Option_Descriptor* d = nullptr;
        const SANE_Int i = Find(SANE_NAME_SCAN_RESOLUTION, d);
        if (i < 0 || d->size < SANE_Int(sizeof(SANE_Word))) return 0;
        // SANE writes d->size bytes, which may be more than one word, so the buffer covers them
        // all with a word to spare: size 4 gives two words. Only the first is used.
        std::vector<SANE_Word> value(size_t(d->size) / sizeof(SANE_Word) + 1);
        if (sane_control_option(handle_, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return 0;
        // Fixed-point words carry 16 fraction bits: 19660800 is 300.0.
        return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(value[0]) : double(value[0]);
    }

    // SANE's text pointers may be null, and building a std::string from null is undefined.
    static std::string Text(const char* s) { return s != nullptr ? std::string(s) : std::string(); }

    // Returns the option's number and sets found, or returns -1 with found null; callers must test
    // the number before using the descriptor. An option that is inactive or not settable counts as
    // absent.
    SANE_Int Find(const char* name, const SANE_Option_Descriptor*& found) {
        found = nullptr;
        if (handle_ == nullptr) return -1;
        // Option 0 holds the number of options, itself included, so the search runs from 1 to
        // count - 1.
        SANE_Int count = 0;
        const SANE_Option_Descriptor* first = sane_get_option_descriptor(handle_, 0);
        if (first == nullptr ||
            sane_control_option(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
            return -1;
        for (SANE_Int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
            if (d != nullptr && d->name != nullptr && std::strcmp(d->name, name) == 0 &&
                SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap)) {
                found = d;
                return i;
            }
        }
        return -1;
    }

    bool SetString(const char* name, const char* value) {
        const SANE_Option_Descriptor* d = nullptr;
        const SANE_Int i = Find(name, d);
        if (i < 0 || d->type != SANE_TYPE_STRING) return false;
        // Where the device lists its values, one that is not in the list is refused without asking
        // the device. The comparison is exact, case included.
        if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
            bool listed = false;
            for (const SANE_String_Const* s = d->constraint.string_list; s != nullptr && *s != nullptr; ++s)
                if (std::strcmp(*s, value) == 0) listed = true;
            if (!listed) return false;
        }
        // SANE may access all d->size bytes of a string option, even for a short value. With size
        // 32 and "Gray" the buffer has 32 + 4 + 1 = 37 bytes, zero-filled after the text.
        std::vector<char> buffer(size_t(d->size > 0 ? d->size : 1) + std::strlen(value) + 1, 0);
        std::strcpy(buffer.data(), value);
        return sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, buffer.data(), nullptr) ==
               SANE_STATUS_GOOD;
    }

    // Sets an integer, fixed-point or boolean option to the allowed value nearest to the wish.
    bool SetNumber(const char* name, double wish) {
        const SANE_Option_Descriptor* d = nullptr;
        const SANE_Int i = Find(name, d);
        if (i < 0 || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED && d->type != SANE_TYPE_BOOL))
            return false;
        const bool fixed = d->type == SANE_TYPE_FIXED;
        // A wish of 300 becomes 300 for an integer option and 300 * 65536 = 19660800 for a
        // fixed-point one.
        auto toWord = [fixed](double v) { return fixed ? SANE_FIX(v) : SANE_Word(std::lround(v)); };
        auto fromWord = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
        SANE_Word word = toWord(wish);
        if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range != nullptr) {
            // The limits are in the option's own unit, so the converted word is clamped, not the
            // wish: 600 against a maximum of 300 gives 300.
            const SANE_Range* r = d->constraint.range;
            if (word < r->min) word = r->min;
            if (word > r->max) word = r->max;
            if (r->quant > 0) word = r->min + (word - r->min) / r->quant * r->quant;
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list != nullptr) {
            const SANE_Word* list = d->constraint.word_list;
            // The first word is the number of values; the values follow from index 1.
            if (list[0] <= 0) return false;
            SANE_Word best = list[1];
            // Distances are taken in real units for both types. Only a strictly smaller one
            // replaces the best, so a tie keeps the earlier entry: a wish of 250 with 200 and 300
            // listed in that order gives 200.
            for (SANE_Int k = 1; k <= list[0]; ++k)
                if (std::fabs(fromWord(list[k]) - wish) < std::fabs(fromWord(best) - wish)) best = list[k];
            word = best;
        }
        // Every word is filled with the value, so an option that holds several gets the same one
        // in each.
        std::vector<SANE_Word> value(size_t(d->size > 0 ? d->size : 4) / sizeof(SANE_Word) + 1, word);
        return sane_control_option(handle_, i, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
               SANE_STATUS_GOOD;
    }

    bool initialised_ = false;
    bool scanning_ = false;
    double resolution_ = 0;
    // Owned by this object: Open sets it, and Close releases it and sets it back to null.
    SANE_Handle handle_ = nullptr;
};

}  // namespace

std::unique_ptr<ScannerDriver> CreateSaneScannerDriver() {
    return std::make_unique<SaneScannerDriver>();
}

}  // namespace platform
