#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "engine/render/display.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client {

// A developer object of test builds: it shows the icon of an item stack and grants that stack on
// every tap (ten times it with the left Control key held) through the developer award request,
// which the server accepts for test accounts only. In a build without soft cheats it removes
// itself when created. Main thread.
class CheatItemSourceBehaviour : public EntityBehaviour, public IEntityTapHandler {
public:
    // The stack granted per tap.
    configs::ItemStack result;
    // Shows the stack's icon.
    engine::core::ObjectRef<engine::render::SpriteDisplay> renderer;

    CheatItemSourceBehaviour() = default;
    CheatItemSourceBehaviour(const CheatItemSourceBehaviour& other)
        : EntityBehaviour(other), result(other.result), renderer(other.renderer) {}

    void OnCreated() override;
    // Loads the stack's icon onto the renderer.
    void OnSpawn() override;
    // Sends the award and drops what it granted; the common tap reaction does not run.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(CheatItemSourceBehaviour, (EntityBehaviour), (result, renderer), (), ())

private:
    korv::Task<void> Award(configs::ItemStack stack);
    korv::Task<void> LoadIcon();
    // Keeps the sprite the renderer shows (an engine sprite under its shared name).
    std::shared_ptr<Sprite> icon_;
};

}  // namespace tamrows::client
