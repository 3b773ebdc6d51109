#pragma once

#include <string>

namespace tamrows::client {

namespace minigame_kit {
// The level controller kit's base of an external mini-game's in-scene controller: the untyped
// running instance, the bridge, resources, HUD, taps; StartInternal starts it, its destruction
// hook lets go of the untyped instance.
class MinigameController;
}  // namespace minigame_kit

namespace detail {
// The parameter and result types of the kit's StartInternal(bridge, variant), so the typed
// controller overrides it whatever form the kit gives the bridge and the variant.
template <class F>
struct StartInternalSignature;
template <class C, class R, class B, class V>
struct StartInternalSignature<R (C::*)(B, V)> {
    using Result = R;
    using Bridge = B;
    using Variant = V;
};
}  // namespace detail

// The controller of one external mini-game level, typed: T is the level's own controller class
// (class CoinsLevel : public MinigameController<CoinsLevel>). It keeps the running level's typed
// instance from its start until its object is destroyed, and starts the level's own play after the
// kit's start. Kit is the kit's controller base (tests give their own). Main thread.
template <class T, class Kit = minigame_kit::MinigameController>
class MinigameController : public Kit {
    using Start = detail::StartInternalSignature<decltype(&Kit::StartInternal)>;

public:
    // The running level's controller; null before a start and after its destruction.
    static T* Instance() { return instance_; }

    // The kit's start (the untyped instance, the bridge, playing, the HUD entries), then the typed
    // instance, then the level's own start, whose task it returns.
    typename Start::Result StartInternal(typename Start::Bridge bridge, typename Start::Variant variant) override {
        (void)Kit::StartInternal(bridge, variant);
        instance_ = static_cast<T*>(this);
        return StartMinigame(std::string(variant));
    }
    // The level's own start; a failing task aborts the level's start.
    virtual typename Start::Result StartMinigame(std::string variant) = 0;

    // Lets go of the typed instance when it is this controller; the kit's hook does the same for
    // the untyped one.
    void OnDestroying() override {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
        Kit::OnDestroying();
    }

protected:
    MinigameController() = default;
    MinigameController(const MinigameController& other) : Kit(other) {}

private:
    static inline T* instance_ = nullptr;
};

}  // namespace tamrows::client
