/*
 * Draws the next mansion restoration step and runs the two actions a player can take on it,
 * renaming the manor and paying for the step. Refresh asks CraftRecipes for the next step, picks
 * either the blocked or the available panel, and stores that step's full cost in needResources.
 * Build later charges against that stored cost, so a Refresh that reached the available branch has
 * to come before it. Both actions are coroutines started from plain click handlers, and they look
 * the screen up again after waiting because it may be gone by then.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/mansion_screen.h"

#include <memory>

#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/common/in_place_text_input.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/modules/social/roleplaying.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using production_detail::KeyText;
using configs::ItemStack;
using korv::localization::LString;

namespace {

// The currency type is tested first, then equality with a zero Money stack. A nonzero price
// matches only as long as ItemStack equality leaves the amount out.
bool IsMoney(const ItemStack& stack) {
    return stack.type == configs::StackType::Currency && stack == ItemStack::Money(0);
}

}  // namespace

korv::localization::StaticKeyClass MansionScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "MansionScreen";
    // Each entry pairs a name string with the static key itself, so a key added to the class needs
    // its own entry here to be part of this description.
    type.fields = {StaticKeyField::Key("Mansion", Mansion), StaticKeyField::Key("DefaultName", DefaultName),
                   StaticKeyField::Key("MansionUpgrade", MansionUpgrade), StaticKeyField::Key("MaxMansionLevel", MaxMansionLevel),
                   StaticKeyField::Key("MansionNeedLevel", MansionNeedLevel)};
    return type;
}

void MansionScreen::OnCreated() {
    EntityScreen<MansionEntityBehaviour>::OnCreated();
    resourceList.InitOnCreate();
    awardList.InitOnCreate();
    // Inventory holds the level that Refresh compares with the stage's, so a change there can
    // unblock the step.
    RefreshOnChange<Inventory>();
    editClick_.Listen(editNameButton, [this] { EditMansionName(); });
    if (ItemStackView* button = buttonUpgrade.Get()) buildClick_.Listen(&button->Owner(), [this] { BuildClick(); });
}

GUIPromise<MansionScreen> MansionScreen::Show(MansionEntityBehaviour& target) {
    return EntityScreen<MansionEntityBehaviour>::Show<MansionScreen>(target);
}

void MansionScreen::Refresh() {
    UIScreen<>::Refresh();
    const std::optional<std::string>& name = modules::Roleplaying::InstanceReadonly().manorName;
    if (UserInputText* label = mansionName.Get()) label->SetText(name && !name->empty() ? *name : KeyText(DefaultName)->ToString());

    const modules::CraftRecipes::MansionStep next = modules::CraftRecipes::InstanceReadonly().GetNextMansionStep();
    korv::localization::LStringPtr blocking;
    bool blocked = true;
    // This test must stay first, since the later branches dereference next.stage and the code
    // after the early return also uses next.step.
    if (next.stage == nullptr || next.step == nullptr) {
        blocking = KeyText(MaxMansionLevel);
        ShowPart(nextLevelContent, false);
    } else if (korv::Module<Inventory>::InstanceReadonly().level < next.stage->level) {
        ShowPart(nextLevelContent, true);
        if (LText* label = nextLevel.Get()) label->SetText(MansionNeedLevel[next.stage->level]);
        blocking = LString::FromText(std::string());
    } else if (!SharedUtils::IsCompleted(next.stage->prerequisite.get())) {
        ShowPart(nextLevelContent, false);
        blocking = std::make_shared<korv::localization::Lkey<>>(next.stage->prerequisite->text);
    } else {
        blocked = false;
    }
    ShowPart(unavailableContent, blocked);
    ShowPart(availableContent, !blocked);
    if (blocked) {
        if (LText* label = unavailible.Get()) label->SetText(blocking);
        if (LText* label = stepText.Get()) label->SetText(LString::FromText(std::string()));
        if (LText* label = stepNameText.Get()) label->SetText(KeyText(Mansion));
        return;
    }
    const auto steps = static_cast<std::int32_t>(next.stage->steps.size());
    if (engine::ui::LineGroup* group = awardsGroup.Get()) {
        // The spacing is negative and shrinks as steps are added: a width of 300 with 4 steps
        // gives -300 / 5 = -60. The + 1 also keeps the divisor above zero for a stage with no
        // steps.
        if (const engine::ui::UiRect* rect = group->Owner().Get<engine::ui::UiRect>()) group->spacing = -rect->rect().width / static_cast<float>(steps + 1);
    }
    std::vector<std::pair<std::vector<ItemStack>, bool>> awards;
    // Steps before the current index count as taken: with index 2 of 4, steps 0 and 1 are marked
    // and 2 and 3 are not.
    for (std::int32_t i = 0; i < steps; ++i) awards.emplace_back(next.stage->steps[static_cast<std::size_t>(i)].awards, i < next.index);
    awardList.SetData(awards);
    (void)restorationProgress.SetProgress(static_cast<float>(next.index), static_cast<float>(steps));
    if (LText* label = stepNameText.Get()) label->SetText(KeyText(next.stage->stageText));
    // The index is zero-based, so index 2 of 4 reads as step 3 of 4, while the progress bar is
    // given 2 of 4, the finished steps only.
    if (LText* label = stepText.Get()) label->SetText(GlobalKeys::Step[{next.index + 1, steps}]);
    // The whole cost is kept, money included, because Build needs it; only the visible list below
    // drops the money.
    needResources = next.step->resources;
    std::vector<ItemStack> listed;
    for (const ItemStack& stack : needResources) {
        if (!IsMoney(stack)) listed.push_back(stack);
    }
    resourceList.SetData(listed);
    if (ItemStackView* button = buttonUpgrade.Get()) button->SetData(ItemStackExtensions::AmountStack(needResources, ItemStack::Money(0)));
}

void MansionScreen::EditMansionName() { AwaitableExtensions::Eat(EditName()); }

korv::Task<void> MansionScreen::EditName() {
    const engine::core::ObjectRef<MansionScreen> self(this);
    const std::optional<std::string>& stored = modules::Roleplaying::InstanceReadonly().manorName;
    std::string initial = stored.has_value() ? *stored : KeyText(DefaultName)->ToString();
    const std::optional<std::string> entered = co_await InPlaceTextInput::Show(std::move(initial), 20);
    // A cancelled or empty entry ends here, with no request sent and the old name kept.
    if (!entered.has_value() || entered->empty()) co_return;
    auto request = std::make_shared<modules::Roleplaying::UpdateProperties>();
    request->manorName = *entered;
    co_await *request;
    // The subscription covers Inventory only, so the new name is drawn by this explicit call.
    if (MansionScreen* screen = self.Get()) screen->Refresh();
}

void MansionScreen::BuildClick() { AwaitableExtensions::Eat(Build()); }

korv::Task<void> MansionScreen::Build() {
    const engine::core::ObjectRef<MansionScreen> self(this);
    const modules::CraftRecipes::MansionStep next = modules::CraftRecipes::InstanceReadonly().GetNextMansionStep();
    // Copied into the coroutine because a Refresh during the waits below may overwrite
    // needResources, and EnsureEnough is handed a pointer to it.
    const std::vector<ItemStack> cost = needResources;
    const bool enough = co_await UserGlobal::EnsureEnough(&cost, next.stage.get(), true);
    if (!enough) co_return;
    {
        // The inner braces limit the hold to the request and the reward spawn, so it has ended
        // before Close runs.
        production_detail::ScreenLockHold lock;
        auto request = std::make_shared<modules::CraftRecipes::UpgradeMansion>();
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        MansionScreen* screen = self.Get();
        const EntityBehaviour* mansion = screen != nullptr ? screen->target() : nullptr;
        // Rewards appear at the mansion object, and are skipped if the response is null or the
        // screen or its target has gone.
        if (response != nullptr && mansion != nullptr) RewardIcons::SpawnRewards(*response, mansion->Owner(), RewardSpawnAnimation::Drop);
    }
    if (MansionScreen* screen = self.Get()) screen->Close();
}

void RegisterMansionScreenTypes(engine::content::ContentTypes& types) {
    types.Component<MansionScreen>("MansionScreen");
    types.Component<MansionAwardView>("MansionAwardView");
    types.Invokable<MansionScreen>("EditMansionName", &MansionScreen::EditMansionName);
    types.Invokable<MansionScreen>("BuildClick", &MansionScreen::BuildClick);
}

void RegisterMansionScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<MansionScreen>("MansionScreen", "tamrows::client::MansionScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&MansionScreen::KeyClass));
}

}  // namespace tamrows::client
