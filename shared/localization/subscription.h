#pragma once

#include <functional>

namespace korv::localization {

// A subscription token: it cancels its subscription when it is reset or destroyed. Move-only; an
// empty token (default-constructed, moved from, or returned where nothing was subscribed) does
// nothing. Cancelling after the source has gone is safe: the cancel action checks it.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    // Takes the action that cancels the subscription; it runs at most once.
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::move(other.cancel_)) { other.cancel_ = nullptr; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::move(other.cancel_);
            other.cancel_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Cancels the subscription now; later calls do nothing.
    void Reset() {
        if (cancel_) {
            auto cancel = std::move(cancel_);
            cancel_ = nullptr;
            cancel();
        }
    }
    // Forgets the subscription without cancelling it (it then lasts as long as its source).
    void Release() { cancel_ = nullptr; }
    // True while the token still holds a subscription to cancel.
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

}  // namespace korv::localization
