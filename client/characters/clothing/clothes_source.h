#pragma once

#include <memory>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::configs {
class GameEventData;
}

namespace tamrows::client {

// Where the player can obtain a clothing: a running game event or a pattern-shop set. The clothes
// system records one source per clothing. Main thread.
class ClothesSource {
public:
    virtual ~ClothesSource() = default;
    // Whether the source offers its clothes now; `end` is told when the offer ends (a source that
    // is not active may still tell an end).
    virtual bool IsActive(korv::Timestamp& end) const = 0;
};

// A game event whose shop, battle pass, score ladders or expedition reward the clothing.
class ClothesSourceGameEvent final : public ClothesSource {
public:
    explicit ClothesSourceGameEvent(std::shared_ptr<configs::GameEventData> event) : gameEvent(std::move(event)) {}
    // Active while the event's client behaviour exists and is not closed (the world objects'
    // gameEventBehaviourEnd slot), with the behaviour's end; otherwise false with end 0.
    bool IsActive(korv::Timestamp& end) const override;

    std::shared_ptr<configs::GameEventData> gameEvent;
};

// A set of the pattern shop that sells the clothing's pattern.
class ClothesSourcePatternShop final : public ClothesSource {
public:
    // `shopSet` lives in the loaded clothing shop, which outlives the clothes system (the system
    // is re-created at every initialisation).
    explicit ClothesSourcePatternShop(const configs::ClothingShopSet& shopSet) : set(&shopSet) {}
    // Active once the set's start has passed and while its end has not; end is the set's end in
    // every case. A set whose end lies before its start is never active.
    bool IsActive(korv::Timestamp& end) const override;

    const configs::ClothingShopSet* set;
};

}  // namespace tamrows::client
