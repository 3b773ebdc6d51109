/*
 * Runs a chest collection from its start request to its reward screen. SceneChanged binds the
 * node's chests to entities of the loaded scene, and CanComplete and the counts work from that
 * binding. Progress updates and Scenes module changes open the collection screen once all chests
 * are opened. The button or the end time leads to Complete, which sends the request and shows what
 * was awarded.
 */
#include "client/features/expeditions/behaviours/expedition_collection_behaviour.h"

#include <span>
#include <utility>

#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/screens/collection_screen.h"
#include "client/kernel/resource_fake_system.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/clouds/scene_clouds.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

korv::localization::StaticKeyClass ExpeditionCollectionBehaviour::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ExpeditionCollectionBehaviour";
    type.fields = {korv::localization::StaticKeyField::Key("CollectionCompleted", CollectionCompleted)};
    return type;
}

ExpeditionCollectionBehaviour::ExpeditionCollectionBehaviour(std::shared_ptr<configs::ENodeCollection> node)
    : collectionNode(std::move(node)) {
    scenesChanged_ = korv::Module<modules::Scenes>::Changed([this] { OnSceneChange(); }, "ExpeditionCollectionBehaviour");
}

ExpeditionCollectionBehaviour::~ExpeditionCollectionBehaviour() = default;

void ExpeditionCollectionBehaviour::Stop() {
    ExpeditionBehaviour::Stop();
    // Leaves the HUD now and not when the last owner lets go of the behaviour; the registration's
    // destructor then finds nothing left to do.
    registration_.Release();
    scenesChanged_.Reset();
}

void ExpeditionCollectionBehaviour::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    // Read before the pointer is moved into the base call, which leaves it empty.
    const bool hasRecord = nodeProgress != nullptr;
    ExpeditionBehaviour::UpdateProgress(std::move(nodeProgress));
    if (!hasRecord) {
        std::shared_ptr<modules::Expedition::StartNode> start;
        SendStartRequest(start);
        // Without a record there is no end time yet; the timer and the screen wait for an update
        // that brings one.
        return;
    }
    UpdateTimer();
    if (CanComplete()) ShowScreen();
}

void ExpeditionCollectionBehaviour::CompleteButtonClick() { RunLogged(Complete()); }

void ExpeditionCollectionBehaviour::SceneChanged(GameScene& loaded) {
    ExpeditionBehaviour::SceneChanged(loaded);
    scene = &loaded;
    // Both vectors are cleared and filled together, because entry k of one belongs to entry k of
    // the other.
    allChests.clear();
    chestWrappers_.clear();
    const configs::SceneData* sceneData = loaded.attachedSceneData.Get().get();
    for (std::size_t i = 0; i < collectionNode->chests.size(); ++i) {
        const configs::SceneIdRef& chest = collectionNode->chests[i].chest;
        if (chest.scene.get() != sceneData) continue;
        if (EntityController* entity = loaded.GetEntity(sceneData, chest.id)) {
            allChests.emplace_back(entity);
            // The wrapper's index is kept because skipped chests shift positions. If the second of
            // three chests is on another scene, allChests holds two entities and chestWrappers_
            // holds 0 and 2, so allChests[1] belongs to chests[2].
            chestWrappers_.push_back(i);
        }
    }
    if (collectionNode->state() == configs::NodeState::InProgress) UpdateTimer();
}

void ExpeditionCollectionBehaviour::OnClick() {
    if (IsCompleted()) return;
    if (const auto self = Shared()) (void)CollectionScreen::Show(self);
}

bool ExpeditionCollectionBehaviour::Opened(const EntityController* chest) {
    if (chest == nullptr) return false;
    const IEntitySpawnHandler* handler = chest->GetHandler<IEntitySpawnHandler>();
    // A chest without a spawn handler counts as not opened, which keeps CanComplete false.
    return handler != nullptr && !handler->shouldSpawn();
}

bool ExpeditionCollectionBehaviour::CanComplete() const {
    // A chest of the node missing from the scene can never be opened there, and the shared rule
    // pays only when every chest of the node is cleared.
    if (allChests.empty() || allChests.size() != collectionNode->chests.size()) return false;
    for (const engine::core::ObjectRef<EntityController>& chest : allChests) {
        // An entity destroyed since the binding reads as null here and so counts as not opened.
        if (!Opened(chest.Get())) return false;
    }
    return true;
}

korv::Timestamp ExpeditionCollectionBehaviour::finishTime() const {
    return progress() != nullptr ? progress()->t : korv::Timestamp();
}

korv::Task<void> ExpeditionCollectionBehaviour::Complete() {
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    // CanComplete is evaluated at the moment of sending, so the timer's call also sends 1 when all
    // chests are open by then.
    if (!SendCompleteRequest(request, CanComplete() ? 1 : 0, 0)) co_return;
    // The behaviour stops once the node completes, possibly before the answer is read: only
    // locals are used after the wait.
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (response == nullptr || response->rewards.empty()) co_return;
    const std::vector<configs::ItemStack> rewards = response->rewards;
    (void)RewardScreen::Show(rewards, std::make_shared<korv::localization::Lkey<>>(CollectionCompleted), nullptr, RewardAnimation::Box,
                             std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(rewards)), false);
}

template <class Pred>
std::int32_t ExpeditionCollectionBehaviour::Collected(Pred counts) const {
    std::int32_t sum = 0;
    for (std::size_t k = 0; k < allChests.size(); ++k) {
        const configs::ENodeCollection::CollectionChestWrapper& wrapper = collectionNode->chests[chestWrappers_[k]];
        // Adds the wrapper's amount, not one per chest: opened chests of 2 and 3 beside a closed
        // one of 4 give 5.
        if (counts(wrapper) && Opened(allChests[k].Get())) sum += wrapper.amount;
    }
    return sum;
}

std::int32_t ExpeditionCollectionBehaviour::CollectedCount(const configs::CollectionItem& item) const {
    // Items are compared by address, so an equal copy of the item would match nothing.
    return Collected([&item](const configs::ENodeCollection::CollectionChestWrapper& wrapper) { return wrapper.item.get() == &item; });
}

std::int32_t ExpeditionCollectionBehaviour::TotalCollected() const {
    return Collected([](const configs::ENodeCollection::CollectionChestWrapper&) { return true; });
}

void ExpeditionCollectionBehaviour::OnSceneChange() {
    if (IsCompleted() || allChests.empty()) return;
    const GameScene* loaded = scene.Get();
    if (loaded == nullptr) return;
    std::int32_t count = 0;
    for (const engine::core::ObjectRef<EntityController>& chest : allChests) {
        // This count asks the scene's clouds by entity id, while CanComplete below asks the
        // chests' spawn handlers.
        if (const EntityController* entity = chest.Get(); entity != nullptr && loaded->clouds().ChestOpened(entity->id)) ++count;
    }
    // Going from 2 to 3 raises the event once; another module change with the count still at 3
    // raises nothing, yet the completion check below runs each time.
    if (count != chestOpened) {
        changed_.Invoke(true);
        chestOpened = count;
    }
    if (CanComplete()) ShowScreen();
}

void ExpeditionCollectionBehaviour::UpdateTimer() {
    if (progress() == nullptr) return;
    const GameScene* loaded = scene.Get();
    // The bound scene must also be the current one, and its data must be the target scene. The
    // last null test keeps a node without a target from matching a scene without data.
    if (loaded != nullptr && loaded == detail::CurrentScene() && loaded->attachedSceneData.Get() == collectionNode->targetScene &&
        collectionNode->targetScene != nullptr) {
        if (finishTime().Passed()) {
            RunLogged(Complete());
        } else {
            timer.Schedule(finishTime());
        }
    } else {
        // Drops a time armed earlier on the target scene, so it can't fire while another scene is
        // loaded.
        timer.Unschedule();
    }
    // Raised after all three branches, with false because this path reports no newly opened chest.
    changed_.Invoke(false);
}

void ExpeditionCollectionBehaviour::OnTimerFinished() {
    // The timer may fire after the behaviour is completed; nothing is sent then.
    if (IsCompleted()) return;
    RunLogged(Complete());
}

void ExpeditionCollectionBehaviour::ShowScreen() {
    // A completed node's behaviour is about to stop: its collection is over.
    if (IsCompleted() || collectionNode->completed()) return;
    const auto self = Shared();
    // A second opening of an open screen would open it again after it closes.
    if (self == nullptr || CollectionScreen::IsShowing(*self)) return;
    (void)CollectionScreen::Show(self);
}

}  // namespace tamrows::client
