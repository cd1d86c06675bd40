/*
 * Keeps a scene's objects together with one current object, the selection and at most one default
 * camera. The array does the storing, and these methods add the rules around it: after an
 * insertion the selection is cleared and then normalized, which leaves the new object alone
 * selected. Adding changes which object is current, so methods that need the old one read it first
 * or set it again at the end. Searches run in list order, return the first match and give -1 when
 * there is none.
 */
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
    // The order matters: clearing first drops the old selection, and normalizing then selects the
    // current object.
    objects.DeselectAll();
    objects.NormalizeSelection();
    return object;
}

CObject3D* CObjects3DList::DuplicateCurrent(int32_t* index) {
    // Index and source are read before AddNew, which makes the new object current. With object 1
    // of 3 current, the copy is added at 3 and moved to 2.
    const int32_t a = objects.GetCurrentIndex();
    const CObject3D* source = objects.GetCurrent();
    int32_t added = -1;
    CObject3D* copy = objects.AddNew(&added);
    if (copy) objects.MoveItem(a + 1, added);
    objects.DeselectAll();
    objects.NormalizeSelection();
    if (copy && source) {
        copy->Assign(source);
        if (index) *index = a + 1;
    }
    return copy;
}

void CObjects3DList::DeleteCurrent() {
    const int32_t a = objects.GetCurrentIndex();
    // The default camera has to be looked up before the deletion, because its flag goes with the
    // object.
    const int32_t wasDefault = FindDefaultCamera();
    objects.Delete(a);
    // Without the test for -1, having no current object and no default camera would count as a
    // match and promote a camera.
    if (a != -1 && a == wasDefault) {
        for (int32_t i = 0; i < Count(); ++i) {
            if (objects.Get(i)->type == CObject3D::kCamera) {
                SetDefaultCamera(i);
                break;
            }
        }
    }
}

int32_t CObjects3DList::CountOfType(int8_t type) const {
    int32_t n = 0;
    for (int32_t i = 0; i < Count(); ++i) n += objects.Get(i)->type == type;
    return n;
}

void CObjects3DList::LeaveCamera() {
    const CObject3D* current = objects.GetCurrent();
    if (current && current->type == CObject3D::kCamera) objects.SetCurrent(0);
}

void CObjects3DList::SetDefaultCamera(int32_t index) {
    for (int32_t i = 0; i < Count(); ++i) {
        CObject3D* o = objects.Get(i);
        // Each camera is written, so the old default loses its flag in the same pass. An index
        // that is not a camera's leaves the list without a default.
        if (o->type == CObject3D::kCamera) o->camera.defaultCamera = i == index;
    }
}

int32_t CObjects3DList::FindDefaultCamera() const {
    for (int32_t i = 0; i < Count(); ++i) {
        const CObject3D* o = objects.Get(i);
        if (o->type == CObject3D::kCamera && o->camera.defaultCamera) return i;
    }
    return -1;
}

int32_t CObjects3DList::FindStage() const {
    for (int32_t i = 0; i < Count(); ++i)
        if (objects.Get(i)->IsStage()) return i;
    return -1;
}

void CObjects3DList::Assign(const CObjects3DList* source) {
    // This must come before Clear, which would otherwise delete the objects about to be copied.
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
    // Every AddObject above made its own object current, so the source's choice can be restored
    // only after the loop.
    objects.SetCurrent(source->objects.GetCurrentIndex());
}

}  // namespace tavu
