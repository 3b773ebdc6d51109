/*
 * Lets the player look through a list of orders, check the price of one and place it. Refresh
 * fills the rows from the catalogue; a row's button passes its entry up to the screen, which hands
 * it to the one cost tooltip, and the tooltip's start button passes the entry back to the screen.
 * Start then runs as a coroutine that sends the request, spawns the rewards and opens a countdown
 * from the station module's values. The row, the tooltip and the coroutine each hold their own
 * copy of the entry, so a list redraw does not change an order under way.
 */
#include "client/screens/home/stations/research_station_screen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltime_left.h"
#include "client/presentation/reward_icons.h"
#include "client/screens/home/stations/detail/station_flow.h"
#include "client/widgets/one_purchase.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/economy/shared_utils.h"
#include "shared/modules/home/research_station.h"

namespace tamrows::client {

namespace {

using configs::ItemStack;
using ResearchItem = configs::ResearchStationData::ResearchItem;

// One result type serves two uses: SetText takes it directly, and the [0] slots of
// ResearchCostText and TooltipText take it as their argument.
korv::localization::LStringPtr NameOf(const ItemStack& stack) {
    return std::make_shared<korv::localization::Lkey<>>(ItemStackExtensions::GetName(stack));
}

}  // namespace

// ---- ResearchItemView ----

void ResearchItemView::OnCreated() {
    click_.Listen(button.Get() != nullptr ? &button->Owner() : nullptr, [this] { OnResearchButtonClick(); });
}

// Keeps the whole entry, not just the displayed parts, because the click handler later needs its
// cost as well. Each widget is optional, and a missing one is skipped.
void ResearchItemView::SetData(ResearchItem entry) {
    item_ = std::move(entry);
    if (LText* label = itemName.Get()) label->SetText(NameOf(item_.item));
    if (ItemStackView* view = itemView.Get()) view->SetData(item_.item);
    if (LText* label = timer.Get()) label->SetText(std::make_shared<LDuration>(item_.duration));
}

// The view's own rectangle goes along as the anchor for the tooltip. Without an owning screen or a
// rectangle the press does nothing.
void ResearchItemView::OnResearchButtonClick() {
    ResearchStationScreen* screen = owner();
    engine::ui::UiRect* rect = Owner().Get<engine::ui::UiRect>();
    if (screen != nullptr && rect != nullptr) screen->ShowCost(item_, *rect);
}

// ---- ResearchStationCostTooltip ----

void ResearchStationCostTooltip::OnCreated() {
    InlineTooltip::OnCreated();
    // The cost list is held by value and set up by hand here, so that it is ready before SetData
    // first fills it.
    cost.InitOnCreate();
    screen_ = FindInParents<ResearchStationScreen>(true);
    click_.Listen(button.Get() != nullptr ? &button->Owner() : nullptr, [this] { OnStartButtonClick(); });
}

// Binding comes before ShowAt, so the tooltip appears with this entry's title, costs and button
// state.
void ResearchStationCostTooltip::Show(const ResearchItem& entry, engine::ui::UiRect& target) {
    SetData(entry);
    ShowAt(target);
}

void ResearchStationCostTooltip::SetData(const ResearchItem& entry) {
    data_ = entry;
    if (LText* label = title.Get()) label->SetText(ResearchCostText[NameOf(data_.item)]);
    stations_detail::ShowList(cost, data_.cost);
    if (engine::ui::Button* start = button.Get()) {
        // Compares each stack by itself: with costs of 5 and 2 against holdings of 5 and 1, the
        // second fails and the button is disabled. An empty cost list leaves it enabled. The
        // result is a snapshot, computed only when an entry is bound.
        start->interactable = std::all_of(data_.cost.begin(), data_.cost.end(),
                                          [](const ItemStack& stack) { return SharedUtils::GetCurrentCount(stack) >= stack.amount; });
    }
}

void ResearchStationCostTooltip::OnStartButtonClick() {
    if (ResearchStationScreen* screen = screen_.Get()) screen->StartResearch(data_);
    Close();
}

// ---- ResearchStationScreen ----

korv::localization::StaticKeyClass ResearchStationScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ResearchStationScreen";
    type.fields = {StaticKeyField::Key("TooltipText", TooltipText), StaticKeyField::Key("TooltipTitle", TooltipTitle)};
    return type;
}

namespace {
korv::localization::StaticKeyClass ResearchCostKeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ResearchStationCostTooltip";
    type.fields = {korv::localization::StaticKeyField::Key("ResearchCostText", ResearchStationCostTooltip::ResearchCostText)};
    return type;
}
}  // namespace

GUIPromise<ResearchStationScreen> ResearchStationScreen::Show() { return ShowRaw<ResearchStationScreen>(); }

void ResearchStationScreen::OnCreated() {
    UIScreen<>::OnCreated();
    items.InitOnCreate();
}

void ResearchStationScreen::Refresh() {
    const std::shared_ptr<configs::ResearchStationData> data = configs::ResearchStationData::Instance();
    // A missing catalogue gives an empty list, which clears the rows instead of leaving old ones.
    stations_detail::ShowList(items, data != nullptr ? data->items : std::vector<ResearchItem>());
    UIScreen<>::Refresh();
}

void ResearchStationScreen::ShowCost(const ResearchItem& entry, engine::ui::UiRect& target) {
    if (ResearchStationCostTooltip* tooltip = costTooltip.Get()) tooltip->Show(entry, target);
}

// Start takes its entry by value because this reference points into the tooltip, while the
// coroutine may outlive the tooltip's current binding.
void ResearchStationScreen::StartResearch(const ResearchItem& entry) { RunLogged(Start(entry)); }

korv::Task<void> ResearchStationScreen::Start(ResearchItem entry) {
    // The screen can be destroyed while the request is awaited, so after the await it is reached
    // only through this reference.
    const engine::core::ObjectRef<ResearchStationScreen> self(this);
    auto request = std::make_shared<modules::ResearchStation::Start>();
    request->item = std::move(entry);
    {
        // The lock covers the request and the reward icons. The inner block ends it before the
        // countdown box opens and the screen closes.
        stations_detail::ScreenLockScope lock;
        const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
        if (ResearchStationScreen* screen = self.Get(); screen != nullptr && response != nullptr) {
            RewardIcons::SpawnRewards(*response, screen->Owner(), RewardSpawnAnimation::Drop);
        }
    }
    // The box reads the item and end time from the module after the request, not from the entry.
    // An end time of 12:30 read at 12:00 gives a 30-minute countdown.
    const modules::ResearchStation& station = korv::Module<modules::ResearchStation>::Instance();
    (void)TimerMessageBox::Show(std::make_shared<korv::localization::Lkey<>>(TooltipTitle), TooltipText[NameOf(station.item)],
                                station.endTime - korv::Timestamp::Now());
    if (ResearchStationScreen* screen = self.Get()) screen->Close();
}

// ---- Registration ----

void RegisterResearchStationScreenTypes(engine::content::ContentTypes& types) {
    types.Component<ResearchStationScreen>("ResearchStationScreen");
    types.Component<ResearchItemView>("ResearchItemView");
    types.Invokable<ResearchItemView>("OnResearchButtonClick", &ResearchItemView::OnResearchButtonClick);
    types.Component<ResearchStationCostTooltip>("ResearchStationCostTooltip");
    types.Invokable<ResearchStationCostTooltip>("OnStartButtonClick", &ResearchStationCostTooltip::OnStartButtonClick);
}

void RegisterResearchStationScreenReflection(korv::TypeRegistrar& registrar) {
    registrar.Type<ResearchStationScreen>("ResearchStationScreen", "tamrows::client::ResearchStationScreen")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ResearchStationScreen::KeyClass));
    registrar.Type<ResearchStationCostTooltip>("ResearchStationCostTooltip", "tamrows::client::ResearchStationCostTooltip")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&ResearchCostKeyClass));
}

}  // namespace tamrows::client
