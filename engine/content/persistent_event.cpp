/*
 * Runs an event's stored calls by looking up each method name in the registrar at the moment of
 * the call, then emits the run-time listeners. Each call runs inside its own RunLogged, which
 * keeps one failure from ending the rest.
 */
#include "engine/content/persistent_event.h"

#include "engine/content/content_types.h"
#include "engine/core/log.h"

namespace engine::content {

void PersistentEvent::Invoke() const {
    // A listener may change this event's stored list; run over a copy of it.
    const std::vector<StoredCall> stored = stored_;
    for (const StoredCall& call : stored) {
        core::Component* target = call.target.Get();
        if (target == nullptr) continue;
        core::RunLogged(
            [&] {
                // Without a registrar the lookup is skipped and the same error is logged, with "?"
                // as the type.
                if (types_ == nullptr || !types_->Call(*target, call.method, call.text)) {
                    const std::string type = types_ == nullptr ? std::string("?") : std::string(types_->NameOf(*target));
                    core::Log::Error("[PersistentEvent] " + type + " has no invokable \"" + call.method + "\"");
                }
            },
            [&] { return "[PersistentEvent] " + target->Owner().Path() + ": " + call.method; });
    }
    listeners_.Emit();
}

void PersistentEvent::AddPersistent(const ContentTypes& types, core::Component& target, std::string method,
                                    std::optional<std::string> text) {
    // One registrar serves all stored calls, so this also changes where earlier ones are looked
    // up; it is held by pointer and must outlive the event.
    types_ = &types;
    stored_.push_back({&target, std::move(method), std::move(text)});
}

core::Subscription PersistentEvent::AddListener(std::function<void()> listener) {
    return listeners_.Subscribe([fn = std::move(listener)] { core::RunLogged(fn, "[PersistentEvent] listener"); });
}

}  // namespace engine::content
