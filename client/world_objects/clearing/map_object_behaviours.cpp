/*
 * Implements three map behaviours that react to the player's progress: one hides an object by test
 * group, one blocks it until a node is completed, and one opens a merchant. They read progress
 * through the service tables and the expedition module and keep no copy of it. The block behaviour
 * also listens for expedition changes, from OnAttach until it is destroyed.
 */
#include "client/world_objects/clearing/map_object_behaviours.h"

#include "client/kernel/utils.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_services.h"
#include "client/world_objects/clearing/clearable_entity_behaviour.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_table.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/profile/ab_tests.h"

namespace tamrows::client {

namespace {
// How long after the end of its grouping a test counts as long finished.
constexpr std::int32_t kFinishedTestDays = 30;
}  // namespace

bool ABTestEntityBehaviour::ShouldHandle() const {
    std::int32_t playerGroup = -1;
    // The test call has to come first, since it fills playerGroup. With group = 1, a player of
    // group 0 in an active test gets true and the object stays hidden; a player of group 1, or one
    // without an active test, gets false.
    return ABTests::IsAbTestActive(test.get(), playerGroup) && playerGroup != group;
}

std::optional<std::string> ABTestEntityBehaviour::Validate() const {
    if (!test) return std::string("АБ тест не существует");
    if (test->condition && !test->condition->endGroupingTime.IsNull() &&
        (test->condition->endGroupingTime + korv::Duration::Days(kFinishedTestDays)).Passed()) {
        return std::string("АБ тест давно завершен");
    }
    return std::nullopt;
}

std::shared_ptr<configs::SceneObjectData> SimpleBlockBehaviour::GetSceneData() const {
    return PrerequisiteRecord(id(), block);
}

std::optional<std::string> SimpleBlockBehaviour::Validate() const { return Utils::ValidateLocKey(&message); }

void SimpleBlockBehaviour::Tap(engine::ui::PointerData* pointer) {
    if (!message.empty()) ShowMessage(message, false);
    EntityBehaviour::Tap(pointer);
}

void SimpleBlockBehaviour::OnAttach(GameScene& scene) {
    EntityBehaviour::OnAttach(scene);
    // The callback captures this, so the subscription must end before the object does;
    // OnDestroying resets it.
    changes_ = korv::Module<modules::Expedition>::Changed([this] { CheckBlock(); });
}

void SimpleBlockBehaviour::CheckBlock() {
    // Several changes can arrive before the destruction takes effect; the mark check keeps the
    // behaviour from being destroyed twice.
    if (block == nullptr || IsMarkedForDestroy() || !WorldServices::Current().expeditionNodeCompleted(*block)) return;
    Owner().Table().Destroy(this);
}

void SimpleBlockBehaviour::OnDestroying() {
    changes_.Reset();
    EntityBehaviour::OnDestroying();
}

bool MerchantBehaviour::IsStarted() const { return node != nullptr && WorldObjectServices::Current().merchantStarted(*node); }

void MerchantBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    // A started node takes precedence over a completed one. If it is neither, the tap does nothing
    // beyond the entity tap above.
    if (IsStarted()) {
        WorldObjectServices::Current().showMerchantScreen(*node);
    } else if (node != nullptr && WorldServices::Current().expeditionNodeCompleted(*node)) {
        if (EntityController* entity = controller()) {
            (void)FloatingText::SpawnFloatingText(*entity, std::make_shared<korv::localization::Lkey<>>(TapText), false,
                                                  static_cast<std::int32_t>(configs::CharacterAnimationType::Talk), true);
        }
    }
}

}  // namespace tamrows::client
