/*
 * Supplies the world in which collection behaviours are tested: it swaps the global collection
 * callbacks for recorders, answers or refuses waiting requests, and reads back what the reward
 * screen shows. Replies are given from the front of the pending queue, in sending order, followed
 * by a few frames so that waiting code can resume. KeptHud changes global popup and HUD state for
 * as long as it lives.
 */
#include "client/features/expeditions/behaviours/tests/support/collection_world.h"

#include <stdexcept>

#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/live/expeditions/expedition_data.h"

namespace tamrows::client::testing {

namespace {
// Gives "?" when the collection is not an expedition behaviour or has no node, so recording never
// fails.
std::string NodeName(ICollectionBehaviour& collection) {
    const auto* behaviour = dynamic_cast<ExpeditionBehaviour*>(&collection);
    return behaviour != nullptr && behaviour->node() != nullptr ? behaviour->node()->name() : "?";
}
}  // namespace

CollectionWorld::CollectionWorld() {
    rewardScreen = &Screen<RewardScreen>("RewardScreen", [this](RewardScreen& screen, engine::core::SceneObject& object) {
        screen.header = &Part<LText>("Header", object);
    });
    ExpeditionServices& services = ExpeditionServices::Current();
    services.addCollection = [this](ICollectionBehaviour& collection) {
        // The name is copied into the notice callback, which therefore never has to reach back to
        // the collection.
        const std::string name = NodeName(collection);
        collections.push_back("add " + name);
        notices_.push_back(std::make_shared<korv::Subscription>(collection.changed().Subscribe(
            [this, name](bool notify) { collections.push_back("changed " + name + (notify ? " true" : " false")); })));
    };
    services.removeCollection = [this](ICollectionBehaviour& collection) { collections.push_back("remove " + NodeName(collection)); };
}

CollectionWorld::~CollectionWorld() {
    // A behaviour the popup queue still holds leaves the HUD after this world is gone.
    ExpeditionServices& services = ExpeditionServices::Current();
    // The recorders hold a pointer to this world and must not outlive it. Empty functions take
    // their place, so a late call still has something to run.
    services.addCollection = [](ICollectionBehaviour&) {};
    services.removeCollection = [](ICollectionBehaviour&) {};
    notices_.clear();
}

engine::core::SceneObject& CollectionWorld::Part(const std::string& name, engine::core::SceneObject& parent) {
    engine::core::SceneObject& object = entities.world.table().Create(name, &parent);
    object.Add<engine::ui::UiRect>();
    return object;
}

std::vector<std::int32_t> CollectionWorld::CompletionArguments() const {
    std::vector<std::int32_t> found;
    for (const modules::Expedition::CompleteNode* request : Sent<modules::Expedition::CompleteNode>()) found.push_back(request->p);
    return found;
}

std::string CollectionWorld::RewardHeader() const {
    if (rewardScreen == nullptr || !rewardScreen->visible()) return "closed";
    const LText* header = rewardScreen->header.Get();
    return header != nullptr ? TextOf(header->text()) : "none";
}

void CollectionWorld::Answer(std::vector<configs::ItemStack> rewards) {
    // At least one request must be pending. The type is checked before the pop, so a mismatch
    // throws with the queue unchanged.
    const auto request = std::dynamic_pointer_cast<korv::RequestBase<Inventory::RewardsResponse>>(sender->pending.front());
    if (request == nullptr) throw std::logic_error("the oldest request answers no rewards");
    sender->pending.pop_front();
    request->response = std::make_shared<Inventory::RewardsResponse>();
    request->response->rewards = std::move(rewards);
    // The response is filled in first, because success may let the waiting code read it. The
    // qualified name calls the base version directly, without virtual dispatch.
    request->korv::RequestBase<void>::Success(korv::SharedMessage());
    Frames(3);
}

void CollectionWorld::RefuseAll() {
    while (!sender->pending.empty()) {
        const auto request = sender->pending.front();
        // Taken off the queue before it fails, so a request sent in reaction is queued behind the
        // rest and refused by this same loop.
        sender->pending.pop_front();
        request->Failure(std::make_exception_ptr(std::runtime_error("refused")));
    }
    Frames(2);
}

KeptHud::KeptHud(CollectionWorld& world) : world_(world) {
    TestMainScreen::acceptsAutoScreens = false;
    InstallTemporaryEventServices(WorldObjectServices::Current());
}

KeptHud::~KeptHud() {
    // Set to true rather than to an earlier value, so these objects must not be nested: the inner
    // one would let popups in again too early.
    TestMainScreen::acceptsAutoScreens = true;
    AutoScreens::ShowLaterQueue.clear();
    TemporaryEventSystem::Reset();
    world_.sender->pending.clear();
}

}  // namespace tamrows::client::testing
