#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/ui/controls.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// Tells the player, as an expedition closes, which of its items were taken (they have no use
// outside it) and what they became. Opened by the expedition's closing flow. Main thread.
class ResourceConversionScreen : public UIScreen<> {
public:
    struct Data {
        // The converted expedition items.
        std::vector<configs::ItemStack> resources;
        // What they became.
        std::vector<configs::ItemStack> rewards;
        korv::localization::LStringPtr headerText;
        // Caption above the converted items.
        korv::localization::LStringPtr resourcesText;
        // Caption above the rewards.
        korv::localization::LStringPtr rewardsText;
    };

    static inline korv::localization::Lkey<> DefaultResourcesText = "Эти ресурсы больше никуда нельзя использовать:";
    static inline korv::localization::Lkey<> DefaultRewardsText = "Поэтому они были превращены в монеты:";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    ResourceConversionScreen() = default;
    ResourceConversionScreen(const ResourceConversionScreen& other);

    // Opens the screen with the data; callers wait on the promise's close task.
    static GUIPromise<ResourceConversionScreen> Show(Data data);
    // One item view per stack in each list, in order, and the three texts.
    void SetData(const Data& data);
    // Listens to the close button.
    void OnCreated() override;

    // Authored parts.
    ItemStackList resources, rewards;
    engine::core::ObjectRef<LText> header, resourcesText, rewardsText;
    // The button that closes the screen.
    engine::core::ObjectRef<engine::ui::Button> closeButton;

    BOOST_DESCRIBE_CLASS(ResourceConversionScreen, (), (resources, rewards, header, resourcesText, rewardsText, closeButton), (), ())

private:
    std::optional<engine::core::Subscription> closeClick_;
};

}  // namespace tamrows::client
