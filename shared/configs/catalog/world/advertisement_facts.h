#pragma once

namespace tamrows::configs {

class AdvertisementData;

// What the order rules ask of the player's Advertisement module: whether a placement can be shown
// now. The module sits above the configuration model and implements this interface; rules find it
// by the module's name "Advertisement". The profile's thread.
class IAdvertisementFacts {
public:
    virtual ~IAdvertisementFacts() = default;

    // Whether the module keeps progress for the placement and that progress is available now.
    virtual bool IsPlacementAvailable(const AdvertisementData& placement) const = 0;

    // The current profile's "Advertisement" module as these facts, read-only; null without a
    // current profile, without a module of that name, or when it does not provide them (no
    // placement then has progress).
    static const IAdvertisementFacts* Current();
};

}  // namespace tamrows::configs
