#pragma once

#include <cstdint>
#include <utility>

#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/random.h"
#include "shared/profile/rng.h"

namespace tamrows {

// Weighted one-pass choice among offered items, drawn from the request's random source (so it
// never changes the profile). Each offered item ends up selected with probability weight / total
// weight. Lives within one request; weights must not be negative.
template <class T>
class RandomSelector {
public:
    // Offers an item. While nothing has weight yet, the item is taken outright and its weight
    // starts the total (a zero-weight first offer is thus replaced by the next one); afterwards
    // the total grows by the weight and the item replaces the choice when a draw below the new
    // total falls below its weight.
    void Add(T item, std::int32_t weight) {
        if (count_ == 0) {
            rng_ = &RNG::AsyncRandom();
            selected_ = std::move(item);
            count_ = weight;
            return;
        }
        count_ = korv::WrapAdd(count_, weight);
        if (rng_->Next(count_) < weight) selected_ = std::move(item);
    }

    // The current choice; T's default before the first offer.
    const T& selected() const noexcept { return selected_; }
    // The total weight offered so far.
    std::int32_t count() const noexcept { return count_; }

private:
    T selected_{};
    std::int32_t count_ = 0;
    korv::Random* rng_ = nullptr;
};

}  // namespace tamrows
