#pragma once

#include <functional>
#include <memory>

#include "shared/configs/live/offers/offer_base.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The one way to open the screen of an offer. The offer screens fill `show` (one screen kind for
// each offer family); until then no screen opens and the showing completes at once. Main thread.
class OfferScreenFactory {
public:
    using Show = std::function<korv::Task<void>(const std::shared_ptr<configs::OfferBase>& offer)>;

    // Opens the offer's screen; the task ends when the screen closes.
    static korv::Task<void> ShowOfferScreen(const std::shared_ptr<configs::OfferBase>& offer);

    // The slot; Reset puts the default (nothing opens) back.
    static Show& show();
    static void Reset();
};

}  // namespace tamrows::client
