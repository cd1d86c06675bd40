// Commands of the live table that share a key: the same non-zero key with the same Shift flag.
#pragma once

#include <string>
#include <vector>

namespace tavu {

// Appends one line per colliding pair, ordered by the lower id and then the higher: the name of the
// key (KeyIndexName of the higher id), " / ", the label of the higher id, ", ", the label of the lower
// id. Labels are Japanese when the interface language is 0, English otherwise. Always true.
bool ListShortcutConflicts(std::vector<std::string>& lines);

}  // namespace tavu
