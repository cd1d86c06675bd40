/*
 * Keeps a short list of distinct strings, newest first, in slots allocated once by Init, which
 * must run before Load or AddItem can hold anything. Only the first count slots are valid; Load
 * and Save carry them from and to the store.
 */
#include "app/mru.h"

#include "support/config_file.h"

namespace tavu {

void CMRU::Init(CConfigFile* config, int32_t cap, std::string sectionName, std::string prefix) {
    store = config;
    // A negative capacity would turn into a huge size in the resize below.
    capacity = cap < 0 ? 0 : cap;
    section = std::move(sectionName);
    keyPrefix = std::move(prefix);
    items.resize(size_t(capacity));
}

bool CMRU::Load() {
    for (int32_t i = 0; i < capacity; ++i) {
        items[size_t(i)].clear();
        std::string value;
        if (store && store->GetStr(section, keyPrefix + std::to_string(i), value) && !Contains(value)) {
            // With keys 0 "a", 1 missing, 2 "a" and 3 "b", the list becomes "a", "b".
            items[size_t(count)] = value;
            ++count;
        }
    }
    return true;
}

bool CMRU::Save() {
    if (!store) return true;
    for (int32_t i = 0; i < count; ++i) store->SetStr(section, keyPrefix + std::to_string(i), items[size_t(i)]);
    return true;
}

bool CMRU::AddItem(std::string path) {
    if (path.empty() || capacity <= 0) return false;
    for (int32_t k = 0; k < count; ++k) {
        if (items[size_t(k)] == path) {
            MoveToFront(k);
            return false;
        }
    }
    // The last slot to fill: at capacity 3 with 3 entries it is 2, so the oldest is overwritten.
    const int32_t n = count >= capacity ? capacity - 1 : count;
    for (int32_t j = n; j >= 1; --j) items[size_t(j)] = items[size_t(j - 1)];
    items[0] = std::move(path);
    if (count < capacity) ++count;
    return true;
}

bool CMRU::MoveToFront(int32_t index) {
    if (index < 0 || index >= count) return false;
    std::string keep = items[size_t(index)];
    for (int32_t j = index; j >= 1; --j) items[size_t(j)] = items[size_t(j - 1)];
    items[0] = std::move(keep);
    return true;
}

bool CMRU::Contains(std::string text) const {
    for (int32_t i = 0; i < count; ++i) {
        if (items[size_t(i)] == text) return true;
    }
    return false;
}

}  // namespace tavu
