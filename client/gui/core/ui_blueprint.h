#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "client/gui/core/ui_object.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

template <class T>
struct GUIPromise;

template <class T = void>
class UIBlueprint;

// The base of UI template objects copied into a container (tooltips, banners, inline popups); it
// adds nothing to UIObject but the operations that open a copy of a template type inside a
// container (defined with the provider, gui_provider.h). Main thread.
template <>
class UIBlueprint<void> : public UIObject {
public:
    // A copy of template T under `container` (the template must be loaded already unless a skin
    // is given, no screen lock); the initializer runs first, then the copy's open step.
    template <class T>
    static GUIPromise<T> ShowRaw(engine::core::SceneObject* container, std::function<void(T&)> initializer = {},
                                 std::shared_ptr<const AssetReference<>> skin = {});
    // ShowRaw with an initializer that hands `data` to the copy's IDataView<TData>.
    template <class T, class TData>
        requires(!std::is_convertible_v<TData, engine::core::SceneObject*>)
    static GUIPromise<T> ShowRaw(TData data, engine::core::SceneObject* container);
    // The first direct child of `container` carrying a T, initialised and opened again (ready);
    // ShowRaw when there is none (or no container).
    template <class T>
    static GUIPromise<T> ShowRawOrUpdateExisting(engine::core::SceneObject* container,
                                                 std::function<void(T&)> initializer = {},
                                                 std::shared_ptr<const AssetReference<>> skin = {});

protected:
    UIBlueprint() = default;
    UIBlueprint(const UIBlueprint& other) : UIObject(other) {}
};

// A template object that closes with a value: CloseWithResult stores it and closes; awaiting the
// object yields it once the object is gone. Unlike a screen's, the result is not reset when the
// object opens again.
template <class T>
class UIBlueprint : public UIBlueprint<void> {
public:
    T result{};

    void CloseWithResult(T value) {
        result = std::move(value);
        Close();
    }
    T GetResult() const { return result; }

    auto operator co_await() {
        struct Awaiter {
            UIBlueprint* object;
            engine::core::ObjectRef<UIBlueprint> alive;
            T value() const { return alive ? alive->result : T{}; }
            bool await_ready() const { return object->IsCompleted(); }
            void await_suspend(std::coroutine_handle<> handle) const { object->OnCompleted(tamrows::detail::ResumeOnce(handle)); }
            T await_resume() const { return value(); }
        };
        return Awaiter{this, this};
    }
    korv::Task<T> ToTask() { co_return co_await *this; }

protected:
    UIBlueprint() = default;
    UIBlueprint(const UIBlueprint& other) : UIBlueprint<void>(other), result(other.result) {}
};

// The base of a view that needs the component owning it: `owner` is the nearest T on the view's
// object or its ancestors (an active view looks at active ones only, an inactive view at all),
// looked up until found and then kept.
template <class T>
class BoundView : public engine::core::Component {
public:
    T* owner() {
        if (T* cached = _owner.Get()) return cached;
        T* found = ActiveAndEnabled() ? FindInParents<T>(false) : FindInParents<T>(true);
        _owner = found;
        return found;
    }

protected:
    BoundView() = default;
    BoundView(const BoundView& other) : Component(other) {}

private:
    engine::core::ObjectRef<T> _owner;
};

}  // namespace tamrows::client
