// Settings files refused at start for their shape (support/xml_shape.h). Such a file is read as
// missing, so the program starts with the defaults of whatever it held; it is renamed aside to
// "<name>.refused", so that neither this run's close, which writes the settings anew, nor the next
// start meets it again; and it is noted for the one message that tells the user once the windows
// are made. Everything runs on the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "support/xml_shape.h"

namespace tavu {

struct TRefusedSettingsFile {
    std::string path;
    // Where the file now lies; empty when it could not be renamed and still lies at path.
    std::string keptAs;
    TXmlRefusal refusal;
};

// Renames the refused file at path aside (replacing an older file of that name) and notes it.
void SetRefusedSettingsFileAside(const std::string& path, const TXmlRefusal& refusal);

// The files noted since the last call, in the order they were met, which are forgotten.
std::vector<TRefusedSettingsFile> TakeRefusedSettingsFiles();

}  // namespace tavu
