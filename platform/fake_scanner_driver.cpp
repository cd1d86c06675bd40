/*
 * Plays back prepared frames as a scan. Open goes back to before the first frame, Start steps to
 * the next one, and Read hands out its bytes in pieces. GetParameters and Read both fail until a
 * Start has succeeded.
 */
#include <algorithm>
#include <cstring>

#include "platform/scanner.h"

namespace platform {

bool FakeScannerDriver::Open(const std::string& name) {
    if (!openOk) return false;
    opened = name;
    current_ = -1;
    return true;
}

bool FakeScannerDriver::Start() {
    ++starts;
    if (!startOk || current_ + 1 >= int(frames.size())) return false;
    ++current_;
    offset_ = 0;
    return true;
}

bool FakeScannerDriver::GetParameters(ScanParameters& parameters) {
    if (current_ < 0) return false;
    parameters = frames[size_t(current_)].parameters;
    return true;
}

ScanReadStatus FakeScannerDriver::Read(uint8_t* buffer, int32_t size, int32_t& got) {
    got = 0;
    if (current_ < 0) return ScanReadStatus::Error;
    const std::vector<uint8_t>& bytes = frames[size_t(current_)].bytes;
    // Past the frame's end, overrun decides: 0 ends it, 1 keeps sending up to 7 zero bytes a call,
    // other values report data with none delivered.
    if (offset_ >= bytes.size()) {
        if (overrun == 0) return ScanReadStatus::End;
        got = overrun == 1 ? std::min(size, 7) : 0;
        std::memset(buffer, 0, size_t(got));
        return ScanReadStatus::Data;
    }
    // Small pieces, as real devices deliver them.
    size_t n = std::min<size_t>({size_t(size), bytes.size() - offset_, 7});
    // Start does not reset delivered_, so the limit spans frames. With a limit of 10 and a 20-byte
    // frame, reads give 7 bytes, then 3, then Error.
    if (readFailsAfter >= 0) {
        if (delivered_ >= readFailsAfter) return ScanReadStatus::Error;
        n = std::min<size_t>(n, size_t(readFailsAfter - delivered_));
    }
    std::memcpy(buffer, bytes.data() + offset_, n);
    offset_ += n;
    delivered_ += int64_t(n);
    got = int32_t(n);
    return ScanReadStatus::Data;
}

}  // namespace platform
