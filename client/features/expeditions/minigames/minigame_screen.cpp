/*
 * Takes the player from opening a screen mini-game to playing it. EnterMinigame lets a node that
 * is already in progress straight in; otherwise it shows the start screen, waits for its result
 * and then starts or closes the game screen. On the start screen the button runs StartFlow, which
 * checks the price, starts the node and closes with true. Screens can go during an await, so they
 * are held as object references and looked up again afterwards.
 */
#include "client/features/expeditions/minigames/minigame_screen.h"

#include <exception>
#include <memory>

#include "client/features/expeditions/behaviours/entity_lock_hold.h"
#include "client/kernel/user_global.h"
#include "engine/content/content_types.h"
#include "shared/profile/system_registration.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

korv::localization::StaticKeyClass StartMinigameScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "StartMinigameScreen";
    type.fields = {StaticKeyField::Key("UserEnergy", UserEnergy)};
    return type;
}

GUIPromise<StartMinigameScreen> StartMinigameScreen::Show(MinigameBehaviour& minigame) {
    const engine::core::ObjectRef<MinigameBehaviour> target(&minigame);
    // If the behaviour is gone when this callback runs, SetData is skipped, minigame_ stays empty
    // and the start button does nothing.
    return ShowRaw<StartMinigameScreen>([target](StartMinigameScreen& screen) {
        if (MinigameBehaviour* behaviour = target.Get()) screen.SetData(*behaviour);
    });
}

void StartMinigameScreen::SetData(MinigameBehaviour& data) {
    minigame_ = &data;
    const std::shared_ptr<configs::ENodeMinigame>& node = data.node;
    if (node == nullptr) return;
    if (requiredItems.GetBlueprint() != nullptr) requiredItems.SetData(node->requiredItems);
    if (LText* label = title.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(node->title));
}

void StartMinigameScreen::StartButtonOnClick() { AwaitableExtensions::Eat(StartFlow()); }

korv::Task<void> StartMinigameScreen::StartFlow() {
    const engine::core::ObjectRef<StartMinigameScreen> self(this);
    MinigameBehaviour* behaviour = minigame_.Get();
    if (behaviour == nullptr || behaviour->node == nullptr) co_return;
    // The shared pointer keeps the node, and with it the price list passed by address below, alive
    // through the await.
    const std::shared_ptr<configs::ENodeMinigame> node = behaviour->node;
    const bool enough = co_await UserGlobal::EnsureEnough(&node->requiredItems, node.get(), true);
    if (!enough) co_return;
    // The shortage help can outlast the screen or the behaviour; if either is gone, the node is
    // not started.
    behaviour = self.Get() != nullptr ? self->minigame_.Get() : nullptr;
    if (behaviour == nullptr) co_return;
    {
        // The inner braces end the lock before the screen closes, and also on the refused path.
        const expeditions::ScreenLockHold lock;
        try {
            co_await behaviour->StartNode();
        } catch (const std::exception& error) {
            // The fee was refused: the game is not entered unpaid and the screen stays open.
            korv::Logger::Current().LogError(std::string("The mini-game start was refused: ") + error.what());
            co_return;
        }
    }
    if (StartMinigameScreen* screen = self.Get()) screen->CloseWithResult(true);
}

void StartMinigameScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    requiredItems.InitOnCreate();
    start_.Listen(startButton.Get(), [this] { StartButtonOnClick(); });
}

void RegisterStartMinigameScreenTypes(engine::content::ContentTypes& types) {
    types.Component<StartMinigameScreen>("StartMinigameScreen");
}

korv::Task<void> EnterMinigame(engine::core::ObjectRef<UIScreen<bool>> screen, MinigameBehaviour& minigame,
                               std::function<void(UIScreen<bool>&)> startGame) {
    const std::shared_ptr<configs::ENodeMinigame> node = minigame.node;
    // Compared by number, so InProgress and every state with a higher value skip the start screen
    // and no fee is asked again.
    if (node != nullptr && static_cast<std::int32_t>(node->state()) >= static_cast<std::int32_t>(configs::NodeState::InProgress)) {
        if (UIScreen<bool>* game = screen.Get()) startGame(*game);
        co_return;
    }
    const GUIPromise<StartMinigameScreen> promise = StartMinigameScreen::Show(minigame);
    StartMinigameScreen* start = co_await promise.ShowTask();
    // A start screen that could not be shown counts as a refusal, just like one closed without
    // starting.
    const bool accepted = start != nullptr && co_await *start;
    UIScreen<bool>* game = screen.Get();
    if (game == nullptr) co_return;
    if (accepted) {
        startGame(*game);
    } else {
        // The game was never started or won here, so MinigameScreen's Close asks for no completion
        // of the node.
        game->Close();
    }
}

void RegisterStartMinigameScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<StartMinigameScreen>("StartMinigameScreen", "tamrows::client::StartMinigameScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&StartMinigameScreen::KeyClass));
}

}  // namespace tamrows::client
