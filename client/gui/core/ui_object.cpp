/*
 * Opens, closes and copies UI objects and resumes whoever waits for their end. Close runs OnClose,
 * waits for its task and then calls Die, which runs the close listeners and destroys the owner;
 * OnDestroying runs them too, for an object destroyed from elsewhere. ToTask and co_await both
 * rest on that one listener list.
 */
#include "client/gui/core/ui_object.h"

#include <algorithm>

#include "client/kernel/await.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

float UIObject::Fade(engine::core::SceneObject& target, bool fadeIn, bool force) {
    float delay = 0;
    float longest = 0;
    for (IFadeAnimationProvider* provider : target.FindAllInChildren<IFadeAnimationProvider>()) {
        longest = std::max(longest, provider->Fade(fadeIn, force, delay));
    }
    return longest;
}

korv::Task<void> UIObject::Fade(bool fadeIn, bool force) {
    const float seconds = Fade(Owner(), fadeIn, force);
    if (seconds <= 0) return korv::Task<void>::Completed();
    // The wait is a parameter, not a capture, because a coroutine keeps its parameters in its
    // frame while the lambda object is gone after this statement.
    return [](float wait) -> korv::Task<void> { co_await Await::GetAwaiter(wait); }(seconds);
}

korv::Task<void> UIObject::OnOpen() {
    closing = false;
    return Fade(true, false);
}

korv::Task<void> UIObject::OnClose() { return Fade(false, false); }

void UIObject::Close() {
    if (closing) return;
    closing = true;
    korv::Task<void> step = OnClose();
    if (!step.IsValid() || step.IsCompleted()) {
        Die();
        return;
    }
    // The object may be destroyed while it fades out, so the continuation holds a reference it can
    // test instead of a bare pointer.
    step.OnCompleted([self = engine::core::ObjectRef<UIObject>(this)] {
        if (UIObject* object = self.Get()) object->Die();
    });
}

UIObject* UIObject::GetUsableCopy(engine::core::SceneObject* parent) {
    engine::core::SceneObject& copy = engine::core::Instantiate(Owner(), parent);
    // A template is kept inactive in its scene; each copy is live.
    copy.SetActive(true);
    // The copy's component of the same type sits at the same place among its components.
    const auto components = Owner().Components();
    const auto index = std::find(components.begin(), components.end(), this) - components.begin();
    return dynamic_cast<UIObject*>(copy.ComponentAt(static_cast<std::size_t>(index)));
}

void UIObject::Die() {
    if (!closing) return;
    NotifyCloseListeners();
    engine::core::Destroy(&Owner());
}

bool UIObject::opened() const { return Owner().ActiveInHierarchy(); }

void UIObject::NotifyCloseListeners() {
    // The list is emptied before the run, so a second call, as from OnDestroying after Die, does
    // not run the same listeners again.
    std::vector<Continuation> listeners = std::exchange(closeListeners_, {});
    try {
        for (const Continuation& listener : listeners) listener();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

korv::Task<void> UIObject::ToTask() {
    if (IsCompleted()) return korv::Task<void>::Completed();
    korv::TaskCompletionSource<void> source;
    OnCompleted([source] { source.SetResult(); });
    return source.GetTask();
}

void UIObject::OnDestroying() { NotifyCloseListeners(); }

}  // namespace tamrows::client
