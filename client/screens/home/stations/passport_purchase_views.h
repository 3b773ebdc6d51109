#pragma once

#include <memory>

#include <boost/describe.hpp>

#include "engine/core/scene_object.h"
#include "shared/framework/core/event.h"

namespace tamrows {
class IPurchaseData;
}

namespace tamrows::client {

// The purchase button of a product. A placeholder until commerce gives it its price and its
// purchase: it keeps the product and raises `purchased` only when the purchase reports success
// (never, while commerce is not installed). Main thread.
class PurchaseButton : public engine::core::Component {
public:
    korv::Event<> purchased;

    void SetProduct(const IPurchaseData* purchase) { product_ = purchase; }
    const IPurchaseData* product() const { return product_; }

private:
    const IPurchaseData* product_ = nullptr;
};
BOOST_DESCRIBE_STRUCT(PurchaseButton, (), ())

// The bonus points a product earns. A placeholder until commerce draws them: it keeps the product.
// Main thread.
class TamrowerBonusWidget : public engine::core::Component {
public:
    void SetProduct(const IPurchaseData* purchase) { product_ = purchase; }
    const IPurchaseData* product() const { return product_; }

private:
    const IPurchaseData* product_ = nullptr;
};
BOOST_DESCRIBE_STRUCT(TamrowerBonusWidget, (), ())

}  // namespace tamrows::client
