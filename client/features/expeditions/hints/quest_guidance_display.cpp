/*
 * Turns a TutorialHint into something the player sees and can accept: a tooltip over a help
 * button, a message box, or an immediate run. The hint's message decides the form first, and the
 * scene matters only for hints without one. Tooltips go through Confirmed, which reduces a shown
 * tooltip to yes or no, and the hint runs after a yes. The scene texts come from
 * QuestTutorialKeys, chosen by context. Exceptions caught in the two coroutines are logged and go
 * no further.
 */
#include "client/features/expeditions/hints/quest_guidance.h"

#include "client/features/expeditions/hints/quest_tutorial_keys.h"
#include "client/gui/core/message_box_popup.h"
#include "client/screens/home/common/expedition_need_resources.h"
#include "client/widgets/tooltips/list_tooltips.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/live/expeditions/need_resources_node.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

using korv::localization::LStringPtr;

// Copies the key into a new shared string, so the result does not depend on the lifetime of the
// key passed in.
LStringPtr Text(const korv::localization::Lkey<>& key) { return std::make_shared<korv::localization::Lkey<>>(key); }

// The resources the need-resources node's current step asks for; none without a step.
std::vector<configs::ItemStack> StepResources(const ExpeditionNeedResources& expedition) {
    // The cast yields null both for a node of another type and for an empty pointer, so one test
    // covers both.
    const auto node = std::dynamic_pointer_cast<configs::ENodeNeedResources>(expedition.node());
    if (node == nullptr) return {};
    const std::vector<configs::ENodeResourceStep>& steps = node->GetSteps();
    const std::int32_t step = expedition.currentStep();
    // With 3 steps the valid values are 0 to 2; a step of 3 or of -1 gives an empty list.
    if (step < 0 || static_cast<std::size_t>(step) >= steps.size()) return {};
    return steps[static_cast<std::size_t>(step)].resources;
}

// Shows a tooltip and answers whether its button was pressed.
template <class TTooltip>
korv::Task<bool> Confirmed(GUIPromise<TTooltip> promise) {
    // Two awaits: the first yields the tooltip once shown, the second its answer. A null tooltip
    // counts as a refusal.
    TTooltip* tooltip = co_await promise.ShowTask();
    if (tooltip == nullptr) co_return false;
    co_return co_await tooltip->ToTask();
}

}  // namespace

// A null scene stands for home, just like a HomeSceneData. For other scenes the caption is filled
// into the location text.
LStringPtr QuestGuidance::GetGoToSceneText(const std::shared_ptr<configs::SceneData>& scene, QuestTutorialContext context) {
    if (scene == nullptr || dynamic_cast<const configs::HomeSceneData*>(scene.get()) != nullptr) {
        return std::make_shared<korv::localization::Lkey<>>(QuestTutorialKeys::GoHome().GetKey(context));
    }
    return QuestTutorialKeys::GoScene().GetKey(context)[Text(scene->caption)];
}

korv::Task<void> QuestGuidance::ShowHintOnButton(engine::ui::UiRect* helpButton, const ExpeditionNeedResources* expedition,
                                                 std::shared_ptr<TutorialHint> tutorial, QuestTutorialContext context) {
    if (tutorial == nullptr || helpButton == nullptr) co_return;
    try {
        // The message wins over the scene check: a hint with a message never shows the go-to-scene
        // text, even when its scene is not the current one.
        if (tutorial->message != nullptr) {
            const bool confirmed = co_await Confirmed(TextTooltip::Show(tutorial->message, helpButton, tutorial->buttonText, nullptr, TooltipPosition::Top));
            if (!confirmed) {
                co_return;
            }
        } else if (!tutorial->isCurrentScene()) {
            const LStringPtr text = GetGoToSceneText(tutorial->scene(), context);
            std::vector<configs::ItemStack> resources = expedition != nullptr ? StepResources(*expedition) : std::vector<configs::ItemStack>();
            // A non-empty list also proves that expedition is not null and has a node, which the
            // first branch relies on when it reads the node's text.
            const bool go = !resources.empty()
                                ? co_await Confirmed(QuestResourcesTooltip::Show(Text(expedition->node()->text), text, std::move(resources), helpButton))
                                : co_await Confirmed(TextTooltip::Show(text, helpButton, Text(GlobalKeys::Go), nullptr, TooltipPosition::Top));
            if (!go) co_return;
        }
        // Reached after a yes, or at once when there is no message and the scene is already
        // current. The fallback text appears only if the hint declines to run, and nobody waits
        // for its answer.
        if (!tutorial->Run(false) && tutorial->messageNotRunning != nullptr) {
            (void)TextTooltip::Show(tutorial->messageNotRunning, helpButton, nullptr, nullptr, TooltipPosition::Top);
        }
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

korv::Task<void> QuestGuidance::ShowMessage(std::shared_ptr<TutorialHint> tutorial) {
    if (tutorial == nullptr) co_return;
    try {
        auto p = std::make_shared<MessageBoxPopupParams>(tutorial->message, Text(GlobalKeys::Warning));
        // The button text picks the kind of box. With it, the box offers that action plus Cancel;
        // without it, the box is a plain notice with Ok, and confirming it runs nothing.
        p->ok = tutorial->buttonText != nullptr ? tutorial->buttonText : Text(GlobalKeys::Ok);
        if (tutorial->buttonText != nullptr) p->cancel = Text(GlobalKeys::Cancel);
        MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
        if (box == nullptr) co_return;
        const bool confirmed = co_await *box;
        if (confirmed && tutorial->buttonText != nullptr) (void)tutorial->Run(false);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

// The message path is started without being awaited, and ShowMessage keeps its own shared pointer
// to the hint meanwhile. The warning flag affects only the direct run, as the message box always
// runs the hint with false.
void QuestGuidance::ShowHintOrMessageBox(const std::shared_ptr<TutorialHint>& tutorial, bool warnIfOtherScene) {
    if (tutorial == nullptr) return;
    if (tutorial->message != nullptr) {
        AwaitableExtensions::Eat(ShowMessage(tutorial));
        return;
    }
    (void)tutorial->Run(warnIfOtherScene);
}

// A null item and an item that is not ItemData both fail the cast and give a null text.
LStringPtr QuestGuidance::GetTooltip(const configs::GameItem* gameItem) {
    const auto* item = dynamic_cast<const configs::ItemData*>(gameItem);
    return item != nullptr ? Text(item->description) : nullptr;
}

}  // namespace tamrows::client
