#include "support/refused_settings.h"

#include "platform/fs_file.h"

namespace tavu {

namespace {

std::vector<TRefusedSettingsFile>& Noted() {
    static std::vector<TRefusedSettingsFile> files;
    return files;
}

}  // namespace

void SetRefusedSettingsFileAside(const std::string& path, const TXmlRefusal& refusal) {
    TRefusedSettingsFile file;
    file.path = path;
    file.refusal = refusal;
    const std::string aside = path + ".refused";
    if (platform::RenamePath(path, aside)) file.keptAs = aside;
    Noted().push_back(file);
}

std::vector<TRefusedSettingsFile> TakeRefusedSettingsFiles() {
    std::vector<TRefusedSettingsFile> files;
    files.swap(Noted());
    return files;
}

}  // namespace tavu
