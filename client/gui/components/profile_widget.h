#pragma once

#include "engine/core/scene_object.h"
#include "shared/framework/core/event.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

// A view of the profile module T: subscribed to T's change event exactly while enabled, so it
// calls UpdateData on every change and, when a client profile is loaded, once at enabling.
// Main thread.
template <class T>
class ProfileWidget : public engine::core::Component {
public:
    // The current profile's module T (read only), or null without a current profile.
    static T* module() { return korv::Profile::current() != nullptr ? &T::InstanceReadonly() : nullptr; }

    virtual void UpdateData() = 0;
    void OnEnabled() override { subscription_ = T::Changed([this] { UpdateData(); }); }
    void OnDisabled() override { subscription_.Reset(); }

private:
    korv::Subscription subscription_;
};

}  // namespace tamrows::client
