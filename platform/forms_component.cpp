/*
 * Keeps the ownership tree: a constructor enters the object in its owner's list, a destructor
 * deletes what it owns and then leaves that list.
 */
#include "platform/forms_component.h"

#include <algorithm>

namespace platform {

TComponent::TComponent(TComponent* owner, std::string name) : name_(std::move(name)), owner_(owner) {
    if (owner_) owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
    while (!owned_.empty()) {
        TComponent* last = owned_.back();
        owned_.pop_back();
        // Off the list and without an owner, the child does not call Remove from its destructor.
        // The loop also catches components added while it runs.
        last->owner_ = nullptr;
        delete last;
    }
}

void TComponent::Remove(TComponent* child) {
    auto it = std::find(owned_.begin(), owned_.end(), child);
    if (it != owned_.end()) owned_.erase(it);
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TComponent* c : owned_)
        if (c->name_ == name) return c;
    return nullptr;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= int(owned_.size())) return nullptr;
    return owned_[size_t(index)];
}

}  // namespace platform
