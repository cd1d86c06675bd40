#include "scene3d/objects3d_list.h"

namespace tavu {

void CObjects3DList::Clear() {
    objects.Clear();
    ClearCounters();
}

void CObjects3DList::ClearCounters() {
    cameraCount = boxCount = planeCount = roofCount = stairwayCount = spareCount0 = spareCount1 = 0;
}

CObject3D* CObjects3DList::AddObject(int32_t* index) {
    CObject3D* object = objects.AddNew(index);
    objects.DeselectAll();
    objects.NormalizeSelection();
    return object;
}

void CObjects3DList::Assign(const CObjects3DList* source) {
    if (source == this) return;
    Clear();
    if (!source) return;
    cameraCount = source->cameraCount;
    boxCount = source->boxCount;
    planeCount = source->planeCount;
    roofCount = source->roofCount;
    stairwayCount = source->stairwayCount;
    spareCount0 = source->spareCount0;
    spareCount1 = source->spareCount1;
    for (int32_t i = 0; i < source->Count(); ++i) {
        CObject3D* copy = AddObject(nullptr);
        if (!copy) break;
        copy->Assign(source->objects.Get(i));
    }
    objects.SetCurrent(source->objects.GetCurrentIndex());
}

}  // namespace tavu
