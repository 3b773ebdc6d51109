#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>

#include "client/gui/text/lkey_field.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/localization/lkey.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

class ExpeditionBehaviour;

// The map-entity behaviour of a screen mini-game, bound to its mini-game node: it starts the node
// (the entry fee), completes it (the win) and, while the node has a live client behaviour, takes
// the entity's taps and shows `icon` overhead until the node is completed. The entity redraws on
// every Expedition change, so the icon follows the node without a scene reload. Each game has
// one kind deriving from this class; its Tap opens the game's screen. Main thread.
class MinigameBehaviour : public EntityBehaviourWithAttachedNode<configs::ENodeMinigame>,
                          public IEntityTapHandler,
                          public IShouldHandle<IEntityTapHandler>,
                          public IEntityOverheadUi {
public:
    using Base = EntityBehaviourWithAttachedNode<configs::ENodeMinigame>;

    // Shown above the entity while the game can be played.
    std::shared_ptr<Icon> icon;
    // An authored title of the entity (the screens show the node's title instead).
    korv::localization::Lkey<> title;

    MinigameBehaviour() = default;
    MinigameBehaviour(const MinigameBehaviour& other) : Base(other), icon(other.icon), title(other.title) {}

    // The node's live client behaviour, or null.
    std::shared_ptr<ExpeditionBehaviour> processor() const;
    // The player's record of the node, or null before the node is started.
    configs::ExpeditionNodeProgress* progress() const;

    // The base hook; then the entity redraws on every Expedition change.
    void OnAttach(GameScene& scene) override;
    // Opens the kind's screen with this behaviour as its data; no click sound, no camera move.
    void Tap(engine::ui::PointerData* pointer) override = 0;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    void ExportNodeSettings(configs::ENodeMinigame&) override {}
    // Taps only while the node has a live client behaviour.
    bool ShouldHandle() const override;
    // While handled and the node is not completed: `icon` without text in the White skin, no help
    // marker; else nothing.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    BOOST_DESCRIBE_CLASS(MinigameBehaviour, (EntityBehaviourWithAttachedNode), (icon, title), (), ())
};

}  // namespace tamrows::client

namespace engine::content {
// An icon field of a scene file: the sprite asset's GUID text (null or "": no icon); a malformed
// text warns and leaves the field as it was.
template <>
struct FieldCodec<std::shared_ptr<tamrows::Icon>> {
    static void Read(const boost::json::value& json, std::shared_ptr<tamrows::Icon>& out, ReadContext& context);
};
}  // namespace engine::content
