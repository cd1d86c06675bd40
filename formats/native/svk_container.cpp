#include "formats/native/svk_container.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "formats/images/picture_failure.h"
#include "formats/native/little_endian32.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/pack_chunk.h"
#include "formats/native/svl_document.h"
#include "formats/native/svl_parts.h"
#include "image/file_read.h"
#include "platform/fs_file.h"
#include "platform/fs_save_file.h"
#include "support/file_services.h"
#include "support/number_text.h"
#include "support/xml_load_file.h"

namespace tavu {

namespace {

constexpr char kMagic[8] = {'s', 'v', 'l', 'p', 'a', 'c', 'k', 0};

bool WritePlainFile(const std::string& path, const uint8_t* data, int64_t size) {
    std::FILE* file = platform::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size_t(size), file) == size_t(size);
    return std::fclose(file) == 0 && ok;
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
    // The two parts go straight into the container behind its header, the XML part first as the
    // layout wants it, then the chunks; their sizes are filled into the header at the end. Nothing
    // passes through temporary files, and no part is held whole.
    platform::SaveFile file;
    if (!file.Open(path)) return false;
    std::FILE* out = file.Stream();
    uint8_t header[kSvkHeaderSize] = {};
    std::memcpy(header, kMagic, 8);
    if (std::fwrite(header, 1, sizeof header, out) != sizeof header) return false;
    const TSvlSaveStamp stamp = StampSvlSave(document, std::string());
    if (!PrintSvlXml(*document, stamp, out)) return false;
    const int64_t binStart = int64_t(std::ftell(out));
    CPackerEncode chunks;
    chunks.AppendTo(&file);
    WriteSvlChunks(document, &chunks, progress);
    if (!chunks.Close()) return false;
    const int64_t end = int64_t(std::ftell(out));
    const int64_t xmlSize = binStart - kSvkHeaderSize, binSize = end - binStart;
    if (binStart < kSvkHeaderSize || end < binStart) return false;
    if (xmlSize > int64_t(UINT32_MAX) || binSize > int64_t(UINT32_MAX)) {
        // The header cannot tell the parts' sizes: such a file could not be read.
        platform::NoteSaveError(EFBIG);
        return false;
    }
    PutU32(header + 12, uint32_t(xmlSize));
    PutU32(header + 16, uint32_t(binSize));
    if (std::fseek(out, 0, SEEK_SET) != 0 || std::fwrite(header, 1, sizeof header, out) != sizeof header)
        return false;
    return file.Commit();
}

bool ParseSvkContainer(const uint8_t* data, int64_t size, int64_t* xmlOffset, int64_t* xmlSize,
                       int64_t* binOffset, int64_t* binSize) {
    if (!data || size < kSvkHeaderSize || std::memcmp(data, kMagic, 8) != 0) {
        SetPictureFailure("SVK: the file is not a Sorvel document");
        return false;
    }
    if (ReadU32(data + 8) != 0) {
        SetPictureFailure("SVK: the file's header is damaged");
        return false;
    }
    const int64_t x = ReadU32(data + 12), b = ReadU32(data + 16);
    if (x > size - kSvkHeaderSize || b > size - kSvkHeaderSize - x) {
        SetPictureFailure("SVK: the file is cut short");
        return false;
    }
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

bool CannotRead() {
    SetPictureFailureFromErrno("Cannot read the file");
    return false;
}

// The XML part of a container read into a block of its own and parsed where it lies, then its
// binary part indexed in the file, its chunks read as they are asked for. An XML part refused for
// its shape or the memory its tree needs costs no more than its own bytes, and the binary part is
// not read at all.
bool ReadContainer(const std::string& path, TiXmlDocument* xml, CPackerDecode* chunks) {
    // Only a plain file with contents is opened: opening a pipe or a device could wait forever.
    platform::PathInfo info;
    errno = 0;
    if (!platform::StatPath(path, &info) || info.size == 0) return CannotRead();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::OpenFile(path, "rb"), &std::fclose);
    uint8_t header[kSvkHeaderSize] = {};
    const int64_t size = int64_t(info.size);
    if (!file ||
        std::fread(header, 1, sizeof header, file.get()) != std::min<size_t>(sizeof header, size_t(size)))
        return CannotRead();
    int64_t xo, xs, bo, bs;
    if (!ParseSvkContainer(header, size, &xo, &xs, &bo, &bs)) return false;
    std::unique_ptr<char[]> text(new char[size_t(xs) + kXmlTextPadding]);
    if (xs > 0 && std::fread(text.get(), size_t(xs), 1, file.get()) != 1) return CannotRead();
    if (!ParseNativeXmlBlock(xml, text.get(), size_t(xs))) return false;
    text.reset();
    // An empty binary part holds no chunk; the reader then finds none.
    if (bs == 0) return true;
    // The binary part is read from the file as its chunks are asked for.
    return chunks->LoadPart(path, bo, bs) || CannotRead();
}

}  // namespace

// The parts are read straight from the container: the temporary files of SplitSvk are not needed
// for reading.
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
