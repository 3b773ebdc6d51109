/*
 * Shows two item lists with their captions and closes on a button click; Show passes the data to
 * SetData once the screen is available.
 */
#include "client/features/expeditions/runtime/resource_conversion_screen.h"

#include <utility>

namespace tamrows::client {

korv::localization::StaticKeyClass ResourceConversionScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ResourceConversionScreen";
    type.fields = {StaticKeyField::Key("DefaultResourcesText", DefaultResourcesText),
                   StaticKeyField::Key("DefaultRewardsText", DefaultRewardsText)};
    return type;
}

// The close subscription is deliberately not copied: its callback captures the source screen, so a
// copy would close the wrong one. The copy subscribes for itself in OnCreated.
ResourceConversionScreen::ResourceConversionScreen(const ResourceConversionScreen& other)
    : UIScreen<>(other), resources(other.resources), rewards(other.rewards), header(other.header),
      resourcesText(other.resourcesText), rewardsText(other.rewardsText), closeButton(other.closeButton) {}

void ResourceConversionScreen::OnCreated() {
    UIScreen<>::OnCreated();
    // Keeps a repeated call from adding a second listener.
    if (closeClick_.has_value()) return;
    if (engine::ui::Button* button = closeButton.Get()) closeClick_ = button->onClick.AddListener([this] { Close(); });
}

GUIPromise<ResourceConversionScreen> ResourceConversionScreen::Show(Data data) {
    // The callback owns the data, so it stays valid if the screen is set up after Show returns.
    return ShowRaw<ResourceConversionScreen>([data = std::move(data)](ResourceConversionScreen& screen) { screen.SetData(data); });
}

void ResourceConversionScreen::SetData(const Data& data) {
    resources.SetData(data.resources);
    rewards.SetData(data.rewards);
    if (LText* label = header.Get()) label->SetText(data.headerText);
    if (LText* label = resourcesText.Get()) label->SetText(data.resourcesText);
    if (LText* label = rewardsText.Get()) label->SetText(data.rewardsText);
}

}  // namespace tamrows::client
