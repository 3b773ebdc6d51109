/*
 * Lets the player feed fuel to a hearth and end a slot's cooling early. Refresh redraws the slots,
 * fuels and reward from the target's production data and its record, which may be absent. Fuel
 * arrives by tap or hold through FuelIngridientView, by drag through the drop target, or by the
 * auto-drop button; each path awaits AddFuel under the screen lock and then refreshes. Views and
 * the screen can vanish during an await, so the coroutines keep object references and resolve them
 * again afterwards.
 */
#include "client/screens/home/production/fuel_craft_screen.h"

#include <exception>
#include <memory>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_utils.h"
#include "client/gui/text/ltime_left.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/vibration.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/world/fuel_production_building.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

using production_detail::KeyText;
using configs::FuelProductionData;
using configs::ItemStack;
using korv::Timestamp;
using korv::localization::LString;

namespace {

// The item that ends a hearth slot's cooling early; none without one configured.
ItemStack HearthSpeedupItem() {
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    const auto index = static_cast<std::size_t>(configs::SpeedupType::Fireplace);
    // The enum value is used as an index, so a configured list too short to reach it counts as
    // having no item.
    if (global == nullptr || index >= global->speedupTypes.size()) return ItemStack::None;
    const std::shared_ptr<configs::ItemData>& item = global->speedupTypes[index].speedupItem;
    return item != nullptr ? ItemStack::Item(item.get(), 1) : ItemStack::None;
}

// The cooldowns of the hearth's slots: the record's, or all free without one.
std::vector<Timestamp> Cooldowns(const configs::FuelProductionBuilding* host, const FuelProductionData& production) {
    // A record with an empty list is treated like no record, so the slot list still gets one entry
    // for each configured slot.
    if (host != nullptr && !host->cooldown.empty()) return host->cooldown;
    return std::vector<Timestamp>(static_cast<std::size_t>(production.slots()), Timestamp::Null);
}

}  // namespace

// ---- FuelSlotView ----

void FuelSlotView::SetData(Timestamp value) {
    cooldown = value;
    FuelCraftScreen* screen = owner();
    const FuelProductionData* production = screen != nullptr ? screen->production() : nullptr;
    // SetCurrent scales both bars by this value, so SetData has to run on a view before SetCurrent
    // does.
    maximum = production != nullptr ? production->pointsForResult : 0;
    if (ItemStackView* view = itemStackView.Get()) view->SetData(HearthSpeedupItem());
    const bool locked = cooling();
    if (engine::core::SceneObject* button = speedUpButton.Get()) button->SetActive(locked);
    if (!locked) {
        if (engine::ui::SpriteImage* image = barImage.Get()) image->sprite = barNormal;
        if (LText* label = timer.Get()) label->SetText(LString::FromText(std::string()));
        (void)bar.SetProgress(0, static_cast<float>(maximum));
        (void)barAdvance.SetProgress(0, static_cast<float>(maximum));
    } else {
        if (engine::ui::SpriteImage* image = barImage.Get()) image->sprite = barLocked;
        (void)bar.SetProgress(static_cast<float>(maximum), static_cast<float>(maximum));
        // The time-left text can outlive this view, so its callback holds an object reference and
        // redraws only if the view is still there.
        engine::core::ObjectRef<FuelSlotView> self(this);
        if (LText* label = timer.Get()) {
            label->SetText(std::make_shared<LTimeLeft>(cooldown, [self] {
                if (FuelSlotView* view = self.Get()) view->RefreshThis();
            }));
        }
        // The callback above redraws just this slot. The screen's timer gets the same moment
        // because the help arrow and the fuel preview also depend on which slots are cooling.
        if (screen != nullptr) screen->refreshTimer().Schedule(cooldown);
    }
    if (engine::ui::SpriteImage* image = result.Get()) image->Owner().SetActive(!locked);
}

void FuelSlotView::OnCreated() { speedupClick_.Listen(speedUpButton, [this] { Speedup(); }); }

// Draws stored fuel on one bar and the total after a planned drop on the other. advance is that
// total and not the increment: with 30 points stored and a fuel worth 20, the bars get 30 and 50.
void FuelSlotView::SetCurrent(std::int32_t fuel, std::int32_t advance, const ItemStack& product) {
    (void)bar.SetProgress(static_cast<float>(fuel), static_cast<float>(maximum));
    (void)barAdvance.SetProgress(static_cast<float>(advance), static_cast<float>(maximum));
    if (engine::ui::SpriteImage* image = result.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(product));
}

void FuelSlotView::Speedup() {
    const ItemStack item = HearthSpeedupItem();
    // With no configured item, or none in stock, the click falls through to the tooltip for the
    // item shown on the button.
    if (item.exists() && UserGlobal::InventoryCount(item, false) >= 1) {
        if (FuelCraftScreen* screen = owner()) screen->Speedup();
        return;
    }
    OnIceHelpClicked();
}

void FuelSlotView::OnIceHelpClicked() {
    const ItemStackView* view = itemStackView.Get();
    const engine::core::SceneObject* button = speedUpButton.Get();
    if (view == nullptr || button == nullptr) return;
    // The tooltip takes its stack from the view, so it describes what the button displays even if
    // the configured item has since changed.
    ItemStackTooltip::Show(view->stack(), button->Get<engine::ui::UiRect>(), ItemStackSemantics::Requirement, nullptr,
                           TooltipPosition::Bottom);
}

// ---- FuelIngridientView ----

void FuelIngridientView::SetData(FuelProductionData::FuelData value) {
    // The argument is moved from here, so the rest of the method must read the member and not
    // value.
    fuel = std::move(value);
    const std::int32_t stock = UserGlobal::InventoryCount(fuel.fuel, false);
    if (engine::ui::SpriteImage* image = icon.Get()) {
        GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(fuel.fuel));
        // A fuel that is out of stock stays in the list at half opacity; touching it still leads
        // to the tooltip in DropItem.
        GUIUtils::SetAlpha(image, stock >= 1 ? 1.0f : 0.5f);
    }
    if (LText* label = count.Get()) label->SetText(LString::FromInt(stock));
}

// Serves both a click and the repeats that Step fires while the view is held. Stock is checked
// before CanAddFuel, so an empty fuel explains itself even when the hearth takes none.
void FuelIngridientView::DropItem() {
    if (UserGlobal::InventoryCount(fuel.fuel, false) < 1) {
        FuelCraftScreen* screen = owner();
        ItemStackTooltip::Show(fuel.fuel, Owner().Get<engine::ui::UiRect>(), ItemStackSemantics::Requirement,
                               screen != nullptr ? &screen->Owner() : nullptr, TooltipPosition::Top);
        // Ends the hold; otherwise Step would open the tooltip again after each further delay.
        pressed = false;
        return;
    }
    FuelCraftScreen* screen = owner();
    if (screen == nullptr || !screen->CanAddFuel()) return;
    // Shows the gain on the current slot's bar ahead of the request. The Refresh after a
    // successful add sets the preview back to 0.
    screen->SetCurrentDraggingFuel(fuel.points);
    screen->DropFuel(*this);
}

void FuelIngridientView::OnPointerClick(engine::ui::PointerData&) { DropItem(); }

void FuelIngridientView::OnPointerDown(engine::ui::PointerData&) {
    // Starting from zero makes the first repeat wait a full delay, whatever time an earlier hold
    // had left over.
    time = 0;
    pressed = true;
}

void FuelIngridientView::OnPointerUp(engine::ui::PointerData&) { pressed = false; }

void FuelIngridientView::Step(float seconds) {
    if (!pressed) return;
    time += seconds;
    if (time > delay) {
        // Subtracting instead of zeroing keeps the overshoot, so repeats do not drift with the
        // frame rate. If delay were 0.3 and time reached 0.32, one item drops and 0.02 carries
        // over. A single call drops at most once, however long the frame was.
        time -= delay;
        DropItem();
    }
}

void FuelIngridientView::OnFrame() {
    if (!pressed) return;
    if (GuiContext* context = GuiContext::Existing()) Step(context->clock().frameDuration);
}

// ---- FuelCraftScreen ----

korv::localization::StaticKeyClass FuelCraftScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "FuelCraftScreen";
    type.fields = {StaticKeyField::Key("Overheat", Overheat)};
    return type;
}

void FuelCraftScreen::OnCreated() {
    EntityScreen<IFuelEntityBehaviour>::OnCreated();
    // Both lists are set up here, ahead of the Refresh that fills them.
    slotList.InitOnCreate();
    ingridientList.InitOnCreate();
    if (engine::ui::UiRect* button = autoDropButton.Get()) autoDropClick_.Listen(&button->Owner(), [this] { AutoDropFuel(); });
    if (DropTarget* drop = dropTarget.Get()) {
        // The subscription is kept in dropped_, and its handler looks the screen up at each drop,
        // so a drop arriving after the screen is destroyed does nothing.
        engine::core::ObjectRef<FuelCraftScreen> self(this);
        dropped_ = drop->dropHandler.Subscribe([self](engine::ui::PointerData& data) {
            if (FuelCraftScreen* screen = self.Get()) screen->DropFuel(data);
        });
    }
}

std::string FuelCraftScreen::screenSounds() const {
    const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
    return content != nullptr ? content->sounds.fuelProductionScreen : std::string();
}

GUIPromise<FuelCraftScreen> FuelCraftScreen::Show(IFuelEntityBehaviour& target) {
    // The qualified name reaches the base template, which this Show hides; it calls SetData before
    // the screen opens.
    return EntityScreen<IFuelEntityBehaviour>::Show<FuelCraftScreen>(target);
}

void FuelCraftScreen::SetData(IFuelEntityBehaviour& target) {
    EntityScreen<IFuelEntityBehaviour>::SetData(target);
    const FuelProductionData* data = target.production();
    // Cached once per target. Refresh and the slot views read this copy, so a new target has to
    // come in through SetData for the product to change.
    result = data != nullptr ? data->result : ItemStack::None;
}

// Null has two causes, a target that is gone and a target without a record. Callers that must tell
// them apart check production() or entity() as well.
configs::FuelProductionBuilding* FuelCraftScreen::host() const {
    IFuelEntityBehaviour* hearth = entity();
    return hearth != nullptr ? hearth->host() : nullptr;
}

FuelProductionData* FuelCraftScreen::production() const {
    IFuelEntityBehaviour* hearth = entity();
    return hearth != nullptr ? hearth->production() : nullptr;
}

bool FuelCraftScreen::CanAddFuel() const {
    if (busy) return false;
    const configs::FuelProductionBuilding* record = host();
    // A missing record means fuel is accepted, in line with Cooldowns, which reports all slots
    // free in that case.
    return record == nullptr || record->CanAddFuel();
}

void FuelCraftScreen::Refresh() {
    UIScreen<>::Refresh();
    const FuelProductionData* data = production();
    if (data == nullptr) {
        // Without production data there is nothing to draw, so an active screen closes itself; an
        // inactive one just skips the redraw.
        if (active()) Close();
        return;
    }
    if (LText* label = header.Get()) {
        const EntityBehaviour* behaviour = target();
        const EntityController* controller = behaviour != nullptr ? behaviour->controller() : nullptr;
        if (controller != nullptr) label->SetText(controller->entityName());
    }
    slotList.SetData(Cooldowns(host(), *data));
    // Read after SetData so that the views match the new slot count and already hold the maximum
    // that SetCurrent needs.
    const std::vector<FuelSlotView*> slots = slotList.Elements();
    for (std::size_t i = 0; i < slots.size() && i < static_cast<std::size_t>(data->slots()); ++i) slots[i]->SetCurrent(0, 0, result);
    // Zero means no preview: it puts the stored fuel on the slot in use and starts the help
    // arrow's wait afresh.
    SetCurrentDraggingFuel(0);
    ingridientList.SetData(data->fuels);
    if (engine::ui::SpriteImage* image = rewardIcon.Get()) GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(result));
    if (LText* label = rewardName.Get()) {
        const auto name = KeyText(ItemStackExtensions::GetName(result));
        // The amount is added to the name just for stacks above one: a result of 3 shows the name
        // with 3, a result of 1 the name alone.
        if (result.amount > 1) {
            label->SetText(GlobalKeys::ValuePlusAmount[{name, static_cast<float>(result.amount)}]);
        } else {
            label->SetText(name);
        }
    }
    if (LText* label = rewardInventory.Get()) label->SetText(GlobalKeys::YouHaveAmount[UserGlobal::InventoryCount(result, false)]);
}

// Redraws the slot in use with amount points previewed on top of its stored fuel, and decides
// whether the help arrow may appear. Refresh calls it with 0, DropItem with the points of the fuel
// about to be added.
void FuelCraftScreen::SetCurrentDraggingFuel(std::int32_t amount) {
    const FuelProductionData* data = production();
    if (data == nullptr) return;
    const configs::FuelProductionBuilding* record = host();
    const std::vector<Timestamp> cooldowns = Cooldowns(record, *data);
    const Timestamp now = Timestamp::Now();
    // A cooldown that ends exactly now already counts as free.
    const bool anyFree = std::any_of(cooldowns.begin(), cooldowns.end(), [now](Timestamp t) { return t <= now; });
    // Runs on both branches: an earlier help routine must end before help_ is replaced, and must
    // not show the arrow during a preview.
    StopHelp();
    if (amount == 0 && anyFree) {
        // The routine is hosted by this component, so it is started only while the screen's object
        // is active.
        if (GuiContext* context = GuiContext::Existing(); context != nullptr && Owner().ActiveInHierarchy()) {
            help_ = context->routines().Start(*this, HelpRoutine());
        }
    } else if (engine::ui::SpriteImage* image = arrow.Get()) {
        image->Owner().SetActive(false);
    }
    // A record that refuses fuel has no slot to preview on, so the slot views stay as they are.
    if (record != nullptr && !record->CanAddFuel()) return;
    // Without a record the first fuel goes to slot 0, which starts empty.
    const std::int32_t slot = record != nullptr ? record->slot : 0;
    const std::int32_t fuel = record != nullptr ? record->fuel : 0;
    const std::vector<FuelSlotView*> slots = slotList.Elements();
    if (slot >= 0 && slot < static_cast<std::int32_t>(slots.size())) slots[static_cast<std::size_t>(slot)]->SetCurrent(fuel, fuel + amount, result);
}

std::pair<std::int32_t, FuelIngridientView*> FuelCraftScreen::FindActiveForHelp() {
    const FuelProductionData* data = production();
    if (data == nullptr) return {-1, nullptr};
    const std::vector<FuelIngridientView*> views = ingridientList.Elements();
    // Walks from the last fuel to the first, so the last one in stock wins: with stocks of 5, 2
    // and 0 the result is index 1. The same index picks the view, which relies on the list having
    // been filled from data->fuels in order.
    for (auto i = static_cast<std::int32_t>(data->fuels.size()) - 1; i >= 0; --i) {
        if (UserGlobal::InventoryCount(data->fuels[static_cast<std::size_t>(i)].fuel, false) < 1) continue;
        return {i, i < static_cast<std::int32_t>(views.size()) ? views[static_cast<std::size_t>(i)] : nullptr};
    }
    return {-1, nullptr};
}

// Hides the arrow, waits two seconds and then points it at a fuel the player holds. Any
// SetCurrentDraggingFuel call in between stops the routine, so the arrow shows up only after a
// pause without such calls.
engine::loop::RoutineTask FuelCraftScreen::HelpRoutine() {
    if (engine::ui::SpriteImage* image = arrow.Get()) image->Owner().SetActive(false);
    co_yield engine::loop::Seconds(2);
    // Looked up after the wait, because stock, views and the arrow may have changed during it.
    const auto [index, view] = FindActiveForHelp();
    engine::ui::SpriteImage* image = arrow.Get();
    if (index < 0 || view == nullptr || image == nullptr) co_return;
    image->Owner().SetActive(true);
    image->Owner().SetPosition(view->Owner().Position());
    image->Owner().localScale = {1, 1, 1};
}

void FuelCraftScreen::StopHelp() {
    if (!help_) return;
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(help_);
    // Clearing the handle makes a repeated call return at the first check.
    help_ = {};
}

std::int32_t FuelCraftScreen::FuelIndex(const FuelProductionData::FuelData& fuel) const {
    const FuelProductionData* data = production();
    if (data == nullptr) return -1;
    for (std::size_t i = 0; i < data->fuels.size(); ++i) {
        const FuelProductionData::FuelData& entry = data->fuels[i];
        // Compares by value, because the view holds its own copy of the entry. Points and the
        // stack with its amount must both agree; of two identical entries the first is returned.
        if (entry.fuel.EqualWithAmount(fuel.fuel) && entry.points == fuel.points) return static_cast<std::int32_t>(i);
    }
    return -1;
}

engine::core::SceneObject* FuelCraftScreen::DropTargetObject() {
    DropTarget* drop = dropTarget.Get();
    return drop != nullptr ? &drop->Owner() : nullptr;
}

void FuelCraftScreen::DropFuel(FuelIngridientView& view) {
    if (!CanAddFuel()) return;
    // The flow is started and not awaited, so it takes an object reference: the view may be
    // destroyed while the flow waits.
    AwaitableExtensions::Eat(DropTapped(engine::core::ObjectRef<FuelIngridientView>(&view)));
}

korv::Task<void> FuelCraftScreen::DropTapped(engine::core::ObjectRef<FuelIngridientView> view) {
    const engine::core::ObjectRef<FuelCraftScreen> self(this);
    FuelIngridientView* dropped = view.Get();
    if (dropped == nullptr) co_return;
    // Copied before the first await, since the flying reward below still needs the stack after the
    // view may have gone or been given other data.
    const ItemStack stack = dropped->fuel.fuel;
    const bool enough = co_await UserGlobal::EnsureEnough(stack, nullptr, true);
    if (!enough) co_return;
    // EnsureEnough may have waited for the player, so the screen, the hearth and the view are all
    // resolved again before use.
    FuelCraftScreen* screen = self.Get();
    IFuelEntityBehaviour* hearth = screen != nullptr ? screen->entity() : nullptr;
    if (hearth == nullptr || (dropped = view.Get()) == nullptr) co_return;
    // `busy` holds further taps and holds off while this add runs, and is cleared whatever its
    // outcome: a failed add must not leave the hearth refusing fuel until the screen reopens.
    screen->busy = true;
    dropped->SetDrop();
    production_detail::PlayUiSound(&GlobalSounds::fuelProductionDrop);
    std::exception_ptr failure;
    {
        // This block covers the request and the launch of the flying reward; the lock is released
        // at its end, before the Refresh.
        production_detail::ScreenLockHold lock;
        try {
            co_await hearth->AddFuel(screen->FuelIndex(dropped->fuel), screen->DropTargetObject());
        } catch (...) {
            // The failure is stored so that the lock's scope closes and busy is cleared before it
            // is thrown on.
            failure = std::current_exception();
        }
        // The screen may have been closed and destroyed during the request, so the old pointer is
        // not used again.
        screen = self.Get();
        if (!failure && screen != nullptr) {
            const std::vector<FuelSlotView*> slots = screen->slotList.Elements();
            const configs::FuelProductionBuilding* record = screen->host();
            const std::size_t slot = record != nullptr ? static_cast<std::size_t>(record->slot) : 0;
            // An index outside the views gives no fly target. A negative slot becomes a huge
            // std::size_t in the cast above and fails the same test.
            ItemDropViewFlyTarget* flyTarget = slot < slots.size() ? slots[slot]->flyTarget.Get() : nullptr;
            if (FuelIngridientView* from = view.Get()) {
                RewardIcons::SpawnReward(stack, from->Owner(), flyTarget, RewardSpawnAnimation::Instant);
            }
        }
    }
    if (screen != nullptr) screen->busy = false;
    // Rethrown ahead of the steps below, so a failed add brings neither a redraw nor a vibration.
    if (failure) std::rethrow_exception(failure);
    if (screen == nullptr) co_return;
    screen->Refresh();
    Vibration::VibratePop();
}

void FuelCraftScreen::DropFuel(engine::ui::PointerData& data) {
    FuelIngridientView* view = nullptr;
    // IsDragging fills view when it succeeds, and the order of the tests means it is asked only if
    // fuel can be added.
    if (!CanAddFuel() || !SceneUtils::IsDragging(data, view)) return;
    AwaitableExtensions::Eat(DropDragged(engine::core::ObjectRef<FuelIngridientView>(view)));
}

// Follows DropTapped's checks and request without the flying reward. A failed AddFuel leaves at
// its co_await: the lock's destructor still runs, while Refresh and the vibration are skipped.
korv::Task<void> FuelCraftScreen::DropDragged(engine::core::ObjectRef<FuelIngridientView> view) {
    const engine::core::ObjectRef<FuelCraftScreen> self(this);
    FuelIngridientView* dropped = view.Get();
    if (dropped == nullptr) co_return;
    const bool enough = co_await UserGlobal::EnsureEnough(dropped->fuel.fuel, nullptr, true);
    if (!enough) co_return;
    FuelCraftScreen* screen = self.Get();
    IFuelEntityBehaviour* hearth = screen != nullptr ? screen->entity() : nullptr;
    if (hearth == nullptr || (dropped = view.Get()) == nullptr) co_return;
    dropped->SetDrop();
    production_detail::PlayUiSound(&GlobalSounds::fuelProductionDrop);
    {
        production_detail::ScreenLockHold lock;
        co_await hearth->AddFuel(screen->FuelIndex(dropped->fuel), screen->DropTargetObject());
    }
    if ((screen = self.Get()) == nullptr) co_return;
    screen->Refresh();
    Vibration::VibratePop();
}

// Explains a refusal with a tooltip before any request is made: first a hearth that takes no fuel,
// shown by the slot list, then a lack of every fuel, shown by the button itself.
void FuelCraftScreen::AutoDropFuel() {
    if (!CanAddFuel()) {
        engine::core::SceneObject* container = slotList.container();
        engine::core::SceneObject* parent = container != nullptr ? container->Parent() : nullptr;
        (void)TextTooltip::Show(KeyText(Overheat), parent != nullptr ? parent->Get<engine::ui::UiRect>() : nullptr, nullptr, nullptr,
                                TooltipPosition::Bottom);
        return;
    }
    const FuelProductionData* data = production();
    const bool anyHeld = data != nullptr && std::any_of(data->fuels.begin(), data->fuels.end(), [](const FuelProductionData::FuelData& f) {
                             return UserGlobal::InventoryCount(f.fuel, false) > 0;
                         });
    if (!anyHeld) {
        (void)TextTooltip::Show(KeyText(NotEnoughResourcesPopup::Header), autoDropButton.Get(), nullptr, nullptr, TooltipPosition::Top);
        return;
    }
    AwaitableExtensions::Eat(AutoDrop());
}

korv::Task<void> FuelCraftScreen::AutoDrop() {
    const engine::core::ObjectRef<FuelCraftScreen> self(this);
    IFuelEntityBehaviour* hearth = entity();
    if (hearth == nullptr) co_return;
    {
        production_detail::ScreenLockHold lock;
        // No single fuel is chosen on this path, so -1 takes the place of an index into the fuel
        // list.
        co_await hearth->AddFuel(-1, DropTargetObject());
    }
    if (FuelCraftScreen* screen = self.Get()) screen->Refresh();
}

void FuelCraftScreen::Speedup() { AwaitableExtensions::Eat(DoSpeedup()); }

korv::Task<void> FuelCraftScreen::DoSpeedup() {
    const engine::core::ObjectRef<FuelCraftScreen> self(this);
    IFuelEntityBehaviour* hearth = entity();
    if (hearth == nullptr) co_return;
    {
        production_detail::ScreenLockHold lock;
        // Without a request nothing is awaited and the screen is simply redrawn. The named pointer
        // keeps the request alive until its await ends.
        if (const std::shared_ptr<korv::RequestBase<>> request = hearth->SpeedupRequest()) co_await *request;
    }
    if (FuelCraftScreen* screen = self.Get()) screen->Refresh();
}

void FuelCraftScreen::Close() {
    // The routine stops first, since one still waiting could show the arrow again after it is
    // hidden below.
    StopHelp();
    if (engine::ui::SpriteImage* image = arrow.Get()) image->Owner().SetActive(false);
    EntityScreen<IFuelEntityBehaviour>::Close();
}

// The names are plain strings, so renaming a class or method in C++ leaves the registered name as
// it was.
void RegisterFuelCraftScreenTypes(engine::content::ContentTypes& types) {
    types.Component<FuelCraftScreen>("FuelCraftScreen");
    types.Component<FuelSlotView>("FuelSlotView");
    types.Component<FuelIngridientView>("FuelIngridientView");
    types.Invokable<FuelCraftScreen>("AutoDropFuel", &FuelCraftScreen::AutoDropFuel);
    types.Invokable<FuelSlotView>("Speedup", &FuelSlotView::Speedup);
}

void RegisterFuelCraftScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<FuelCraftScreen>("FuelCraftScreen", "tamrows::client::FuelCraftScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&FuelCraftScreen::KeyClass));
}

}  // namespace tamrows::client
