#pragma once

// A "Scenes" module double that keeps the obstacle discount, and a profile that shows it in place
// of the offer world's scenes module while it is current.

#include <memory>
#include <string>
#include <typeindex>

#include "shared/configs/live/offers/obstacle_discount_facts.h"
#include "shared/configs/live/offers/popup_noise.h"
#include "shared/runtime/profile.h"
#include "shared/profile/scenes.h"

namespace tamrows::configs::testing {

class DiscountScenes : public tamrows::Scenes, public IObstacleDiscountFacts {
public:
    std::shared_ptr<ActiveObstacleDiscount> discount;

    std::shared_ptr<ActiveObstacleDiscount> GetObstacleDiscount() const override { return discount; }
    void SetObstacleDiscount(std::shared_ptr<ActiveObstacleDiscount> value) override { discount = std::move(value); }
};

// Current for its lifetime (the wrapped profile is current again afterwards); every module but
// the scenes module comes from the wrapped profile.
class DiscountProfile final : public korv::Profile {
public:
    explicit DiscountProfile(korv::Profile& inner) : inner_(inner) { SetCurrent(this); }
    ~DiscountProfile() override { SetCurrent(&inner_); }

    DiscountScenes scenes;

    std::string id() const override { return inner_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override {
        if (tamrows::Scenes::StandsFor(type)) return scenes;
        return inner_.GetModule(type, readOnly);
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return inner_.time(); }
    std::string hash() const override { return inner_.hash(); }
    void setHash(std::string_view value) override { inner_.setHash(value); }

private:
    korv::Profile& inner_;
};

}  // namespace tamrows::configs::testing
