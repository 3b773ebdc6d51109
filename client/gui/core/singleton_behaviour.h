#pragma once

#include "engine/core/scene_object.h"

namespace tamrows::client {

// A component that exists once: the instance is registered when it is created and cleared when
// any instance of T is destroyed (whichever one it held). A derived component with its own
// creation step calls this one from it. Main thread.
template <class T>
class SingletonBehaviour : public engine::core::Component {
public:
    // The registered instance, or null.
    static T* Instance() { return instance_; }

    void OnCreated() override {
        instance_ = static_cast<T*>(this);
        registered_ = this;
    }
    void OnDestroying() override { ClearInstance(); }
    // A table that goes away without its destroying hooks (a scene read only to check it) must not
    // leave the instance pointing at the freed component. The base's own address is compared: the
    // derived part is gone by now, so `this` cannot be cast down to it.
    ~SingletonBehaviour() override {
        if (registered_ == this) ClearInstance();
    }

protected:
    SingletonBehaviour() = default;
    SingletonBehaviour(const SingletonBehaviour& other) : Component(other) {}
    // Forgets the instance (its table is going away without destroying hooks).
    static void ClearInstance() {
        instance_ = nullptr;
        registered_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
    // The registered instance as this base, for the destructor's check.
    static inline const SingletonBehaviour* registered_ = nullptr;
};

}  // namespace tamrows::client
