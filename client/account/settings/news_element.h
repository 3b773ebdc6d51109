#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/framework/core/task.h"
#include "shared/framework/serialization/object_id.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class SettingsScreen;

// One row of the settings screen's news tab: the item's icon, title and text, an optional
// downloaded picture, the "new" marker while the item is not in the known-news set, and a button
// that collects the item's gift or opens its in-game action, which runs from the main screen
// through the popup queue. Main thread.
class NewsElement : public engine::core::Component, public IDataView<configs::ClientNews> {
public:
    // The row's turn in the popup queue (user-action priority): opens the in-game action. The queue
    // holds this and not the row, whose scene may unload before the turn comes; one per row, so a
    // second click before the turn queues nothing more.
    class ActionPopup final : public IShowLaterScreen {
    public:
        std::string action;
        korv::Task<void> ShowScreen() override;
        std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::UserAction); }
    };

    // The detail of the "NewsClick" event: the item's id as 24 lower-case hex digits and its action.
    struct NewsDetail {
        std::string newsId;
        std::string action;
        // The compact JSON object {"newsId":...,"action":...}, members in this order.
        std::string ToJson() const;
    };

    // Authored: the icon, the title and text, the button with its caption and gift icon, the new
    // marker, the icon shown while the item's own loads (or when it has none) and the picture.
    engine::core::ObjectRef<engine::ui::SpriteImage> image;
    engine::core::ObjectRef<LText> header, message, buttonText;
    engine::core::ObjectRef<engine::core::SceneObject> button, buttonGiftIcon, newMarker;
    SpriteField defaultIcon;
    engine::core::ObjectRef<engine::ui::SpriteImage> imageUrl;

    // The item the row shows, whether its gift waits to be collected, its id and whether it is new.
    configs::ClientNews news;
    bool hasGift = false;
    korv::ObjectId Id;
    bool IsNew = false;

    // The pictures downloaded so far by address, shared by every row for the life of the process.
    static std::map<std::string, std::shared_ptr<const engine::render::Sprite>>& loadedCache();

    // The catalogue name of an item's icon: "News/" and the name without a leading "Icons/" (in
    // any letter case).
    static std::string IconName(const std::string& image);

    // Shows the item: icon, texts, gift and button, the new marker and the picture (from the cache,
    // else downloaded by a routine of the row).
    void SetData(configs::ClientNews data) override;
    // The row's button: sends "NewsClick" (awaited); a gift not yet collected is claimed and shown
    // on the reward screen, then the owning screen's list is refreshed; an action closes the screens
    // down to the main screen and queues the row, whose turn opens the action. A failed step ends
    // the click. Returns at once on a row whose screen is gone.
    korv::Task<void> GoClick();
    // What the row queues for its action (made with the row).
    const std::shared_ptr<ActionPopup>& actionPopup() const { return actionPopup_; }

    // Binds the button to GoClick (its failure logged).
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NewsElement, (),
                         (image, header, message, buttonText, button, buttonGiftIcon, newMarker, defaultIcon, imageUrl),
                         (), ())

private:
    void ShowIcon();
    void ShowPicture();
    ButtonClickListener click_;
    std::shared_ptr<ActionPopup> actionPopup_ = std::make_shared<ActionPopup>();
};

// The settings screen's news row type.
void RegisterNewsElementTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
