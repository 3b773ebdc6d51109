/*
 * Ties a map entity to its node's live processor: the null checks in processor() decide both
 * whether taps are taken and whether the overhead icon shows, and a reader for icon fields in
 * scene files follows at the end.
 */
#include "client/features/expeditions/minigames/minigame_behaviour.h"

#include "client/screens/home/common/expedition_behaviour.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

std::shared_ptr<ExpeditionBehaviour> MinigameBehaviour::processor() const {
    return node != nullptr ? HomeServices::Current().nodeProcessor(*node) : nullptr;
}

configs::ExpeditionNodeProgress* MinigameBehaviour::progress() const { return node != nullptr ? node->GetNodeProgress() : nullptr; }

void MinigameBehaviour::OnAttach(GameScene& scene) {
    Base::OnAttach(scene);
    if (EntityController* entity = controller()) entity->UpdateStateOnChange<modules::Expedition>();
}

bool MinigameBehaviour::ShouldHandle() const { return processor() != nullptr; }

void MinigameBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    // ShouldHandle() has to come first: it is true only when processor() found a node, so node is
    // not null when its state is read. Any state ordered before Completed shows the icon.
    if (ShouldHandle() && static_cast<std::int32_t>(node->state()) < static_cast<std::int32_t>(configs::NodeState::Completed)) {
        ui.SetIcons(icon, nullptr, false, IconTooltipSkin::White);
    } else {
        ui.ClearContent();
    }
}

}  // namespace tamrows::client

void engine::content::FieldCodec<std::shared_ptr<tamrows::Icon>>::Read(const boost::json::value& json, std::shared_ptr<tamrows::Icon>& out,
                                                                      ReadContext& context) {
    // Starts from the icon already held, so a read that leaves the reference untouched ends with
    // an icon of the same GUID, not with none.
    tamrows::AssetReference<tamrows::Sprite> reference = out != nullptr ? *out : tamrows::AssetReference<tamrows::Sprite>();
    FieldCodec<tamrows::AssetReference<tamrows::Sprite>>::Read(json, reference, context);
    out = reference.IsSet() ? std::make_shared<tamrows::Icon>(reference.assetGuid) : nullptr;
}
