/*
 * Opens a screen for the result of an item exchange. Show packs its arguments into one Data, the
 * callback given to ShowRaw hands that to SetData, and SetData fills the label and both lists that
 * OnCreated initialises.
 */
#include "client/features/events/season_pass/exchange_event_items_screen.h"

#include <memory>
#include <utility>

namespace tamrows::client {

GUIPromise<ExchangeEventItemsScreen> ExchangeEventItemsScreen::Show(std::vector<configs::ItemStack> given,
                                                                    std::vector<configs::ItemStack> received,
                                                                    korv::localization::Lkey<> message) {
    Data data{std::move(given), std::move(received), std::move(message)};
    return ShowRaw<ExchangeEventItemsScreen>([data = std::move(data)](ExchangeEventItemsScreen& screen) { screen.SetData(data); });
}

void ExchangeEventItemsScreen::OnCreated() {
    UIScreen<>::OnCreated();
    sellItemsList.InitOnCreate();
    rewardList.InitOnCreate();
}

void ExchangeEventItemsScreen::SetData(const Data& data) {
    // Stored first, because the label and both lists below read from data_ and not from the
    // argument.
    data_ = data;
    // Without a label the message is skipped and the lists are still filled.
    if (LText* label = eventName.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(data_.message));
    sellItemsList.SetData(data_.given);
    rewardList.SetData(data_.received);
}

void RegisterExchangeEventItemsScreenTypes(engine::content::ContentTypes& types) {
    types.Component<ExchangeEventItemsScreen>("ExchangeEventItemsScreen");
}

}  // namespace tamrows::client
