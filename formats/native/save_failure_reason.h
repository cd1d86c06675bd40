// Why a save failed, in words: the failing step's errno (platform::LastSaveError) as a line for the
// message that reports the failure, in the interface language.
#pragma once

#include <string>

namespace tavu {

// Shift-JIS; empty for 0. Errors without a text of their own give the system's description.
std::string SaveFailureReason(int error);

}  // namespace tavu
