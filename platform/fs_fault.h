// The steps of saving a file, which tests can make fail as a full disk, a dead device or a refused
// rename would, whoever runs them (the superuser writes past permission bits, so those cannot
// stand in). The save code asks FileStepFails before each step; outside tests nothing is armed and
// every step runs.
#pragma once

#include <cstdint>

namespace platform {

enum class EFileStep : uint8_t {
    kCreate,  // making the temporary file
    kWrite,   // writing out what the stream holds
    kSync,    // forcing it to the disk
    kRename,  // putting a file in its place
    kRemove,  // removing a file
    kWriteOut,  // handing a written stretch of a file being saved to the disk
    kCount,
};

// Arms the step: its run number nth (0: the next one) fails with the error (an errno value), once.
// Each step holds one arming; arming again replaces it.
void FailFileStepForTesting(EFileStep step, int32_t nth, int error);
void ClearFileFaultsForTesting();
// How many times the step has run since the faults were last cleared.
int32_t FileStepRunsForTesting(EFileStep step);

// Counts a run of the step; true, with errno set, when this run is to fail.
bool FileStepFails(EFileStep step);

}  // namespace platform
