/*
 * Turns an EPsdError into the sentence shown to the user. A table pairs error values with a
 * Japanese and an English text in UTF-8; PsdErrorText finds the row, picks the language and
 * converts the text to Shift-JIS. PsdRefusalText stands in front of it: for two errors it prefers
 * the more exact reason a reader has noted, and falls back to the table when none was noted.
 */
#include "formats/images/psd_messages.h"

#include "formats/images/picture_failure.h"
#include "image/runtime_info.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

// Rows are found by their error value, not by their position, so their order is free. The texts
// are literals, so a row owns nothing.
struct TPsdErrorText {
    EPsdError error;
    const char8_t* japanese;
    const char8_t* english;
};

// clang-format off
const TPsdErrorText kPsdErrorTexts[] = {
    {EPsdError::kCannotOpen, u8"ファイルを開けません。", u8"The file cannot be opened."},
    {EPsdError::kNotPsd, u8"PSDファイルではありません。", u8"This is not a PSD file."},
    {EPsdError::kVersion, u8"大きなドキュメント形式 (PSB) には対応していません。",
     u8"Large document format (PSB) files are not supported."},
    {EPsdError::kColourMode, u8"このカラーモード (CMYK、Lab、マルチチャンネルなど) には対応していません。",
     u8"This colour mode (CMYK, Lab, multichannel ...) is not supported."},
    {EPsdError::kDepth, u8"1チャンネル 8bit (2階調は 1bit) の画像にだけ対応しています。",
     u8"Only 8 bits per channel (1 bit in bitmap mode) are supported."},
    {EPsdError::kSize, u8"画像の幅と高さは 1 から 30000 pixel でなければなりません。",
     u8"The image width and height must be 1 to 30000 pixels."},
    {EPsdError::kTooLargeForUse, u8"画像がこの用途には大きすぎます。", u8"The picture is too large for this use."},
    {EPsdError::kCompression, u8"ZIP 圧縮の画像データには対応していません。",
     u8"ZIP-compressed image data is not supported."},
    {EPsdError::kDamaged, u8"ファイルが壊れているか、途中で切れています。", u8"The file is damaged or cut short."},
    {EPsdError::kTooManyLayers, u8"レイヤーが 256 枚を超えています。", u8"The file has more than 256 layers."},
    {EPsdError::kTooMuchMemory, u8"ファイルを開くのに必要なメモリが、使える量を超えています。",
     u8"Opening the file needs more memory than it may take."},
    {EPsdError::kNoMemory, u8"メモリが足りません。", u8"Not enough memory."},
    {EPsdError::kTooLarge, u8"PSD形式で保存できるのは幅と高さが 30000 pixel までの画像です。",
     u8"PSD files hold images of at most 30000 pixels in width and height."},
    {EPsdError::kLayersTooLarge,
     u8"PSD形式のファイルに入るレイヤーは 4 GB までです。レイヤーを統合して保存するか、SVK形式で保存してください。",
     u8"The layers of a PSD file may take at most 4 GB. Save with the layers combined, or as an SVK file."},
    {EPsdError::kCannotCreate, u8"ファイルを作成できません。", u8"The file cannot be created."},
    {EPsdError::kWriteFailed, u8"ファイルの書き込みに失敗しました。元のファイルはそのまま残っています。",
     u8"Writing the file failed. The former file is left as it was."},
};
// clang-format on

}  // namespace

std::string PsdRefusalText(EPsdError error) {
    // The noted reason is taken for these two errors only. For another error it is left alone, so
    // a reason that belongs to a different refusal is not shown in its place.
    if (error == EPsdError::kTooMuchMemory || error == EPsdError::kTooLargeForUse) {
        std::string why = TakePictureFailure();
        if (!why.empty()) return why;
    }
    return PsdErrorText(error);
}

std::string PsdErrorText(EPsdError error) {
    for (const TPsdErrorText& row : kPsdErrorTexts) {
        if (row.error != error) continue;
        // Language 1 selects English; every other value gives Japanese.
        const char8_t* text = GetRuntimeInfo().language == 1 ? row.english : row.japanese;
        return Utf8ToSjis(reinterpret_cast<const char*>(text));
    }
    // An error without a row, kNone among them, ends here with an empty text.
    return std::string();
}

}  // namespace tavu
