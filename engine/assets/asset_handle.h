#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>

namespace engine::assets {

namespace detail {
// One loaded asset as the store keeps it. `object` is cleared when its bundle is unloaded with
// its objects; `bundle` is 0 once the asset no longer belongs to a loaded bundle.
struct AssetSlot {
    std::uint64_t bundle = 0;
    std::string name;
    std::type_index type = typeid(void);
    std::shared_ptr<void> object;
};
}  // namespace detail

// A user of a loaded asset of type T: while it lives, the store counts it and ReleaseUnused keeps
// the asset. Reads null when empty or once the asset's bundle was unloaded with its objects.
// Main thread.
template <class T>
class AssetHandle {
public:
    // An empty handle.
    AssetHandle() = default;
    // A use of the store's slot (given by Bundle's loads).
    explicit AssetHandle(std::shared_ptr<detail::AssetSlot> slot) : slot_(std::move(slot)) {}

    // The asset, or null.
    const T* get() const { return slot_ && slot_->object ? static_cast<const T*>(slot_->object.get()) : nullptr; }
    // The asset; the handle must not read null.
    const T& operator*() const { return *get(); }
    const T* operator->() const { return get(); }
    // Whether it reads an asset.
    explicit operator bool() const { return get() != nullptr; }
    // The name the asset was loaded by ("" when empty).
    std::string name() const { return slot_ ? slot_->name : std::string(); }
    // Drops this use.
    void reset() { slot_.reset(); }

private:
    std::shared_ptr<detail::AssetSlot> slot_;
};

}  // namespace engine::assets
