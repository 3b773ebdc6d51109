#pragma once

#include <memory>

namespace korv {
class Profile;
}

namespace tamrows::configs {

class ActiveObstacleDiscount;

// The obstacle discount in force, as the offer rules read and change it in the player's scenes
// module (its `obstacleDiscount`). The module sits above the configuration model and implements
// this interface; the rules find it through the profile by the module's name "Scenes". The
// profile's thread, inside requests.
class IObstacleDiscountFacts {
public:
    virtual ~IObstacleDiscountFacts() = default;

    // The discount in force, or null.
    virtual std::shared_ptr<ActiveObstacleDiscount> GetObstacleDiscount() const = 0;
    // Replaces the discount in force (null clears it).
    virtual void SetObstacleDiscount(std::shared_ptr<ActiveObstacleDiscount> discount) = 0;

    // The profile's "Scenes" module as these facts, read-only; null when no module of that name is
    // registered or the registered one does not keep a discount.
    static const IObstacleDiscountFacts* Of(korv::Profile& profile);
    // The current profile's "Scenes" module taken for writing, as these facts; null without a
    // current profile and as for Of.
    static IObstacleDiscountFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
