// The rows of the table of speed and memory against the peers: which benchmark run measures each
// row, the counter that holds its ratio of ours to the peer (or, for a row with an aim of its own,
// our figure), and the aim.
#pragma once

#include <vector>

namespace tavu::bench {

struct TTableRow {
    const char* path;     // what is measured
    const char* peer;     // what it is measured against
    const char* run;      // the benchmark run's name, up to its fixed iteration count
    const char* counter;  // the counter holding ours / peer
    double aim;
    bool atLeast;                  // the aim is a floor (a rate), not a ceiling
    const char* peerWork = nullptr;  // what the peer does, where it is not the same work as ours
    // The counters of our figure and the peer's, shown beside the ratio where a row has them.
    const char* ours = nullptr;
    const char* theirs = nullptr;
};

// In the order they are printed.
const std::vector<TTableRow>& TableRows();

}  // namespace tavu::bench
