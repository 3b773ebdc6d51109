/*
 * Warns that a location is closing and asks whether the player wants to move to it. Show opens the
 * screen, fills it through SetData and yields a bool, which is true when the move button closes
 * the screen. The texts come from the expedition's data, and missing data still gives a message
 * and a zero timer.
 */
#include "client/features/expeditions/map/close_location_warning_screen.h"

#include <memory>

#include "client/features/expeditions/map/detail/location_state.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltime_left.h"
#include "shared/configs/live/expeditions/expedition_data.h"

namespace tamrows::client::world_map {

korv::localization::StaticKeyClass CloseLocationWarningScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "CloseLocationWarningScreen";
    type.fields = {StaticKeyField::Key("ExpeditionClosing", ExpeditionClosing), StaticKeyField::Key("GameEventClosing", GameEventClosing),
                   StaticKeyField::Key("Header", Header)};
    return type;
}

// Both arguments are captured by reference, so they must stay alive until the screen has been set
// up.
korv::Task<bool> CloseLocationWarningScreen::Show(const configs::ISceneAccessToken& from, const ActiveExpedition& expedition) {
    return ShowAndWait<CloseLocationWarningScreen>(
        [&from, &expedition](CloseLocationWarningScreen& screen) { screen.SetData(from, expedition); });
}

void CloseLocationWarningScreen::SetData(const configs::ISceneAccessToken& from, const ActiveExpedition& expedition) {
    if (LText* label = header.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(Header));
    // Stays null when the expedition has no data or no scene access node; SceneCaption is then
    // called with null.
    const configs::ISceneAccessToken* closing = nullptr;
    const std::shared_ptr<configs::ExpeditionData>& data = expedition.data();
    if (data != nullptr) {
        for (const auto& node : data->elements) {
            // The first scene access node in element order is taken: with another node, location A
            // and location B, the message names A.
            if (const auto* location = dynamic_cast<const configs::ENodeSceneAccess*>(node.get())) {
                closing = location;
                break;
            }
        }
    }
    // The caption of the location the player comes from goes first, that of the closing one
    // second.
    if (LText* label = message.Get()) label->SetText(ExpeditionClosing(detail::SceneCaption(&from), detail::SceneCaption(closing)));
    if (LText* label = timer.Get()) {
        label->SetText(std::make_shared<LDuration>(data != nullptr ? data->shutDownTimer : korv::Duration::Zero,
                                                   &korv::localization::DurationFormat::Long()));
    }
}

void CloseLocationWarningScreen::MoveToLocationButtonClick() { CloseWithResult(true); }

void CloseLocationWarningScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    move_.Listen(moveButton, [this] { MoveToLocationButtonClick(); });
}

}  // namespace tamrows::client::world_map
