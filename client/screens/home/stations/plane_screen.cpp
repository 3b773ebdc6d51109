/*
 * Draws the plane screen and its load tooltip from the Plane module and turns clicks into module
 * requests. A redraw first starts a plane that is due, then fills the slot views, reward rows,
 * send panel and speed-up offers in one pass. A click on a waiting stack opens the tooltip, which
 * checks the player's stock, completes the order and pays out. The requests run as coroutines, so
 * code that touches a component after an await goes back through an ObjectRef. The send panel has
 * one delayed routine at a time, stopped before each new change.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/stations/plane_screen.h"

#include <algorithm>
#include <utility>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/stations/detail/station_flow.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/loop/routine_runner.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/localization/lstring.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;

// Gives null both for a null component and for an owner without a UiRect, so callers can pass an
// unchecked pointer.
engine::ui::UiRect* RectOf(const engine::core::Component* component) {
    return component != nullptr ? component->Owner().Get<engine::ui::UiRect>() : nullptr;
}

// A stack's amount is what is still asked for, so zero is the mark of a loaded one. The other
// views and the canSend test count on this.
bool Loaded(const ItemStack& stack) { return stack.amount == 0; }

}  // namespace

// ---- PlaneItem ----

void PlaneItem::SetData(ItemStack stack) {
    // The parameter is moved from here and hides the method of the same name, so the lines below
    // read the bound stack through this->stack().
    ItemStackViewWithTooltip::SetData(std::move(stack));
    ShowPart(empty, this->stack().amount > 0);
    ShowPart(full, this->stack().amount == 0);
    if (const PlaneSlotView* slot = FindInParents<PlaneSlotView>(true)) slotId_ = slot->slotId;
}

// The sound plays for any left click, but only a stack with an amount left opens the tooltip; a
// loaded one just clicks.
void PlaneItem::OnPointerClick(engine::ui::PointerData& data) {
    if (data.button != engine::ui::PointerButton::Left) return;
    GuiServices::Current().playUiSound(UiSound::ButtonClick);
    if (stack().amount > 0) (void)PlaneItemTooltip::Show(stack(), slotId_, RectOf(this));
}

// ---- PlaneSlotView ----

void PlaneSlotView::SetData(const modules::Plane::Slot& slot) {
    const auto n = static_cast<std::int32_t>(slot.requiredItems.size());
    // For amounts 0, 4, 0 this gives k = 2 of n = 3: the label shows the two numbers and the
    // complete sprite stays off. A slot without stacks gives 0 of 0 and is drawn as complete.
    const auto k = static_cast<std::int32_t>(std::count_if(slot.requiredItems.begin(), slot.requiredItems.end(), Loaded));
    ShowPart(completedCount, k != n);
    if (LText* label = completedCount.Get(); label != nullptr && k != n) {
        label->SetText(GlobalKeys::Relative(static_cast<float>(k), static_cast<float>(n)));
    }
    // The null branch matters as much as the sprite: the view is reused between redraws and would
    // otherwise keep the mark of an earlier plane.
    stations_detail::SetOverride(completedImage, k == n ? completeSprite.get() : nullptr);
    stations_detail::ShowList(items, slot.requiredItems);
}

// Differs from SetData with an empty slot, which would show the complete sprite; here the count
// and the mark are both off.
void PlaneSlotView::Clear() {
    items.SetData(nullptr);
    ShowPart(completedCount, false);
    stations_detail::SetOverride(completedImage, nullptr);
}

// ---- PlaneSlotRewardView ----

void PlaneSlotRewardView::SetData(std::pair<std::vector<ItemStack>, bool> row) {
    // The second member says whether the row is earned, the first holds its stacks; Draw builds
    // these pairs.
    stations_detail::SetOverride(completeImage, row.second ? completeSprite.get() : nullptr);
    stations_detail::ShowList(rewards, row.first);
}

// ---- PlaneItemTooltip ----

korv::localization::StaticKeyClass PlaneItemTooltip::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "PlaneItemTooltip";
    type.fields = {korv::localization::StaticKeyField::Key("LoadText", LoadText)};
    return type;
}

GUIPromise<PlaneItemTooltip> PlaneItemTooltip::Show(const ItemStack& stack, std::int32_t slotId, engine::ui::UiRect* target) {
    // The stack and slot travel as one pair because that is the data type the tooltip's SetData
    // takes.
    return GlobalToolTip::ShowRaw<PlaneItemTooltip>(std::pair<ItemStack, std::int32_t>(stack, slotId), target, nullptr,
                                                    ToolTipLike::UseDefault);
}

void PlaneItemTooltip::OnCreated() {
    GlobalToolTip::OnCreated();
    rewardsList.InitOnCreate();
    loadClick_.Listen(loadButton.Get() != nullptr ? &loadButton->Owner() : nullptr, [this] { OnSendButtonClick(); });
    showClick_.Listen(showButton, [this] { OnShowButtonClick(); });
}

// Keeps the stack and slot as members, since Load reads them later, when the button is clicked.
void PlaneItemTooltip::SetData(std::pair<ItemStack, std::int32_t> data) {
    item = std::move(data.first);
    slot = data.second;
    if (ItemStackViewWithTooltip* view = itemView.Get()) view->SetData(item);
    const std::shared_ptr<configs::ItemData> config = item.item();
    // The pay is per unit: 5 items with an orderMoney of 12 show 60 coins. An item without a
    // config shows zero for both rewards.
    const std::int32_t money = config != nullptr ? item.amount * config->orderMoney : 0;
    const std::int32_t experience = config != nullptr ? item.amount * config->orderExp : 0;
    stations_detail::ShowList(rewardsList, std::vector<ItemStack>{ItemStack::Money(money), ItemStack::Experience(experience)});
    if (LText* label = loadText.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(LoadText));
    // Shown only on a shortage: holding 3 of 5 shows the button, holding 5 of 5 hides it.
    ShowPart(showButton, UserGlobal::InventoryCount(item, true) < item.amount);
    tutorial = QuestTutorials::GetTutorial(item);
}

void PlaneItemTooltip::OnSendButtonClick() { RunLogged(Load()); }

korv::Task<void> PlaneItemTooltip::Load() {
    // The tooltip can be destroyed while a request is awaited, so the handle is resolved again
    // after each await before members are used.
    const engine::core::ObjectRef<PlaneItemTooltip> self(this);
    static const SourceTag source("plane", korv::ItemId::None, 0);
    // A copy in the coroutine's own frame, so the request names the same item that the stock check
    // was made for, even if the member is bound anew meanwhile.
    const ItemStack stack = item;
    const bool enough = co_await UserGlobal::EnsureEnough(stack, &source, true);
    if (!enough || self.Get() == nullptr) co_return;
    auto request = std::make_shared<modules::Plane::CompleteOrder>();
    request->item = stack.ItemId();
    request->slotId = slot;
    std::shared_ptr<Inventory::RewardsResponse> response;
    {
        // The block ends the lock as soon as the answer arrives, or when the request throws, so
        // the reward animation and the closing run unlocked.
        stations_detail::ScreenLockScope lock;
        response = co_await *request;
    }
    PlaneItemTooltip* tooltip = self.Get();
    if (tooltip == nullptr) co_return;
    // Without a response no rewards fly, but the tooltip still closes. With no target rect the
    // rewards start from the tooltip itself.
    if (response != nullptr) {
        const engine::ui::UiRect* from = tooltip->target();
        RewardIcons::SpawnRewards(*response, from != nullptr ? from->Owner() : tooltip->Owner(), RewardSpawnAnimation::Drop);
    }
    tooltip->Close();
}

void PlaneItemTooltip::OnShowButtonClick() {
    // The local pointer keeps the hint alive through Close, so it can run once the tooltip has
    // been told to close.
    const std::shared_ptr<TutorialHint> hint = tutorial;
    Close();
    if (hint != nullptr) hint->Run(false);
}

// ---- PlaneScreen ----

korv::localization::StaticKeyClass PlaneScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "PlaneScreen";
    type.fields = {StaticKeyField::Key("LoadFullText", LoadFullText), StaticKeyField::Key("LoadNotFullText", LoadNotFullText),
                   StaticKeyField::Key("PlaneNotReady", PlaneNotReady),
                   StaticKeyField::Key("PlaneTimeoutText", PlaneTimeoutText)};
    return type;
}

GUIPromise<PlaneScreen> PlaneScreen::Show() { return ShowRaw<PlaneScreen>(); }

modules::Plane& PlaneScreen::plane() { return korv::Module<modules::Plane>::Instance(); }

void PlaneScreen::OnCreated() {
    RefreshOnChange<modules::Plane>();
    UIScreen<>::OnCreated();
    rewards.InitOnCreate();
    sendRewards.InitOnCreate();
    nextOrderList.InitOnCreate();
    // Turns a component reference into the scene object the listener takes, with null for an unset
    // reference. References that already hold a scene object are passed directly.
    auto objectOf = [](const auto& ref) -> engine::core::SceneObject* { return ref.Get() != nullptr ? &ref->Owner() : nullptr; };
    sendClick_.Listen(objectOf(sendButton), [this] { OnSendButtonClick(); });
    confirmClick_.Listen(objectOf(confirmSendButton), [this] { SendPlane(); });
    continueClick_.Listen(continueLoadingButton, [this] { SetActiveSendPanel(false); });
    callClick_.Listen(objectOf(callPlaneButton), [this] { CallPlane(); });
    itemClick_.Listen(objectOf(speedupItemButton), [this] { SpeedupForItemClick(); });
    itemHelpClick_.Listen(objectOf(speedupItemHelpButton), [this] { OnSpeedUpItemHelpClick(); });
}

void PlaneScreen::Refresh() {
    UIScreen<>::Refresh();
    RunLogged(RefreshFlow());
}

korv::Task<void> PlaneScreen::RefreshFlow() {
    const engine::core::ObjectRef<PlaneScreen> self(this);
    if (plane().CanStart()) {
        // While one redraw awaits the start, later ones leave without drawing; the first draws for
        // them once the module has answered.
        if (starting_) co_return;
        starting_ = true;
        auto request = std::make_shared<modules::Plane::Start>();
        request->cash = 0;
        // The exception is held so that starting_ is cleared on success and failure alike; a flag
        // left set would block every later start from this screen. The rethrow then skips Draw.
        std::exception_ptr failure;
        try {
            co_await *request;
        } catch (...) {
            failure = std::current_exception();
        }
        if (PlaneScreen* screen = self.Get()) screen->starting_ = false;
        if (failure) std::rethrow_exception(failure);
    }
    if (PlaneScreen* screen = self.Get()) screen->Draw();
}

void PlaneScreen::Draw() {
    modules::Plane& module = plane();
    const korv::Duration timeout = modules::Plane::data().timeout;
    // Two phases share this screen: loading until endTime, then waiting for the next plane until
    // endTime plus the timeout.
    const bool waiting = module.endTime.Passed();
    // With an endTime of 12:00 and a timeout of 4 hours, the countdown runs to 12:00 while loading
    // and to 16:00 while waiting. The refresh timer is set to the same moment, so the redraw comes
    // when the shown countdown ends.
    const korv::Timestamp shownEnd = waiting ? module.endTime + timeout : module.endTime;
    refreshTimer().Schedule(shownEnd);
    if (LText* label = timer.Get()) label->SetText(LocalizationUtils::TimeLeftString(shownEnd));
    ShowPart(timeLeftText, !waiting);
    ShowPart(timeLeftWaitPlaneText, waiting);

    const std::vector<std::shared_ptr<modules::Plane::Slot>> planeSlots = module.slots.value_or(std::vector<std::shared_ptr<modules::Plane::Slot>>());
    // The check for empty slots must come before the clamp below: size() - 1 on an empty vector
    // would wrap around to a huge index.
    for (std::size_t i = 0; i < planeSlots.size() && !slots.empty(); ++i) {
        PlaneSlotView* view = slots[std::min(i, slots.size() - 1)].Get();
        if (view == nullptr) continue;
        if (waiting || planeSlots[i] == nullptr) {
            view->Clear();
        } else {
            view->SetData(*planeSlots[i]);
        }
    }
    ShowPart(activePlate, !waiting);
    ShowPart(inactivePlate, waiting);

    const std::int32_t completed = module.CompletedSlots();
    std::vector<std::pair<std::vector<ItemStack>, bool>> rows;
    if (module.slotRewards) {
        for (std::size_t i = 0; i < module.slotRewards->size(); ++i) {
            // Rows are earned by the number of completed slots, not by which ones: with 2
            // completed, rows 0 and 1 are marked whichever slots were filled.
            rows.emplace_back((*module.slotRewards)[i], static_cast<std::int32_t>(i) < completed);
        }
    }
    stations_detail::ShowList(rewards, rows);
    stations_detail::ShowList(sendRewards, rows);

    // One loaded stack in any slot is enough, even if no slot is complete.
    canSend = std::any_of(planeSlots.begin(), planeSlots.end(), [](const std::shared_ptr<modules::Plane::Slot>& slot) {
        return slot != nullptr && std::any_of(slot->requiredItems.begin(), slot->requiredItems.end(), Loaded);
    });
    if (engine::ui::Button* button = sendButton.Get()) {
        if (auto* image = button->Owner().Get<engine::ui::SpriteImage>()) {
            // Only the look changes here. The button still takes clicks, so that OnSendButtonClick
            // can explain why the plane cannot leave.
            image->overrideSprite = canSend ? nullptr : inactiveButtonSprite.get();
            image->MarkMeshDirty();
        }
    }
    stations_detail::ShowList(nextOrderList, !planeSlots.empty() && planeSlots.front() != nullptr ? planeSlots.front()->requiredItems
                                                                                                  : std::vector<ItemStack>());

    const bool full = module.IsPlaneCompleted();
    // Runs on every redraw, so a full plane opens the panel by itself, and a redraw of one that is
    // not full closes a panel the player had opened.
    SetActiveSendPanel(full);
    ShowPart(fullText, full);
    ShowPart(notFullText, !full);
    ShowPart(confirmSendingText, !full);
    ShowPart(continueLoadingButton, !full);
    if (LText* label = sendHeader.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(full ? LoadFullText : LoadNotFullText));

    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (CashButton* button = callPlaneButton.Get(); button != nullptr && global != nullptr) {
        // The price is reckoned to the end of the whole cooldown in both phases, not to the end of
        // the countdown shown.
        button->SetCash(global->SpeedupCash(configs::SpeedupType::PlaneCooldown, module.endTime + timeout));
    }
    speedupItem = global != nullptr ? global->GetSpeedupInfo(configs::SpeedupType::PlaneCooldown).speedupItem : nullptr;
    if (ItemStackView* view = speedUpItemView.Get(); view != nullptr && speedupItem != nullptr) view->SetData(ItemStack::Item(speedupItem.get(), 1));

    if (engine::ui::SpriteImage* pilot = pilotIcon.Get()) {
        pilot->overrideSprite = full ? nullptr : pilotNotReady.get();
        // The two pilot sprites may differ in size, so the rect is fitted again after the switch.
        pilot->SetNativeSize();
        pilot->MarkMeshDirty();
    }
    // Whole hours of the full timeout, not of the time left: 14400 seconds give 4.
    if (LText* label = timeoutText.Get()) label->SetText(PlaneTimeoutText[timeout.Seconds() / 3600]);
}

void PlaneScreen::OnSendButtonClick() {
    // Reads the value of the last Draw rather than asking the module again.
    if (canSend) {
        SetActiveSendPanel(true);
        return;
    }
    engine::ui::UiRect* target = sendButton.Get() != nullptr ? sendButton->Owner().Get<engine::ui::UiRect>() : nullptr;
    (void)TextTooltip::Show(std::make_shared<korv::localization::Lkey<>>(PlaneNotReady), target, nullptr, nullptr,
                            TooltipPosition::Top);
}

void PlaneScreen::SendPlane() { RunLogged(Send()); }

korv::Task<void> PlaneScreen::Send() {
    const engine::core::ObjectRef<PlaneScreen> self(this);
    // Taken before Close and held in the coroutine frame until it ends, so input stays locked from
    // the closing of the screen through the request and the reward spawn.
    stations_detail::ScreenLockScope lock;
    Close();
    auto request = std::make_shared<modules::Plane::Send>();
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (PlaneScreen* screen = self.Get(); screen != nullptr && response != nullptr) {
        RewardIcons::SpawnRewards(*response, screen->Owner(), RewardSpawnAnimation::Drop);
    }
}

void PlaneScreen::CallPlane() {
    const CashButton* button = callPlaneButton.Get();
    // Sends the amount on the button, so the request carries the price the player saw.
    RunLogged(StartPlane(button != nullptr ? button->cash() : 0));
}

void PlaneScreen::SpeedupForItemClick() {
    // The null test must come first, as the count dereferences the item. It is null until a Draw
    // has found the global configs.
    if (speedupItem == nullptr || UserGlobal::InventoryCount(*speedupItem, false) < 1) {
        OnSpeedUpItemHelpClick();
        return;
    }
    // -1 makes the module take one speed-up item instead of cash.
    RunLogged(StartPlane(-1));
}

// The cash value picks the way of starting: a price from CallPlane or -1 for the item. Nothing is
// drawn here; the change of the module brings the redraw through RefreshOnChange.
korv::Task<void> PlaneScreen::StartPlane(std::int32_t cash) {
    auto request = std::make_shared<modules::Plane::Start>();
    request->cash = cash;
    stations_detail::ScreenLockScope lock;
    co_await *request;
}

void PlaneScreen::OnSpeedUpItemHelpClick() {
    ItemStackView* view = speedUpItemView.Get();
    if (view == nullptr) return;
    ItemStackTooltip::Show(view->stack(), RectOf(view), ItemStackSemantics::Requirement, nullptr, TooltipPosition::Top);
}

void PlaneScreen::StopPanelRoutine() {
    if (panelRoutine_) GuiContext::Current().routines().Stop(panelRoutine_);
    // Clearing the handle keeps a later call from stopping a routine that has already been
    // stopped.
    panelRoutine_ = {};
}

engine::loop::RoutineTask PlaneScreen::PanelRoutine(bool active, float seconds) {
    co_yield engine::loop::Seconds(seconds);
    if (engine::core::SceneObject* panel = sendPanel.Get()) panel->SetActive(active);
    // The routine clears its own handle as it finishes, so the next panel change does not try to
    // stop it.
    panelRoutine_ = {};
}

void PlaneScreen::SetActiveSendPanel(bool active) {
    // Must come first: a close still waiting for its fade would otherwise switch off a panel that
    // has just been reopened.
    StopPanelRoutine();
    engine::core::SceneObject* panel = sendPanel.Get();
    if (panel == nullptr) return;
    // Opening activates the panel before the fade so that it can be seen; closing leaves it active
    // until the fade is over. With a fade of 0.3 seconds, a closing panel is switched off 0.3
    // seconds later by PanelRoutine.
    if (active) panel->SetActive(true);
    auto* fade = panel->Get<AnimatedLayoutElement>();
    const float seconds = fade != nullptr ? fade->Fade(active, false) : 0;
    // Without a fade to wait for, the panel takes its state at once.
    if (seconds <= 0 || !Owner().ActiveInHierarchy()) {
        panel->SetActive(active);
        return;
    }
    panelRoutine_ = GuiContext::Current().routines().Start(*this, PanelRoutine(active, seconds));
}

void PlaneScreen::Close() {
    // The panel is told to close while the screen is still open, before the base class closes the
    // screen.
    SetActiveSendPanel(false);
    UIScreen<>::Close();
}

// ---- Registration ----

void RegisterPlaneScreenTypes(engine::content::ContentTypes& types) {
    // The strings are the names these types and methods are registered under, separate from the
    // C++ names, so renaming a method does not change its string.
    types.Component<PlaneScreen>("PlaneScreen");
    types.Invokable<PlaneScreen>("OnSendButtonClick", &PlaneScreen::OnSendButtonClick);
    types.Invokable<PlaneScreen>("SendPlane", &PlaneScreen::SendPlane);
    types.Invokable<PlaneScreen>("CallPlane", &PlaneScreen::CallPlane);
    types.Invokable<PlaneScreen>("SpeedupForItemClick", &PlaneScreen::SpeedupForItemClick);
    types.Invokable<PlaneScreen>("OnSpeedUpItemHelpClick", &PlaneScreen::OnSpeedUpItemHelpClick);
    types.Component<PlaneSlotView>("PlaneSlotView");
    types.Component<PlaneSlotRewardView>("PlaneSlotRewardView");
    types.Component<PlaneItem>("PlaneItem");
    types.Component<PlaneItemTooltip>("PlaneItemTooltip");
    types.Invokable<PlaneItemTooltip>("OnSendButtonClick", &PlaneItemTooltip::OnSendButtonClick);
    types.Invokable<PlaneItemTooltip>("OnShowButtonClick", &PlaneItemTooltip::OnShowButtonClick);
}

void RegisterPlaneScreenReflection(korv::TypeRegistrar& registrar) {
    // Hands each class's KeyClass to the registrar, so a new static text has to be added to the
    // KeyClass field list to be registered with the others.
    registrar.Type<PlaneScreen>("PlaneScreen", "tamrows::client::PlaneScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PlaneScreen::KeyClass));
    registrar.Type<PlaneItemTooltip>("PlaneItemTooltip", "tamrows::client::PlaneItemTooltip")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&PlaneItemTooltip::KeyClass));
}

}  // namespace tamrows::client
