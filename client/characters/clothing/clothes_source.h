#pragma once

#include <memory>

#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lstring.h"

namespace tamrows::configs {
class GameEventData;
}

namespace tamrows::client {

// Where the player can obtain a clothing: a running game event or a pattern-shop set. The clothes
// system records one source per clothing. Main thread.
class ClothesSource {
public:
    virtual ~ClothesSource() = default;
    // Takes the player where the source offers its clothes; completes when the player is back.
    virtual korv::Task<void> GoTo() const = 0;
    // Whether the source offers its clothes now; `end` is told when the offer ends (a source that
    // is not active may still tell an end).
    virtual bool IsActive(korv::Timestamp& end) const = 0;
    // The text of a locked clothing's tooltip: where the source offers it.
    virtual korv::localization::LStringPtr GetLockedTooltip() const = 0;
};

// A game event whose shop, battle pass, score ladders or expedition reward the clothing.
class ClothesSourceGameEvent final : public ClothesSource {
public:
    explicit ClothesSourceGameEvent(std::shared_ptr<configs::GameEventData> event) : gameEvent(std::move(event)) {}
    // Opens the event's screen through its behaviour (the world objects' openGameEventScreen
    // slot); nothing while the event does not run.
    korv::Task<void> GoTo() const override;
    // Active while the event's client behaviour exists and is not closed (the world objects'
    // gameEventBehaviourEnd slot), with the behaviour's end; otherwise false with end 0.
    bool IsActive(korv::Timestamp& end) const override;
    // "Можно получить в событии [name]" with the event's caption.
    korv::localization::LStringPtr GetLockedTooltip() const override;

    std::shared_ptr<configs::GameEventData> gameEvent;
};

// A set of the pattern shop that sells the clothing's pattern.
class ClothesSourcePatternShop final : public ClothesSource {
public:
    // `shopSet` lives in the loaded clothing shop, which outlives the clothes system (the system
    // is re-created at every initialisation).
    explicit ClothesSourcePatternShop(const configs::ClothingShopSet& shopSet) : set(&shopSet) {}
    // With a tailor building opens the pattern shop and completes when it closes; without one
    // runs the tutorial that leads to building it.
    korv::Task<void> GoTo() const override;
    // Active once the set's start has passed and while its end has not; end is the set's end in
    // every case. A set whose end lies before its start is never active.
    bool IsActive(korv::Timestamp& end) const override;
    // ClothesPatternShop with a tailor building, ClothesAtelierNotBuilt without.
    korv::localization::LStringPtr GetLockedTooltip() const override;

    const configs::ClothingShopSet* set;
};

}  // namespace tamrows::client
