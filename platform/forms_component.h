// The base of every object of the form model: a name, an owner that deletes it, and the components it
// owns in turn. A form owns every component created in it, so it can find each one by its name (the
// interface-language switch addresses captions that way).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TObject {
public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
public:
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    ~TComponent() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const { return owner_; }

    // The owned component of that name (exact bytes), or null. An empty name finds nothing.
    TComponent* FindComponent(std::string_view name) const;
    int ComponentCount() const { return int(owned_.size()); }
    TComponent* Components(int index) const;

    int Tag = 0;

protected:
    // Components are created with new; the owner adopts them and deletes them in reverse order.
    TComponent(TComponent* owner, std::string name);
    // Deletes every owned component now (last created first). Owners call it while their own
    // members are still alive.
    void DestroyComponents();

private:
    friend class TApplication;
    void Remove(TComponent* child);

    std::string name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> owned_;
};

}  // namespace platform
