#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/ui_blueprint_view.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"

namespace tamrows::client {

// The screen that presents one decor: its 3D object, its caption, and, for a decor with charge
// rewards, those rewards with how often it brings them. Main thread.
class DecorInfoScreen : public UIScreen<>, public IDataView<std::shared_ptr<const configs::PlayerDecorData>> {
public:
    engine::core::ObjectRef<LText> header, bonusText;
    engine::core::ObjectRef<UIBlueprintView> decorView;
    engine::core::ObjectRef<engine::core::SceneObject> bonusGroup;
    ItemStackList bonusView;
    // The decor shown.
    std::shared_ptr<const configs::PlayerDecorData> decor;

    // Opens the screen for `decor` (no skin); an empty promise for a null decor.
    static GUIPromise<DecorInfoScreen> Show(std::shared_ptr<const configs::PlayerDecorData> decor);
    // The decor a stack awards: its special reward when that is a decor, else null.
    static std::shared_ptr<const configs::PlayerDecorData> DecorOf(const configs::ItemStack& stack);
    // Shows the decor's object in decorView, its caption in the header, and the bonus group only
    // when it has charge rewards: the rewards and the bonus text of the charged decor tooltip.
    void SetData(std::shared_ptr<const configs::PlayerDecorData> value) override;

    void OnCreated() override;

    DecorInfoScreen() = default;
    DecorInfoScreen(const DecorInfoScreen& other)
        : UIScreen<>(other),
          header(other.header),
          bonusText(other.bonusText),
          decorView(other.decorView),
          bonusGroup(other.bonusGroup),
          bonusView(other.bonusView) {}

    BOOST_DESCRIBE_CLASS(DecorInfoScreen, (), (header, bonusText, decorView, bonusGroup, bonusView), (), ())
};

}  // namespace tamrows::client
