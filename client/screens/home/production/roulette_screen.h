#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/simple_animation.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/progress_bar.h"
#include "client/world_objects/clearing/chest_like_behaviours.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// A sector number of the wheel. Main thread.
class RouletteItem : public engine::core::Component, public IDataView<std::int32_t> {
public:
    engine::core::ObjectRef<LText> text;
    void SetData(std::int32_t value) override;
    BOOST_DESCRIBE_CLASS(RouletteItem, (), (text), (), ())
};

// The roulette screen over a roulette object: its sectors, the price of a roll, the points left,
// and the roll, which sends the object's request and turns the wheel to the sector showing the
// points it removed (at least one full turn); an exhausted roulette closes the screen a second
// later. Main thread.
class RouletteScreen : public EntityScreen<EntityBehaviour> {
public:
    engine::core::ObjectRef<ItemStackView> cost;
    engine::core::ObjectRef<engine::core::SceneObject> goButton;
    ProgressBar healthBar;
    // The wheel; its children are the sector views.
    engine::core::ObjectRef<engine::core::SceneObject> rouletteValues;
    engine::core::ObjectRef<engine::ui::SpriteImage> selector;
    // The clip played as a roll starts (its GUID text; empty: none).
    std::string photoSound;
    engine::core::ObjectRef<SimpleAnimation> activateAnimation;

    bool fadeTopScreen() const override { return true; }
    float zoom() const override;

    // Opens the screen for the roulette in the scene of its skin.
    static GUIPromise<RouletteScreen> Show(IRouletteBehaviour& data);
    void SetData(IRouletteBehaviour& data);
    IRouletteBehaviour* behaviour() const;
    void Refresh() override;
    // The go button.
    void RouletteRoll();
    korv::Task<void> RollFlow();

    // The sector of a roll that removed `loss` points: the first showing it; when the roulette is
    // exhausted or none shows it, a random one among those showing at least `loss`; else 0.
    static std::int32_t ChooseSector(const std::vector<std::int32_t>& values, std::int32_t loss, bool exhausted);
    // The wheel's angle for `sector` ((sector + 2) x 72 degrees), raised by whole turns until it
    // lies at least one full turn beyond `current`.
    static float TargetAngle(std::int32_t sector, float current);
    // The wheel's rotation about the viewing axis, in [0, 360).
    float WheelAngle() const;
    // The payout of an exhausted roulette, from the wheel: the response's rewards drop, then one of
    // the expedition items of the roulette's node when it has one.
    void PayOut(const Inventory::RewardsResponse* response, const IRouletteBehaviour& roulette);

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RouletteScreen, (EntityScreen<EntityBehaviour>),
                         (cost, goButton, healthBar, rouletteValues, selector, photoSound, activateAnimation), (), ())

private:
    using EntityScreen<EntityBehaviour>::SetData;

    engine::core::ObjectRef<EntityBehaviour> rouletteEntity_;
    std::vector<std::int32_t> scoreVariants_;
    ButtonClickListener goClick_;
};

// Registers the roulette screen's component types and invokables.
void RegisterRouletteScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
