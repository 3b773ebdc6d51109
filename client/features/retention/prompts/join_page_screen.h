#pragma once

#include <functional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/widgets/item_stack_view.h"
#include "engine/core/object_ref.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The invitation to join the game's page on a social network, with the reward an expedition node
// gives for it: players whose login country is Russia are sent to the VK page, all others to the
// Facebook page, in the network's app when it is installed, else in the browser. Awaiting the
// screen gives true after the join button, false when it closed otherwise. The addresses come
// from the build parameters (LaunchParameters::appPages) where the screen's own are empty.
// Main thread.
class JoinPageScreen : public UIScreen<bool>, public IDataView<configs::ItemStack> {
public:
    std::string FacebookPageUrl;
    std::string FacebookPageId;
    std::string VKPageUrl;
    std::string VKPagePageId;
    engine::core::ObjectRef<engine::core::SceneObject> VkButton;
    engine::core::ObjectRef<engine::core::SceneObject> FacebookButton;
    engine::core::ObjectRef<ItemStackView> rewardView;

    static GUIPromise<JoinPageScreen> Show(const configs::ItemStack& reward);
    // The login country of the profile is RU.
    static bool IsRuSegment();
    // Whether the app of a network is installed, by its scheme; tests replace it.
    static std::function<bool(const std::string& scheme)>& AppInstalled();

    // Shows the reward and the network's button.
    void SetData(configs::ItemStack reward) override;
    // Opens the network's page and closes with true.
    void JoinButtonOnClick();

    BOOST_DESCRIBE_CLASS(JoinPageScreen, (),
                         (FacebookPageUrl, FacebookPageId, VKPageUrl, VKPagePageId, VkButton, FacebookButton, rewardView), (), ())
};

}  // namespace tamrows::client
