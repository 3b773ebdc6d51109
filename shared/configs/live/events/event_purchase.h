#pragma once

#include <boost/describe/class.hpp>

#include "shared/configs/live/offers/purchases.h"

namespace tamrows::configs {

// A store purchase whose handling belongs to the running event (a battle pass, a paid event
// feature). It has no fields of its own and is worth nothing in any currency.
class GameEventPurchaseData : public PurchaseData {
public:
    BOOST_DESCRIBE_CLASS(GameEventPurchaseData, (PurchaseData), (), (), ())
};

}  // namespace tamrows::configs
