#include "client/features/tutorials/scenarios/first_order_scenario_body.h"

#include <memory>
#include <span>

#include "client/features/tutorials/configs/first_order_scenario.h"
#include "client/features/tutorials/steps/tutorial_steps.h"
#include "client/kernel/user_global.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/stations/orderboard_screen.h"
#include "engine/core/object_ref.h"

namespace tamrows::client {

namespace {

using Node = std::shared_ptr<configs::ENodeTutorial>;

// The text anchors of the speech boxes: lower left for the sends, middle centre for the close.
constexpr int kSendTextAnchor = 6;
constexpr int kCloseTextAnchor = 4;

// The first card, in the board's order, whose order the player holds in full; none when the board
// has gone.
OrderView* FirstFulfillable(const engine::core::ObjectRef<OrderboardScreen>& board) {
    OrderboardScreen* screen = board.Get();
    if (screen == nullptr) return nullptr;
    return screen->orders.Find([](OrderView& view) {
        return view.order != nullptr &&
               UserGlobal::Enough(std::span<const configs::ItemStack>(view.order->required));
    });
}

// The forced click on the board's collect button (the click sends the selected order), with a
// text of the speaker.
korv::Task<void> SendSelected(const engine::core::ObjectRef<OrderboardScreen>& board,
                              korv::localization::LStringPtr text, const configs::CharacterData* speaker) {
    OrderboardScreen* screen = board.Get();
    engine::core::SceneObject* collect = screen != nullptr && screen->collectButton.Get() != nullptr
                                             ? &screen->collectButton->Owner()
                                             : nullptr;
    std::shared_ptr<ITutorialStep> step = TutorialSteps::ForceClickUI(collect, TutorialFocusMode::Arrow, -90);
    TutorialStepExtensions::AddText(*step, text, kSendTextAnchor, speaker);
    co_await *step;
}

DelayedTask FirstOrder(std::shared_ptr<const FirstOrderTutorial> scenario, Node) {
    const configs::CharacterData* speaker = scenario->hintCharacter.get();
    co_await TutorialSteps::Cutscene(&scenario->initial);
    co_await TutorialSteps::Cutscene(&scenario->meetSid);
    co_await TutorialSteps::ForceClickEntity(SceneUtils::TryResolve(scenario->orderboard));
    // Held as a reference: the board is looked up again after every step.
    const engine::core::ObjectRef<OrderboardScreen> board(
        co_await TutorialSteps::WaitForScreen<OrderboardScreen>());

    if (OrderView* first = FirstFulfillable(board)) {
        co_await *TutorialSteps::ForceClickUI(&first->Owner(), TutorialFocusMode::Arrow, 180);
        co_await SendSelected(board, std::make_shared<korv::localization::Lkey<>>(FirstOrderTutorial::Text1),
                              speaker);
    }
    // The board as it stands after the first send: one more order only when one still qualifies.
    if (FirstFulfillable(board) != nullptr)
        co_await SendSelected(board, FirstOrderTutorial::SecondOrderClickHint, speaker);

    OrderboardScreen* screen = board.Get();
    if (!scenario->requireClose || screen == nullptr) co_return;
    std::shared_ptr<ITutorialStep> close = TutorialSteps::CloseScreen(*screen, false, 135, false);
    TutorialStepExtensions::AddText(*close,
                                    std::make_shared<korv::localization::Lkey<>>(FirstOrderTutorial::Text2),
                                    kCloseTextAnchor, speaker);
    co_await *close;
}

}  // namespace

void InstallFirstOrderScenario() {
    TutorialScenarioBodies::File<FirstOrderTutorial>({.getTutorial = FirstOrder});
}

}  // namespace tamrows::client
