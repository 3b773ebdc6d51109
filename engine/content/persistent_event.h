#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/signal.h"
#include "engine/core/subscription.h"

namespace engine::content {

class ContentTypes;

// An event whose listeners are partly stored in the content file (a target component, the name
// of one of its invokables and an optional text) and partly added at run time. Main thread.
class PersistentEvent {
public:
    PersistentEvent() = default;
    // A copy has the stored listeners only; run-time listeners stay with the original.
    PersistentEvent(const PersistentEvent& other) : types_(other.types_), stored_(other.stored_) {}
    PersistentEvent& operator=(const PersistentEvent& other) {
        types_ = other.types_;
        stored_ = other.stored_;
        return *this;
    }

    // One stored listener.
    struct StoredCall {
        core::ObjectRef<core::Component> target;
        std::string method;
        std::optional<std::string> text;
    };

    // Calls the stored listeners in order, then the run-time ones in the order they were added.
    // A stored listener whose target is gone is skipped; one whose method the registrar does not
    // know for the target's type logs an error naming type and method; one that throws is logged.
    // The others still run.
    void Invoke() const;

    // Adds a stored listener: `method` of `target`, looked up in `types` when the event runs.
    void AddPersistent(const ContentTypes& types, core::Component& target, std::string method,
                       std::optional<std::string> text = std::nullopt);
    // The number of stored listeners (run-time listeners never count).
    std::size_t persistentCount() const { return stored_.size(); }
    // The stored listeners in order.
    const std::vector<StoredCall>& StoredCalls() const { return stored_; }

    // Adds a run-time listener while the returned subscription lives.
    [[nodiscard]] core::Subscription AddListener(std::function<void()> listener);

    // Used by the content reader: the registrar stored listeners are looked up in, and one more.
    void SetTypes(const ContentTypes* types) { types_ = types; }
    void AddStored(StoredCall call) { stored_.push_back(std::move(call)); }
    // Drops the stored listeners (a file's value replaces the ones before).
    void ClearStored() { stored_.clear(); }

    // Points the stored listener `index` at `target` (the reader's reference remapping); nothing
    // when there is no such listener.
    void SetTarget(std::size_t index, core::Component* target) {
        if (index < stored_.size()) stored_[index].target = target;
    }

private:
    const ContentTypes* types_ = nullptr;
    std::vector<StoredCall> stored_;
    core::Signal<> listeners_;
};

}  // namespace engine::content
