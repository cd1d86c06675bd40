#include "document/manga_select.h"

#include "image/size_fit.h"
#include "support/time_ms.h"

namespace tavu {

CMangaSelect::CMangaSelect() {
    mipmap.SetLevel0(&mask);
    mipmap.ResizeLevels();
}

CMangaSelect::~CMangaSelect() = default;

void CMangaSelect::Clear() {
    mask.DeleteTiles();
    mipmap.ClearLevels();
    state = 0;
}

void CMangaSelect::ResizePreview() {
    NRECT fit;
    FitSizeKeepAspect(50, 50, int32_t(mask.width), int32_t(mask.height), &fit);
    preview.Resize(fit.width, fit.height);
}

void CMangaSelect::ClearPreview() {
    preview.Fill(0);
}

void CMangaSelect::RebuildLevels() {
    mipmap.RebuildLevels();
}

// The reduced levels are rebuilt whole: the rectangle only says where the mask changed.
void CMangaSelect::UpdateRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    (void)x;
    (void)y;
    (void)w;
    (void)h;
    mipmap.RebuildLevels();
}

void CMangaSelect::RebuildWithin(int32_t x, int32_t y, int32_t w, int32_t h) {
    (void)x;
    (void)y;
    (void)w;
    (void)h;
    mipmap.ClearLevels();
    mipmap.RebuildLevels();
    preview.Fill(0);
}

void CMangaSelect::ClearLevels() {
    mipmap.ClearLevels();
    preview.Fill(0);
}

void CMangaSelect::FillLevels() {
    for (int i = 1; i <= 7; ++i) mipmap.levels[i]->Fill(255);
    preview.Fill(255);
}

void CMangaSelect::MarkChanged() {
    changed = 1;
    changeTime = GetTimeMs();
}

int64_t CMangaSelect::GetMemoryUsage() const {
    int64_t tiles = mask.CountTiles();
    for (int i = 1; i <= 7; ++i) tiles += mipmap.levels[i]->CountTiles();
    return tiles * 16384;
}

}  // namespace tavu
