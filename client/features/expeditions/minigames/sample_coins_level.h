#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/features/expeditions/minigames/tap_handler.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

// The sample mini-game level's controller ("SampleCoins" in the "Minigames" catalogue): the coins
// below its object are tapped one by one, each adding a coin to the level's count and its HUD goal;
// once every coin is collected the level ends won (result 1). Its resources: the coin (no
// main-game value) and one booster. A compiled-in level type, registered with the expeditions'
// component types; its scene only names it. Main thread.
class SampleCoinsLevel final : public minigame_kit::MinigameController {
public:
    // The level's coin and its booster (shared by every run).
    static const std::shared_ptr<const MinigameResource>& Coin();
    static const std::shared_ptr<const MinigameResource>& Booster();

    // The goal (one coin per SampleCoin below the object), then the kit's start.
    korv::Task<void> StartInternal(std::shared_ptr<IMinigameBridge> bridge, const std::string& variant) override;
    // A coin was tapped: it goes and the count rises; the last one ends the level.
    void Collect(engine::core::SceneObject& coin);
    // The coins of the level (collected or not).
    std::int32_t coins() const { return coins_; }

private:
    std::int32_t coins_ = 0;

public:
    BOOST_DESCRIBE_CLASS(SampleCoinsLevel, (minigame_kit::MinigameController), (), (), ())
};

// A coin of the sample level (with a flat collider on its object): a completed tap collects it.
class SampleCoin final : public engine::core::Component, public ITapHandler {
public:
    void OnTap(const engine::math::Ray& ray) override;

    BOOST_DESCRIBE_CLASS(SampleCoin, (), (), (), ())
};

// Registers the sample level's component types.
void RegisterSampleMinigameTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
