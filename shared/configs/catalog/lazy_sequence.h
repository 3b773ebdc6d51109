#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tamrows::configs {

// A sequence computed as it is enumerated: every begin() starts a fresh run of the producer, which
// yields one element per call of its step function until the step answers false. Elements that
// draw random numbers therefore draw again on every enumeration; callers enumerate once.
template <class T>
class LazySequence {
public:
    // Writes the next element and answers true, or answers false at the end.
    using Step = std::function<bool(T&)>;
    // Makes the step function of one run.
    using Start = std::function<Step()>;

    LazySequence() = default;
    explicit LazySequence(Start start) : start_(std::move(start)) {}

    struct Sentinel {};
    class Iterator {
    public:
        explicit Iterator(Step step) : step_(std::move(step)) { Advance(); }
        const T& operator*() const { return *current_; }
        Iterator& operator++() {
            Advance();
            return *this;
        }
        bool operator==(Sentinel) const { return !current_.has_value(); }

    private:
        void Advance() {
            T next{};
            if (step_ && step_(next)) {
                current_ = std::move(next);
            } else {
                current_.reset();
            }
        }
        Step step_;
        std::optional<T> current_;
    };

    Iterator begin() const { return Iterator(start_ ? start_() : Step{}); }
    Sentinel end() const { return {}; }

    // Every element of one run, in order.
    std::vector<T> ToVector() const {
        std::vector<T> result;
        for (const T& element : *this) result.push_back(element);
        return result;
    }

private:
    Start start_;
};

}  // namespace tamrows::configs
