#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shared/framework/core/task.h"

// The hand-over interfaces of the event-data service, generic over the event record type T, and
// their do-nothing stubs. Events travel as shared pointers: the producer no longer changes an event
// once handed over, so a sender may read it on another thread. Used in this system with T =
// IProjectEvent, UlmoAnalyticEventModel and client_telemetry::v2::TelemetryEvent.
namespace quarnel::ulmo {

enum class Priority : std::int32_t {
    Normal = 0,
    // No producer uses it; what it changes is the sender's business.
    High = 1,
};

// A buffer that the game logic fills during one request and empties at its end.
template <class T>
class IUlmoEventReceiver {
public:
    virtual ~IUlmoEventReceiver() = default;
    // Takes one event into the buffer.
    virtual void AddEvent(Priority priority, std::shared_ptr<T> event) = 0;
    // Takes several events, in sequence order.
    virtual void AddEvents(Priority priority, const std::vector<std::shared_ptr<T>>& events) = 0;
    // Drops the buffered events unsent.
    virtual void Clear() = 0;
    // Sends the buffered events.
    virtual void Flush() = 0;
};

// A sender without a buffer of the caller's.
template <class T>
class IUlmoEventsService {
public:
    // Called with each event once the sender has taken it over; the sender awaits its task.
    using AfterSendingAction = std::function<korv::Task<void>(std::shared_ptr<T>)>;

    virtual ~IUlmoEventsService() = default;
    virtual void AddEvent(Priority priority, std::shared_ptr<T> event) = 0;
    virtual void AddEvents(Priority priority, const std::vector<std::shared_ptr<T>>& events) = 0;
    virtual void AddEvent(Priority priority, std::shared_ptr<T> event, AfterSendingAction afterSendingAction) = 0;
    virtual void AddEvents(Priority priority, const std::vector<std::shared_ptr<T>>& events,
                           AfterSendingAction afterSendingAction) = 0;
};

// A receiver that accepts every call and drops it: nothing is buffered or sent. Stateless, callable
// from any thread; one shared instance.
template <class T>
class NullUlmoEventReceiver : public IUlmoEventReceiver<T> {
public:
    static const std::shared_ptr<NullUlmoEventReceiver>& Instance() {
        static const std::shared_ptr<NullUlmoEventReceiver> instance = std::make_shared<NullUlmoEventReceiver>();
        return instance;
    }

    void AddEvent(Priority, std::shared_ptr<T>) override {}
    void AddEvents(Priority, const std::vector<std::shared_ptr<T>>&) override {}
    void Clear() override {}
    void Flush() override {}
};

// A sender that accepts every call and drops it; the after-sending actions are never called.
template <class T>
class NullUlmoEventsService final : public IUlmoEventsService<T> {
public:
    using typename IUlmoEventsService<T>::AfterSendingAction;

    static const std::shared_ptr<NullUlmoEventsService>& Instance() {
        static const std::shared_ptr<NullUlmoEventsService> instance = std::make_shared<NullUlmoEventsService>();
        return instance;
    }

    void AddEvent(Priority, std::shared_ptr<T>) override {}
    void AddEvents(Priority, const std::vector<std::shared_ptr<T>>&) override {}
    void AddEvent(Priority, std::shared_ptr<T>, AfterSendingAction) override {}
    void AddEvents(Priority, const std::vector<std::shared_ptr<T>>&, AfterSendingAction) override {}
};

}  // namespace quarnel::ulmo
