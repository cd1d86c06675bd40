#include "formats/native/svk_container.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/svl_document.h"
#include "image/file_read.h"
#include "platform/fs_file.h"
#include "platform/fs_save_file.h"
#include "support/file_services.h"
#include "support/number_text.h"

namespace tavu {

namespace {

constexpr char kMagic[8] = {'s', 'v', 'l', 'p', 'a', 'c', 'k', 0};

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

bool WritePlainFile(const std::string& path, const uint8_t* data, int64_t size) {
    std::FILE* file = platform::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size_t(size), file) == size_t(size);
    return std::fclose(file) == 0 && ok;
}

// The part files of a container operation, with a companion the save left under its own name.
void RemoveParts(const std::string& xmlName, const std::string& binName) {
    const std::string pending = SvlCompanionPath(xmlName);
    platform::RemoveFile(xmlName);
    platform::RemoveFile(binName);
    if (pending != binName) platform::RemoveFile(pending);
}

}  // namespace

void MakeTemporaryPartNames(std::string* xmlName, std::string* binName) {
    static uint32_t counter = 0;
    const std::string base = GetTempFolder() + "_Sorvel_svl_tmp_" + IntToString(int32_t(getpid())) + "_" +
                             IntToString(int32_t(++counter));
    *xmlName = base + ".svl";
    *binName = base + ".svlbin";
}

bool SaveSvk(CMangaEngine* document, const std::string& path, TProgressCallback progress) {
    std::string xmlName, binName;
    MakeTemporaryPartNames(&xmlName, &binName);
    if (GetTempFolder().empty() || !SaveSvl(document, xmlName, progress)) {
        RemoveParts(xmlName, binName);
        return false;
    }
    CFileRead xml, bin;
    const bool read = xml.Load(xmlName);
    // An empty binary part cannot occur (the thumbnail chunk is always there) but is valid.
    const std::string companion = SvlCompanionPath(xmlName);
    const bool binRead = bin.Load(companion) || GetFileSizeByName(companion) == 0;
    RemoveParts(xmlName, binName);
    if (!read || !binRead || xml.GetSize() > UINT32_MAX || bin.GetSize() > UINT32_MAX) return false;
    uint8_t header[kSvkHeaderSize] = {};
    std::memcpy(header, kMagic, 8);
    PutU32(header + 12, uint32_t(xml.GetSize()));
    PutU32(header + 16, uint32_t(bin.GetSize()));
    platform::SaveFile file;
    if (!file.Open(path)) return false;
    std::FILE* out = file.Stream();
    const bool ok = std::fwrite(header, 1, sizeof header, out) == sizeof header &&
                    std::fwrite(xml.GetData(), 1, size_t(xml.GetSize()), out) == size_t(xml.GetSize()) &&
                    (bin.GetSize() == 0 ||
                     std::fwrite(bin.GetData(), 1, size_t(bin.GetSize()), out) == size_t(bin.GetSize()));
    if (!ok) return false;
    return file.Commit();
}

bool ParseSvkContainer(const uint8_t* data, int64_t size, int64_t* xmlOffset, int64_t* xmlSize,
                       int64_t* binOffset, int64_t* binSize) {
    if (!data || size < kSvkHeaderSize) return false;
    if (std::memcmp(data, kMagic, 8) != 0) return false;
    if (ReadU32(data + 8) != 0) return false;
    const int64_t x = ReadU32(data + 12), b = ReadU32(data + 16);
    if (x > size - kSvkHeaderSize || b > size - kSvkHeaderSize - x) return false;
    *xmlOffset = kSvkHeaderSize;
    *xmlSize = x;
    *binOffset = kSvkHeaderSize + x;
    *binSize = b;
    return true;
}

bool SplitSvk(const std::string& path, std::string* xmlName, std::string* binName) {
    MakeTemporaryPartNames(xmlName, binName);
    if (GetTempFolder().empty()) return false;
    CFileRead file;
    if (!file.Load(path)) return false;
    int64_t xo, xs, bo, bs;
    if (!ParseSvkContainer(file.GetData(), file.GetSize(), &xo, &xs, &bo, &bs)) return false;
    const bool xmlOk = WritePlainFile(*xmlName, file.GetData() + xo, xs);
    const bool binOk = WritePlainFile(*binName, file.GetData() + bo, bs);
    return xmlOk && binOk;
}

namespace {

// The two parts of a container read into memory: the XML part parsed, the binary part loaded.
bool ReadContainer(const std::string& path, TiXmlDocument* xml, CPackerDecode* chunks) {
    CFileRead file;
    if (!file.Load(path)) return false;
    int64_t xo, xs, bo, bs;
    if (!ParseSvkContainer(file.GetData(), file.GetSize(), &xo, &xs, &bo, &bs)) return false;
    if (!ParseNativeXmlText(xml, file.GetData() + xo, size_t(xs))) return false;
    // An empty binary part holds no chunk; the reader then finds none.
    if (bs > 0 && !chunks->LoadFromMemory(file.GetData() + bo, bs)) return false;
    return true;
}

}  // namespace

// The parts are read straight from the container in memory: the temporary files of SplitSvk are not
// needed for reading.
bool LoadSvk(CMangaEngine* document, const std::string& path, const CFontList* fonts, TProgressCallback progress) {
    TiXmlDocument xml;
    CPackerDecode chunks;
    if (!ReadContainer(path, &xml, &chunks)) return false;
    return ReadSvlDocument(document, xml, &chunks, fonts, progress);
}

bool LoadSvkThumbnail(CImage32* image, const std::string& path, int32_t* width, int32_t* height) {
    TiXmlDocument xml;
    CPackerDecode chunks;
    if (!ReadContainer(path, &xml, &chunks)) return false;
    return ReadSvlThumbnail(xml, &chunks, image, width, height);
}

}  // namespace tavu
