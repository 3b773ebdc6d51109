#pragma once

#include <coroutine>
#include <optional>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/profile/asset_reference.h"
#include "shared/profile/awaitable.h"

namespace tamrows::client {

// A component with a show or hide animation. Fade returns the seconds until its animation ends;
// `delay` is the stagger shared by every provider of one fade call (starting at 0): a provider may
// start after it and add its own; `force` asks it to jump to the start pose first.
class IFadeAnimationProvider {
public:
    virtual ~IFadeAnimationProvider() = default;
    virtual float Fade(bool fadeIn, bool force, float& delay) = 0;
};

// The base of every piece of UI that opens and closes: screens, and template objects copied into
// a container. It has an open and a close step with a fade, close listeners run once when it is
// gone, and it can be awaited until then (co_await adds the continuation to the close listeners).
// Main thread.
class UIObject : public engine::core::Component {
public:
    // The skin (alternative scene or template) the object was created from; unbound for the default.
    AssetReference<> skinReference;
    // True from the start of Close until the object dies; cleared by OnOpen.
    bool closing = false;

    // Runs Fade on every IFadeAnimationProvider on an active object at or below `target`, in the
    // order of the hierarchy, with one shared delay; the largest result, 0 when there is none.
    static float Fade(engine::core::SceneObject& target, bool fadeIn, bool force);
    // The fade on the own object: a completed task when it takes 0 seconds, else one that
    // completes after that many seconds of engine time.
    korv::Task<void> Fade(bool fadeIn, bool force);

    // Calls OnOpen: the entry of code that opens template objects.
    korv::Task<void> OnOpenCall() { return OnOpen(); }
    // Clears `closing` and fades in.
    virtual korv::Task<void> OnOpen();
    // Fades out.
    virtual korv::Task<void> OnClose();
    // Nothing when closing already; else sets `closing`, runs OnClose and dies when it completes
    // (at once when it is absent or complete).
    virtual void Close();
    // A usable copy under `parent`, active (screens give themselves).
    virtual UIObject* GetUsableCopy(engine::core::SceneObject* parent);
    // Only while closing: runs the close listeners, then destroys the object.
    virtual void Die();
    // The object is active.
    virtual bool opened() const;
    // Not opened.
    virtual bool IsCompleted() const { return !opened(); }

    // Adds a continuation to the close listeners.
    void OnCompleted(Continuation continuation) { closeListeners_.push_back(std::move(continuation)); }
    // Takes the close listeners and runs them; a throwing listener is logged and ends the run.
    void NotifyCloseListeners();
    // A task that completes when the object is completed (at once when it already is).
    korv::Task<void> ToTask();

    // The destroying hook runs the close listeners, so awaiters of a destroyed object go on.
    void OnDestroying() override;

    // co_await: resumes at once when completed, else when the close listeners run.
    auto operator co_await() {
        struct Awaiter {
            UIObject* object;
            bool await_ready() const { return object->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) const {
                object->OnCompleted(tamrows::detail::ResumeOnce(handle));
            }
            void await_resume() const {}
        };
        return Awaiter{this};
    }

protected:
    UIObject() = default;
    UIObject(const UIObject& other) : Component(other), skinReference(other.skinReference) {}

private:
    std::vector<Continuation> closeListeners_;
};

}  // namespace tamrows::client
