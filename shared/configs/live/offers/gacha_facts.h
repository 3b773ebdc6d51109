#pragma once

#include <cstdint>
#include <memory>

namespace korv {
class Profile;
}

namespace tamrows::configs {

class GachaData;

// What the lucky-draw purchase asks of the player's "Gacha" module: the open draw, the tries left
// and one more try. The module sits above the configuration model and implements this interface;
// the rules find it through the profile by the module's name. The profile's thread, inside
// requests.
class IGachaFacts {
public:
    virtual ~IGachaFacts() = default;

    // The open draw's config; null while no draw is open.
    virtual std::shared_ptr<GachaData> GetCurrent() const = 0;
    // The tries left in the open draw.
    virtual std::int32_t GetTryCount() const = 0;
    // Gives the open draw one more try.
    virtual void AddTry() = 0;

    // The current profile's "Gacha" module as these facts, read-only; null without a current
    // profile, when no module of that name is registered or when it does not implement them.
    static const IGachaFacts* Current();
    // The same, taken for writing (marked changed).
    static IGachaFacts* CurrentForUpdate();
};

}  // namespace tamrows::configs
