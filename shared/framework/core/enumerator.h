#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "shared/framework/core/system_errors.h"

namespace korv {

// A forward-only cursor over a sequence: MoveNext advances and says whether an element is there,
// Current reads it. Reset rewinds where supported; Dispose releases what the cursor holds.
template <class T>
class IEnumerator {
public:
    virtual ~IEnumerator() = default;
    virtual bool MoveNext() = 0;
    virtual T Current() const = 0;
    virtual void Reset() = 0;
    virtual void Dispose() = 0;
};

// A cursor over an iterator pair [first, last); Reset rewinds to first.
template <class It>
class IteratorEnumerator final : public IEnumerator<typename std::iterator_traits<It>::value_type> {
public:
    using value_type = typename std::iterator_traits<It>::value_type;

    IteratorEnumerator(It first, It last) : first_(first), last_(last) {}

    bool MoveNext() override {
        if (started_ && current_ != last_) {
            ++current_;
        } else if (!started_) {
            current_ = first_;
            started_ = true;
        }
        return current_ != last_;
    }
    value_type Current() const override { return *current_; }
    void Reset() override { started_ = false; }
    void Dispose() override {}

private:
    It first_;
    It last_;
    It current_{};
    bool started_ = false;
};

// Range-for over an enumerator held by value: each begin() copies it and advances the copy.
template <class Enumerator>
class EnumeratorRange {
public:
    explicit EnumeratorRange(Enumerator enumerator) : enumerator_(std::move(enumerator)) {}

    struct Sentinel {};
    class Iterator {
    public:
        explicit Iterator(Enumerator enumerator) : enumerator_(std::move(enumerator)) { more_ = enumerator_->MoveNext(); }
        decltype(auto) operator*() const { return enumerator_->Current(); }
        Iterator& operator++() {
            more_ = enumerator_->MoveNext();
            return *this;
        }
        bool operator==(Sentinel) const { return !more_; }

    private:
        std::optional<Enumerator> enumerator_;
        bool more_ = false;
    };

    Iterator begin() const { return Iterator(enumerator_); }
    Sentinel end() const { return {}; }

private:
    Enumerator enumerator_;
};

}  // namespace korv
