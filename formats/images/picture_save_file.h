// The temporary file of a picture save, opened and put in the target's place with the reason of a
// failure left for the save's message (formats/images/picture_failure.h). The target keeps its old
// contents unless the whole file was written.
#pragma once

#include <string>

namespace platform {
class SaveFile;
}

namespace tavu {

class CFileSeek;

bool BeginPictureFile(CFileSeek& file, const std::string& path);
bool EndPictureFile(CFileSeek& file);
bool BeginPictureFile(platform::SaveFile& file, const std::string& path);
bool EndPictureFile(platform::SaveFile& file);

}  // namespace tavu
