// Why a save failed, in words: the failing step's errno (platform::LastSaveError) as a line for the
// message that reports the failure, in the interface language.
#pragma once

#include <string>

namespace tavu {

// Shift-JIS; empty for 0. Errors without a text of their own give the system's description.
std::string SaveFailureReason(int error);
// The same for a step that failed in the folder (Shift-JIS, without its closing separator; empty
// when unknown, platform::LastSaveErrorFolder): a reason that belongs to a whole disk (no space, a
// quota, a read-only mount, a failing device) is followed by a line with the folder, and one met in
// the program's temporary folder says so.
std::string SaveFailureReason(int error, const std::string& folder);

}  // namespace tavu
