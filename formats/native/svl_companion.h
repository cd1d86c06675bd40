// The binary part (companion) of a two-file document, and how a save replaces the pair as one.
//
// A save writes the new companion under a name of its own beside the old one (hidden:
// ".<name>.svlbin.<id>"), then the new XML part, which records the id. Replacing the XML part is
// the one step that switches the document from the old pair to the new one; until then the old
// pair is untouched. Only then is the new companion renamed over the old one. When a save stops
// between those two renames, the XML part names a companion that still has its own name, and
// readers take it from there; the next save of the document puts it in its place and removes the
// companions that killed saves left behind.
#pragma once

#include <string>

namespace tavu {

// The usual binary part beside an XML part: its extension replaced by ".svlbin" (appended when it
// has none).
std::string SvlBinaryPath(const std::string& xmlPath);

// A fresh companion id: 16 hexadecimal digits.
std::string NewSvlCompanionId();
// Where a save writes the companion of that id.
std::string PendingSvlCompanionPath(const std::string& xmlPath, const std::string& id);
// The companion an XML part that records id reads from: its own name while it exists there, else
// the usual one. An id that is not one of ours (empty, or not 16 hexadecimal digits) gives the
// usual one.
std::string SvlCompanionPathFor(const std::string& xmlPath, const std::string& id);
// The same for the XML part on the disk, whose id is read from its root element.
std::string SvlCompanionPath(const std::string& xmlPath);
// The id recorded by the XML part on the disk; empty when there is none.
std::string ReadSvlCompanionId(const std::string& xmlPath);

// Before a save of the document: the companion that the XML part on the disk names under its own
// name is put in the usual place, and every other companion of the document left under its own
// name is removed.
void TidySvlCompanions(const std::string& xmlPath);

}  // namespace tavu
