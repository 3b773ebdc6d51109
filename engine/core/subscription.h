#pragma once

#include <functional>
#include <utility>

namespace engine::core {

// A scoped registration with a signal or the log: the listener stays registered while this object
// lives and is removed when it is destroyed or reset. Move-only.
class Subscription {
public:
    Subscription() = default;
    // Takes the action that removes the listener; it runs at most once.
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the listener now (nothing when already removed).
    void Reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }

private:
    std::function<void()> cancel_;
};

}  // namespace engine::core
