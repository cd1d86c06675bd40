/*
 * Counts the runs of each file step in one static table and fails the single run a test has armed
 * there.
 */
#include "platform/fs_fault.h"

#include <cerrno>
#include <cstddef>

namespace platform {

namespace {

struct TStepFault {
    int32_t runs = 0;
    int32_t failAt = -1;
    int error = 0;
};

TStepFault gFaults[size_t(EFileStep::kCount)];

}  // namespace

void FailFileStepForTesting(EFileStep step, int32_t nth, int error) {
    TStepFault& f = gFaults[size_t(step)];
    f.failAt = f.runs + nth;
    f.error = error;
}

void ClearFileFaultsForTesting() {
    for (TStepFault& f : gFaults) f = TStepFault();
}

int32_t FileStepRunsForTesting(EFileStep step) { return gFaults[size_t(step)].runs; }

bool FileStepFails(EFileStep step) {
    TStepFault& f = gFaults[size_t(step)];
    // Compares the count before this run: after 3 runs, nth = 0 arms 3 and the next call matches;
    // -1 matches none.
    if (f.runs++ != f.failAt) return false;
    f.failAt = -1;
    errno = f.error;
    return true;
}

}  // namespace platform
