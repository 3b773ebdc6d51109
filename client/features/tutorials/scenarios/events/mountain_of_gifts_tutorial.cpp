/*
 * Offers a popup that walks the player from a source of the first price's item to the mountain,
 * its screen and the first upgrade. The install function puts a factory into the expedition
 * services; ShowScreen of the instance it makes then hands a new Tutorial() task to TutorialSystem
 * and waits for it. The map object and the screen may go during any wait, so the walk-through
 * keeps them as object refs and reads them again after waiting, while the node's config is kept
 * alive by a shared pointer.
 */
#include "client/features/tutorials/scenarios/events/mountain_of_gifts_tutorial.h"

#include <memory>
#include <utility>
#include <vector>

#include "client/features/expeditions/hints/quest_guidance.h"
#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_screen.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/events/event_tutorial_steps.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/features/tutorials/tutorial_text_anchor.h"
#include "client/kernel/connection.h"
#include "client/kernel/user_global.h"
#include "client/world/entity/entity_controller.h"

namespace tamrows::client {

namespace {

using namespace tutorial_anchor;
// The arrow at the rules button.
constexpr float kHelpArrowAngle = -135;

using Steps = EventTutorialSteps;

// The spawned map object that the guidance hint of the first price's first stack points at on
// the mountain's scene; none when the hint does not point or finds nothing spawned.
EntityController* FirstPriceSource(const configs::ENodeMountainOfGifts& node, GameScene* scene) {
    // Each check that fails returns null, and Tutorial() then goes straight to the mountain. Only
    // the first stack of the first step's price counts: if that price is item A and item B, a hint
    // for B is not looked at.
    if (node.steps.empty() || scene == nullptr) return nullptr;
    const std::vector<configs::ItemStack>& price = PriceOf(node.steps.front());
    if (price.empty()) return nullptr;
    // A hint of another kind fails the cast and counts as no source.
    const auto pointing = std::dynamic_pointer_cast<TutorialHintPointOnEntity>(QuestGuidance::GetTutorial(price.front()));
    if (pointing == nullptr) return nullptr;
    // ResolveEntity needs both of these as arguments; only the entity it returns is used here.
    std::vector<EntityController*> candidates;
    HintPriority priority{};
    EntityController* target = pointing->ResolveEntity(*scene, candidates, priority);
    return target != nullptr && target->spawned() ? target : nullptr;
}

}  // namespace

korv::localization::StaticKeyClass MountainOfGiftsTutorial::KeyClass() {
    using korv::localization::StaticKeyField;
    return TutorialKeyClass("MountainOfGiftsTutorial",
                            {StaticKeyField::Key("CollectChest", CollectChest),
                             StaticKeyField::Key("ClickMountainOfGifts", ClickMountainOfGifts), StaticKeyField::Key("Help1", Help1),
                             StaticKeyField::Key("Help2", Help2), StaticKeyField::Key("ClickUpgrade", ClickUpgrade)});
}

MountainOfGiftsTutorial::MountainOfGiftsTutorial(MountainOfGiftsExpeditionEntityBehaviour& entity) : entity(&entity) {}

korv::Task<void> MountainOfGiftsTutorial::ShowScreen() { (void)co_await TutorialSystem::StartTutorial(Tutorial()); }

DelayedTask MountainOfGiftsTutorial::Tutorial() {
    MountainOfGiftsExpeditionEntityBehaviour* mountain = entity.Get();
    // The next line dereferences `mountain`, so this relies on Abort not returning.
    if (mountain == nullptr) TutorialSteps::Abort("No entity");
    // Held by the task: the node behaviour may stop while the tutorial runs.
    const std::shared_ptr<ExpeditionMountainOfGiftsBehaviour> behaviour = mountain->expedition;
    // The node is copied out as a shared pointer because its price is read again after several
    // waits, when the behaviour may no longer hold it.
    const std::shared_ptr<configs::ENodeMountainOfGifts> node = behaviour != nullptr ? behaviour->mountainOfGifts : nullptr;

    if (node != nullptr) {
        // Without a source this whole part is skipped. With one, the screens open after the click
        // are closed before the player is sent to the mountain on the map.
        if (EntityController* source = FirstPriceSource(*node, mountain->scene())) {
            co_await TutorialSteps::ForceClickEntity(source, {}, 0, false, true, Steps::Text(CollectChest));
            (void)co_await TutorialSteps::CloseAllScreens();
        }
    }

    // The pointer from the start may be stale after the waits above, so it is read again; a
    // mountain that has gone gives the step a null target.
    mountain = entity.Get();
    co_await TutorialSteps::ForceClickEntity(mountain != nullptr ? mountain->controller() : nullptr, {}, 0, false, true,
                                             Steps::Text(ClickMountainOfGifts));
    // Held as a ref because the player may close the screen during the two explanations that
    // follow.
    const engine::core::ObjectRef<MountainOfGiftsScreen> screen(co_await TutorialSteps::WaitForScreen<MountainOfGiftsScreen>());

    co_await Steps::WithText(TutorialSteps::AnyTap(), Steps::Text(Help1), kMiddleCentre);
    co_await Steps::WithText(Steps::AnyTapWithArrow(screen.Get() != nullptr ? screen->helpButton.Get() : nullptr, kHelpArrowAngle),
                             Steps::Text(Help2), kMiddleCentre);

    MountainOfGiftsScreen* open = screen.Get();
    const std::vector<MountainOfGiftsElementView*> views =
        open != nullptr ? open->list.Elements() : std::vector<MountainOfGiftsElementView*>();
    // The button comes from the first view of the list and the price from the first step of the
    // node; a closed screen gives an empty list and so no button.
    engine::core::SceneObject* upgrade = views.empty() ? nullptr : views.front()->upgradeButton.Get();
    const bool affordable = node != nullptr && !node->steps.empty() && UserGlobal::Enough(&PriceOf(node->steps.front()));
    // Without an active button or enough items for the first step, the tutorial ends normally
    // here, with neither the forced click nor the wait for requests below.
    if (upgrade == nullptr || !upgrade->ActiveInHierarchy() || !affordable) co_return;

    co_await Steps::WithText(TutorialSteps::ForceClickUI(upgrade), Steps::Text(ClickUpgrade), kMiddleRight);
    // The upgrade's request, and every other queued one, answered before the tutorial ends.
    if (const std::shared_ptr<Connection> connection = Connection::Instance()) (void)co_await connection->WaitForAllRequests();
}

void InstallMountainOfGiftsTutorial() {
    korv::localization::StaticLocalization::LocalizeStaticKeys(MountainOfGiftsTutorial::KeyClass());
    // Every call makes a new instance, which refers to the map object without owning it.
    ExpeditionServices::Current().mountainOfGiftsTutorial = [](MountainOfGiftsExpeditionEntityBehaviour& entity) {
        return std::make_shared<MountainOfGiftsTutorial>(entity);
    };
}

}  // namespace tamrows::client
