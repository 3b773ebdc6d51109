#pragma once

namespace korv {
class Profile;
}

namespace tamrows {

// What code below the configuration model reads of the player's payments module: the lifetime
// value the statistics report and whether a subscription is active (the inventory's energy rules
// take its variant then). The module sits above the configuration model and implements this
// interface; readers find it through the profile by the module's name "Payments". Read-only; the
// profile's thread.
class IPlayerPaymentFacts {
public:
    virtual ~IPlayerPaymentFacts() = default;

    // The lifetime value in US dollars.
    virtual double GetLtv() const = 0;
    // Whether the stored subscription state is Active, Graced or Cancelled.
    virtual bool IsSubscriptionActive() const = 0;

    // The profile's "Payments" module, taken read-only, as these facts; null when no module of that
    // name is registered or the registered one does not provide them.
    static const IPlayerPaymentFacts* Of(korv::Profile& profile);
};

}  // namespace tamrows
