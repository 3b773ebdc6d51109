/*
 * Shows the power capacity with the recipes on offer, and buys a recipe when its row is pressed.
 * The screen's Refresh reads the capacity and the current recipes and hands the recipes to the
 * list, whose rows show either a cost or the requirement still to be met. A purchase runs as a
 * coroutine inside the row: cover the cost, send the request under a screen lock, show the bonus,
 * then refresh the owning screen so that it reads the new state. Rows also add to the known set
 * held by PowerStationEntityBehaviour.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/power_station_screen.h"

#include <vector>

#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/world_objects/home/power_station_entity_behaviour.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/home/craft_recipes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using configs::ItemStack;
using korv::localization::LString;

// ---- PowerStationRecipeView ----

void PowerStationRecipeView::OnCreated() {
    resources.InitOnCreate();
    // The listener sits on the price view's own scene object, so a row without that view gets no
    // listener.
    if (ItemStackView* button = buttonResources.Get()) buyClick_.Listen(&button->Owner(), [this] { PurchaseClick(); });
}

void PowerStationRecipeView::SetData(std::shared_ptr<configs::PowerStationRecipe> value) {
    recipe = std::move(value);
    if (recipe == nullptr) return;
    if (LText* label = increment.Get()) label->SetText(GlobalKeys::PlusValue[static_cast<float>(recipe->laborBonus)]);
    const Requirement requirement = recipe->requirement();
    ShowPart(unlockedGroup, requirement.met());
    ShowPart(prerequisiteGroup, !requirement.met());
    if (!requirement.met()) {
        if (LText* label = prerequisite.Get()) label->SetText(LString::FromInt(requirement.value));
        // A locked row stops here: its goods and price are not filled, and the recipe joins the
        // known set only when a later SetData finds the requirement met.
        return;
    }
    std::vector<ItemStack> goods;
    ItemStack price = ItemStack::None;
    bool priced = false;
    // Splits the cost between the goods list and the buy button, which has room for one currency
    // stack. For example, 5 wood, 100 coins and 3 stone give goods of 5 wood and 3 stone and a
    // price of 100 coins. A cost without currency leaves the price at None.
    for (const ItemStack& stack : recipe->cost) {
        if (stack.type != configs::StackType::Currency) {
            goods.push_back(stack);
        } else if (!priced) {
            price = stack;
            priced = true;
        }
    }
    resources.SetData(goods);
    if (ItemStackView* button = buttonResources.Get()) button->SetData(price);
    PowerStationEntityBehaviour::knownSet().Add(recipe->fileId);
}

void PowerStationRecipeView::PurchaseClick() { AwaitableExtensions::Eat(Purchase()); }

korv::Task<void> PowerStationRecipeView::Purchase() {
    const engine::core::ObjectRef<PowerStationRecipeView> self(this);
    // The row may be given another recipe during a wait. This copy makes sure that the recipe
    // checked, bought and reported is the same one, and keeps its cost list alive for
    // EnsureEnough.
    const std::shared_ptr<configs::PowerStationRecipe> bought = recipe;
    if (bought == nullptr) co_return;
    const bool enough = co_await UserGlobal::EnsureEnough(&bought->cost, static_cast<const configs::GameItemComponent*>(bought.get()), true);
    if (!enough) co_return;
    const std::int32_t bonus = bought->laborBonus;
    {
        // The braces end the hold as soon as the request is done, so showPowerBought below runs
        // without it.
        production_detail::ScreenLockHold lock;
        auto request = std::make_shared<modules::CraftRecipes::CompletePowerStationRecipe>();
        request->recipe = bought;
        co_await *request;
    }
    co_await HomeServices::Current().showPowerBought(bonus);
    // Resolved after the last wait, since the row may be gone by then. Without a row or an owner
    // there is nothing to refresh.
    PowerStationRecipeView* view = self.Get();
    if (PowerStationScreen* screen = view != nullptr ? view->owner() : nullptr) screen->Refresh();
}

// ---- PowerStationScreen ----

korv::localization::StaticKeyClass PowerStationScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PowerStationScreen";
    type.fields = {StaticKeyField::Key("Description", Description), StaticKeyField::Key("DescriptionMax", DescriptionMax)};
    return type;
}

void PowerStationScreen::OnCreated() {
    UIScreen<>::OnCreated();
    recipeList.InitOnCreate();
    helpClick_.Listen(helpButton, [this] { ShowHelp(); });
}

GUIPromise<PowerStationScreen> PowerStationScreen::Show() { return ShowRaw<PowerStationScreen>(); }

void PowerStationScreen::Refresh() {
    UIScreen<>::Refresh();
    const modules::CraftRecipes& craft = modules::CraftRecipes::InstanceReadonly();
    if (LText* label = currentMaxLabor.Get()) label->SetText(LString::FromInt(craft.maxLabor));
    // One result feeds both the rows and the choice of text, so the text for maximum power goes
    // with an empty list.
    const auto offered = PowerStationEntityBehaviour::CurrentRecipes();
    recipeList.SetData(offered);
    if (LText* label = description.Get()) {
        label->SetText(std::make_shared<korv::localization::Lkey<>>(offered.empty() ? DescriptionMax : Description));
    }
}

void PowerStationScreen::ShowHelp() {
    // The callback gets its own copy of the reference and does not touch this screen. It reads the
    // capacity when it runs, not when the button is clicked.
    const engine::core::ObjectRef<LText> templ = helpPowerCount;
    help.Show([templ](FullScreenHelpScreen& screen) {
        const std::int32_t capacity = modules::CraftRecipes::InstanceReadonly().maxLabor;
        screen.SpawnExtraText(templ.Get(), 1, LString::FromInt(capacity));
    });
}

void RegisterPowerStationScreenTypes(engine::content::ContentTypes& types) {
    types.Component<PowerStationScreen>("PowerStationScreen");
    types.Component<PowerStationRecipeView>("PowerStationRecipeView");
    types.Invokable<PowerStationScreen>("ShowHelp", &PowerStationScreen::ShowHelp);
    // The name Purchase leads to PurchaseClick, the plain void wrapper, and not to the coroutine
    // called Purchase.
    types.Invokable<PowerStationRecipeView>("Purchase", &PowerStationRecipeView::PurchaseClick);
}

void RegisterPowerStationScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<PowerStationScreen>("PowerStationScreen", "tamrows::client::PowerStationScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PowerStationScreen::KeyClass));
}

}  // namespace tamrows::client
