/*
 * Announces a finished expedition, completes its finish node and guides the player to the next
 * location. The ExpeditionFinish constructor decides once: if some location has been reached, it
 * queues the message through Show and sends the completion. When the message's turn comes,
 * ShowScreen asks the player, and a confirmation runs ShowNextExpedition, which uses
 * FindNextLocation to pick a chapter and location on the world map. Expeditions share one message
 * object, whose data field holds the one announced last.
 */
#include "client/features/expeditions/behaviours/expedition_finish.h"

#include <typeindex>
#include <utility>

#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/core/screen_controller.h"
#include "client/screens/home/hud/main_screen.h"
#include "client/screens/home/hud/map_screen.h"
#include "engine/core/object_ref.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client {

namespace {

using korv::localization::Lkey;
using korv::localization::LStringPtr;

// Some running expedition has a location node completed or closed.
bool SomeLocationReached(const ExpeditionSystem& system) {
    for (ActiveExpedition* active : system.GetAllActiveExpeditions()) {
        for (const std::shared_ptr<configs::ENodeSceneAccess>& scene : active->allScenes()) {
            // Relies on the order of NodeState, in which the completed and closed states rank
            // above InProgress.
            if (scene->state() > configs::NodeState::InProgress) return true;
        }
    }
    return false;
}

// The first location of the map's chapters, in order, whose opening ends the expedition: its
// chapter index and token; none.
struct NextLocation {
    // Stays -1 when no location is found; the caller tests the token, not this index.
    std::int32_t chapter = -1;
    std::shared_ptr<configs::ISceneAccessToken> token;
};
NextLocation FindNextLocation(const MapScreen& map, const configs::ExpeditionData* expedition) {
    const ExpeditionSystem* system = ExpeditionSystem::Instance();
    if (system == nullptr || expedition == nullptr) return {};
    for (std::size_t chapter = 0; chapter < map.chapters.size(); ++chapter) {
        for (const std::shared_ptr<configs::ISceneAccessToken>& token : map.chapters[chapter].accesses()) {
            const auto* access = dynamic_cast<const configs::ENodeSceneAccess*>(token.get());
            if (access == nullptr) continue;
            const ActiveExpedition* closer = system->GetExpeditionCloser(*access);
            // Compared by address, so the announced expedition must be the same data object that
            // the active expedition holds.
            if (closer != nullptr && closer->data().get() == expedition) return {static_cast<std::int32_t>(chapter), token};
        }
    }
    return {};
}

}  // namespace

korv::localization::StaticKeyClass ExpeditionFinish::FinishExpeditionMessage::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "FinishExpeditionMessage";
    type.fields = {StaticKeyField::Key("ExpeditionOverMessage", ExpeditionOverMessage),
                   StaticKeyField::Key("ExpeditionOverTitle", ExpeditionOverTitle)};
    return type;
}

std::shared_ptr<ExpeditionFinish::FinishExpeditionMessage>& ExpeditionFinish::FinishExpeditionMessage::Instance() {
    // Starts null and is filled by Show; instance() hands out this same pointer, null until then.
    static std::shared_ptr<FinishExpeditionMessage> shared;
    return shared;
}

const std::shared_ptr<ExpeditionFinish::FinishExpeditionMessage>& ExpeditionFinish::FinishExpeditionMessage::instance() { return Instance(); }

void ExpeditionFinish::FinishExpeditionMessage::Show(std::shared_ptr<configs::ExpeditionData> expedition) {
    std::shared_ptr<FinishExpeditionMessage>& shared = Instance();
    if (shared == nullptr) shared = std::make_shared<FinishExpeditionMessage>();
    // Replaced even when the message is already queued, so a popup not yet shown announces the
    // newer expedition instead of the older one.
    shared->data = std::move(expedition);
    AutoScreens::ShowLater(shared, true, false);
}

korv::Task<void> ExpeditionFinish::FinishExpeditionMessage::ShowScreen() {
    const configs::ExpeditionNode* finish = data != nullptr ? data->finishNode.get() : nullptr;
    // Without an expedition or a finish node the name falls back to an empty key, and the box is
    // shown all the same.
    const LStringPtr name = std::make_shared<Lkey<>>(finish != nullptr ? finish->text : Lkey<>());
    auto params = std::make_shared<MessageBoxPopupParams>(ExpeditionOverMessage[name], std::make_shared<Lkey<>>(ExpeditionOverTitle));
    params->ok = std::make_shared<Lkey<>>(GlobalKeys::Show);
    const GUIPromise<MessageBoxPopup> promise = MessageBoxPopup::Show(params);
    MessageBoxPopup* box = co_await promise.ShowTask();
    if (box == nullptr) co_return;
    const bool confirmed = co_await *box;
    if (!confirmed) co_return;
    (void)co_await ExpeditionServices::Current().startTutorial(ShowNextExpedition(), nullptr);
}

DelayedTask ExpeditionFinish::FinishExpeditionMessage::ShowNextExpedition() {
    ExpeditionServices& steps = ExpeditionServices::Current();
    // Copied before the first wait, since Show may replace data while this tutorial is running.
    const std::shared_ptr<configs::ExpeditionData> announced = data;
    co_await steps.closeAllScreens();
    // Without the map button there is no way on.
    MainScreen* main = MainScreen::Current();
    if (main == nullptr || main->mapButton.Get() == nullptr) co_return;
    co_await steps.forceClickUI(*main->mapButton.Get(), TutorialFocusMode::Arrow, 45, false);
    co_await steps.waitForScreenUntimed(typeid(MapScreen));
    // Held as a reference that can turn null, because the map may be destroyed during the later
    // wait for the chapter.
    const engine::core::ObjectRef<MapScreen> map(ScreenController::Current<MapScreen>());
    if (map.Get() == nullptr) co_return;
    const NextLocation next = FindNextLocation(*map.Get(), announced.get());
    if (next.token == nullptr) co_return;
    map.Get()->SwitchStateInstant(false);
    const std::optional<ChapterPicture> picture = showChapter ? showChapter(*map.Get(), next.chapter) : std::nullopt;
    if (!picture.has_value()) co_return;
    co_await steps.condition(picture->loaded);
    // The location view is part of the map's display, so the map is checked once more after the
    // wait.
    if (map.Get() == nullptr) co_return;
    if (engine::core::SceneObject* location = picture->locationView(*next.token)) {
        co_await steps.forceClickUI(*location, TutorialFocusMode::Arrow, 0, false);
    }
}

ExpeditionFinish::ExpeditionFinish(std::shared_ptr<configs::ENodeFinishExpedition> finish) : data(std::move(finish)) {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    // Nothing is tried again later: if no location is reached at construction, this object sends
    // neither message nor completion.
    if (system == nullptr || !SomeLocationReached(*system)) return;
    const modules::Scenes* scenes = detail::ScenesModule();
    // A missing scenes module counts as being outside the new-player experience, so the message is
    // still offered.
    if (scenes == nullptr || !scenes->npeActive) {
        const configs::ExpeditionData* owner = data->owner();
        const std::shared_ptr<ExpeditionStartup> startup = owner != nullptr ? system->GetExpeditionStartup(*owner) : nullptr;
        if (startup != nullptr) FinishExpeditionMessage::Show(startup->expedition);
    }
    // Sent whether or not a message was queued, so the new-player experience or a missing startup
    // doesn't hold the node back.
    std::shared_ptr<modules::Expedition::CompleteNode> request;
    (void)SendCompleteRequest(request, 0, 0);
}

}  // namespace tamrows::client
