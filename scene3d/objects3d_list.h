// The objects of one 3D scene in drawing order, with a current object, a selection flag per
// object and the creation counters by which the editor names new objects. A 3D vector object
// owns one list and attaches it to its scene; the 3D editor keeps its own and copies scenes in
// and out.
#pragma once

#include <cstdint>

#include "image/class_array.h"
#include "scene3d/object3d.h"

namespace tavu {

class CObjects3DList {
public:
    static constexpr int32_t kMaxObjects = 1024;

    // Flags are destroyed before the objects.
    class_array2<CObject3D, kMaxObjects> objects;
    // Objects created so far by type; the last two are only cleared and copied.
    int32_t cameraCount = 0;
    int32_t boxCount = 0;
    int32_t planeCount = 0;
    int32_t roofCount = 0;
    int32_t stairwayCount = 0;
    int32_t spareCount0 = 0;
    int32_t spareCount1 = 0;

    CObjects3DList() = default;
    ~CObjects3DList() = default;
    CObjects3DList(const CObjects3DList&) = delete;
    CObjects3DList& operator=(const CObjects3DList&) = delete;

    int32_t Count() const { return objects.Count(); }
    // Deletes every object and flag and clears the counters.
    void Clear();
    void ClearCounters();
    // A new empty object at the end, current and the only one selected; null, adding nothing,
    // when the list holds 1024 objects.
    CObject3D* AddObject(int32_t* index);
    CObject3D* AddNew(int32_t* index) { return AddObject(index); }
    // A copy of the current object right after it, current and alone selected; *index is its
    // place. An empty list gets a fresh object at 0 (and *index is not written); a full one null.
    CObject3D* DuplicateCurrent(int32_t* index);
    // Deletes the current object; when it was the default camera, the first camera left takes
    // that part.
    void DeleteCurrent();
    int32_t CountOfType(int8_t type) const;
    // A camera is never left current: object 0 becomes current instead.
    void LeaveCamera();
    // The camera at index becomes the only default camera; other objects are not touched.
    void SetDefaultCamera(int32_t index);
    // The first default camera, or -1.
    int32_t FindDefaultCamera() const;
    // The first stage plane, or -1.
    int32_t FindStage() const;
    // Clears the list, then deep copies of the source's objects and its counters; the copy has
    // the source's current object current and alone selected. A null source leaves it empty.
    void Assign(const CObjects3DList* source);
};

}  // namespace tavu
