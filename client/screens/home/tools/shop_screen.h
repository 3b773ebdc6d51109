#pragma once

#include <memory>
#include <optional>
#include <set>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/tools/tool_screen.h"
#include "client/widgets/item_stack_view.h"
#include "client/world_objects/shop/shop_item.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/world/shop_content.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/requirement.h"

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class ShopScreen;
class ShopItemView;

// A tab of the shop: one page; its dot shows while the page has an available item not seen yet,
// and goes once the tab is selected. Main thread.
class ShopTab : public Tab, public ISelectable, public IDataView<std::shared_ptr<configs::ShopPage>> {
public:
    engine::core::ObjectRef<engine::core::SceneObject> notification;
    std::shared_ptr<configs::ShopPage> page;

    // Keeps the page, shows its icons, starts unselected with the dot of its unseen items.
    void SetData(std::shared_ptr<configs::ShopPage> data) override;
    // Makes this tab the shop's selected one.
    void SelectClick() override;
    bool selected() const override { return Tab::selected(); }
    // A selected tab hides its dot and shows its active icon.
    void SetSelected(bool value) override;

    BOOST_DESCRIBE_CLASS(ShopTab, (Tab), (notification), (), ())
};

// The icon of a shop card: a click forwards to its card; an unlocked draggable item's icon can be
// dragged out of the shop, and once the finger reaches the world the shop closes and the item's
// purchase starts under the finger, holding it. Main thread.
class ShopItemViewIcon : public TouchReactionButton,
                         public engine::ui::BeginDragReceiver,
                         public engine::ui::DragReceiver,
                         public engine::ui::EndDragReceiver,
                         public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> iconView;
    // The graphic that catches touches.
    engine::core::ObjectRef<engine::ui::UiGraphic> raycastTarget;
    bool dragAllowed = false;
    std::shared_ptr<ShopItem> shopItem;
    // The icon's parent inside the card.
    engine::core::ObjectRef<engine::core::SceneObject> defaultParent;

    ShopItemViewIcon() = default;
    ShopItemViewIcon(const ShopItemViewIcon& other)
        : TouchReactionButton(other), iconView(other.iconView), raycastTarget(other.raycastTarget) {}

    // Keeps the item, catches touches, shows its icon and remembers the current parent.
    void SetData(const std::shared_ptr<ShopItem>& item);
    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;
    void OnPointerClick(engine::ui::PointerData& data) override;
    // Back under its card at its slot with the default material, catching touches again.
    void FinishDragging();

    BOOST_DESCRIBE_CLASS(ShopItemViewIcon, (TouchReactionButton), (iconView, raycastTarget), (), ())
};

// A shop card: caption, price or requirement, counter, icon and the new-item marker. Main thread.
class ShopItemView : public BoundView<ShopScreen>, public IDataView<std::shared_ptr<ShopItem>>, public engine::ui::PointerClickReceiver {
public:
    engine::core::ObjectRef<LText> caption, prerequisites;
    SimpleList<ItemStackView> cost;
    engine::core::ObjectRef<LText> counter;
    engine::core::ObjectRef<ShopItemViewIcon> icon;
    engine::core::ObjectRef<engine::core::SceneObject> prerequisiteGroup;
    std::shared_ptr<ShopItem> shopItem;
    Requirement requirement;
    engine::core::ObjectRef<engine::core::SceneObject> newMarker;
    engine::core::ObjectRef<engine::ui::SpriteImage> iconMarker;

    ShopItemView() = default;
    ShopItemView(const ShopItemView& other)
        : BoundView(other), caption(other.caption), prerequisites(other.prerequisites), cost(other.cost), counter(other.counter),
          icon(other.icon), prerequisiteGroup(other.prerequisiteGroup), newMarker(other.newMarker), iconMarker(other.iconMarker) {}

    bool unlocked() const { return requirement.met(); }
    // Shows the item; an unlocked item with an id joins the seen set after its marker was decided.
    void SetData(std::shared_ptr<ShopItem> data) override;
    // A locked card ignores clicks; otherwise the purchase starts at the screen centre.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ShopItemView, (), (caption, prerequisites, cost, counter, icon, prerequisiteGroup, newMarker, iconMarker), (),
                         ())
};

// The build and decoration shop: tabs of the shop pages and the cards of the selected page. It is
// a map tool (a tap on empty world closes it) and closes itself when another screen opens over it
// (the editing tool of a purchase). Main thread.
class ShopScreen : public ToolScreen<bool>, public ISelectionGroup<ShopTab> {
public:
    static inline korv::localization::Lkey<> Header = "Shop";
    static inline korv::localization::Lkey<> HeaderStorage = "Storage";

    SimpleList<ShopItemView> shopItems;
    SimpleList<ShopTab> tabs;
    engine::core::ObjectRef<LText> headerText;
    engine::core::ObjectRef<engine::core::SceneObject> storageEmpty;
    SimpleSelectionGroup<ShopTab> selectedTab;

    ShopScreen() = default;
    ShopScreen(const ShopScreen& other)
        : ToolScreen(other), shopItems(other.shopItems), tabs(other.tabs), headerText(other.headerText), storageEmpty(other.storageEmpty) {}

    static GUIPromise<ShopScreen> Show();

    ShopTab* selected() const override { return selectedTab.selected(); }
    // Selects the tab and shows its page.
    void SetSelected(ShopTab* tab) override;
    // Awaits the item's purchase on the home scene; refreshes when the shop is still active.
    korv::Task<void> Purchase(std::shared_ptr<ShopItem> item, engine::math::Vector2 position, bool captureControl);

    // Tutorial hooks: the tab holding the config, the card of the config, and the card after a
    // forced click on its tab (none for a locked item, after pointing at it).
    std::optional<int> GetTab(const configs::GameItem& target) const;
    ShopItemView* GetElement(const configs::GameItem& target) const;
    korv::Task<ShopItemView*> TutorialSelectElemeent(std::shared_ptr<configs::GameItem> target);

    void FirstRefresh() override;
    void Refresh() override;
    korv::Task<void> OnDeactivate(bool pop) override;
    void OnCreated() override;

    // Items first seen during this opening: their cards keep the new-item marker through the
    // refreshes of the same opening (the opening itself refreshes more than once).
    bool SeenFirstNow(korv::ItemId id) const { return firstSeen_.count(id) != 0; }
    void MarkSeenFirstNow(korv::ItemId id) { firstSeen_.insert(id); }

    static korv::localization::StaticKeyClass KeyClass();

    BOOST_DESCRIBE_CLASS(ShopScreen, (), (shopItems, tabs, headerText, storageEmpty), (), ())

private:
    void ShowSelectedPage();
    std::set<korv::ItemId> firstSeen_;
};

void RegisterShopScreenTypes(engine::content::ContentTypes& types);
void RegisterShopScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
