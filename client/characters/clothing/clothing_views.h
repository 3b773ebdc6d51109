#pragma once

#include <cstdint>
#include <memory>

#include <boost/describe/class.hpp>

#include "client/characters/clothing/clothes_status.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/selection.h"
#include "client/gui/components/sprite_field.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/debug_click_handler.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lstring.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class ClothingCraftScreen;
class ClothingGroupView;

// A screen that lists clothes by group tabs (the tailor, the avatar editor): what its group tabs
// and cells ask of it. The cells hold it by table reference, so an implementer is a component and
// answers its table identity. Main thread.
class IClothingScreen {
public:
    virtual ~IClothingScreen() = default;
    // Whether the group (None: every group) holds something the player has not seen yet.
    virtual bool HasNewItems(configs::ClothingGroupType group) = 0;
    // Makes the tab the selected one and shows its group.
    virtual void SelectClothingGroup(ClothingGroupView& groupView) = 0;
    // The status of every clothing that has one, as last computed by the screen.
    virtual const ClothesStatusMap& clothingStatus() const = 0;

    // The implementing component's table identity (engine::core::TableEntry's).
    virtual engine::core::ObjectTable& Table() const = 0;
    virtual std::uint32_t Slot() const = 0;
    virtual std::uint32_t Generation() const = 0;
};

// The base of the clothing cells of the tailor and the avatar editor: one clothing with its icon,
// background, locked and "new" marks, selection frame and the time left of the offer that makes it
// available. A click on a locked cell explains how to get the clothing. Main thread.
class ClothingViewBase : public engine::core::Component,
                         public ISelectable,
                         public IDebugClickHandler,
                         public IDataView<std::shared_ptr<configs::ClothingData>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> background, icon;
    // The background sprites of an available and of a locked cell, plain and premium.
    SpriteField regularBg, premiumBg, lockedBg, lockedPremiumBg;
    float lockedAlpha = 1;
    // The locked mark, the "new" mark and the selection frame.
    engine::core::ObjectRef<engine::core::SceneObject> locked, excMark, active;
    engine::core::ObjectRef<LText> timer;
    bool _selected = false;
    // Shown with the "new" mark since the cell was last filled.
    bool isNew = false;
    std::shared_ptr<configs::ClothingData> data;

    bool selected() const override { return _selected; }
    // Stores the flag and updates the cell.
    void SetSelected(bool value) override;
    // Shows a debug message box with the clothing's name, titled "Clothing name"; handled.
    bool HandleDebugClick(ICheatInterface* cheats) override;
    // Whether the player has seen the clothing in this kind of cell.
    virtual bool IsKnown() = 0;
    // Marks the clothing as seen for this kind of cell.
    virtual void SetKnown() = 0;
    // Stores the clothing, shows its icon for the cell's body type, clears the selection, and
    // shows the "new" mark when it is not known yet.
    void SetData(std::shared_ptr<configs::ClothingData> clothing) override;
    // Clears the "new" flag; a locked cell then explains how to get the clothing: the source's
    // tooltip with a go button when the requirement is met, else the requirement's text.
    virtual void Click();
    // Whether the cell shows the clothing as not available.
    virtual bool isLocked() = 0;
    // The body type whose icon the cell shows.
    virtual configs::AvatarBody::Gender bodyType() = 0;
    // Redraws the marks, the timer and the background from the state; a cell shown as new marks
    // its clothing as seen at once (the mark stays until the cell is filled again).
    virtual void UpdateStatus();
    // Its own button: Click.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ClothingViewBase, (),
                         (background, icon, regularBg, premiumBg, lockedBg, lockedPremiumBg, lockedAlpha, locked, excMark, active, timer,
                          _selected),
                         (), ())

protected:
    // A text tooltip at the cell, above or below it, with the go button; a press leads the player
    // to the clothing's source.
    korv::Task<void> ShowTooltipAndGoToClothingSource(korv::localization::LStringPtr text);
    // The background and the icon's alpha as UpdateStatus sets them, for cells that change them.
    void SetLook(const engine::render::Sprite* sprite, float iconAlpha);
    // The screen of type T among the cell's parents (inactive ones too), looked up once and kept
    // in `cache` while it lives.
    template <class T>
    T* CachedParent(engine::core::ObjectRef<T>& cache) {
        if (T* cached = cache.Get()) return cached;
        T* found = FindInParents<T>(true);
        cache = found;
        return found;
    }

private:
    ButtonClickListener click_;
};

// The tailor's clothing cell: unlocked once the pattern or the clothing is owned, marked crafted
// when the clothing is in the wardrobe; "new" while its pattern is not in the tailor's seen set. A
// click selects it in its tailor screen. Main thread.
class ClothingCraftElementView : public ClothingViewBase {
public:
    // The backgrounds of a crafted clothing, plain and premium.
    SpriteField craftedBg, craftedPremiumBg;
    float craftedIconAlpha = 1;
    engine::core::ObjectRef<engine::core::SceneObject> crafted;

    // The tailor screen among the cell's parents (cached while it lives).
    ClothingCraftScreen* owner();

    bool IsKnown() override;
    void SetKnown() override;
    // Finds the tailor screen first, then the base's fill.
    void SetData(std::shared_ptr<configs::ClothingData> clothing) override;
    void Click() override;
    // Unless the screen's status of the clothing is HasPattern, HasClothes or HasClothesAuto.
    bool isLocked() override;
    // The player's gender.
    configs::AvatarBody::Gender bodyType() override;
    void UpdateStatus() override;

    ClothingCraftElementView() = default;
    ClothingCraftElementView(const ClothingCraftElementView& other);

    BOOST_DESCRIBE_CLASS(ClothingCraftElementView, (ClothingViewBase), (craftedBg, craftedPremiumBg, craftedIconAlpha, crafted), (), ())

private:
    engine::core::ObjectRef<ClothingCraftScreen> owner_;
};

// A group tab of a clothing screen: the group's icon, the selection colours and the badge of new
// clothes in the group. Bound to the nearest IClothingScreen among its parents. Main thread.
class ClothingGroupView : public BoundView<IClothingScreen>, public ISelectable, public IDataView<configs::ClothingGroupType> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon, background;
    // None for the tab of every group.
    configs::ClothingGroupType group = configs::ClothingGroupType::None;
    bool _selected = false;
    engine::math::Color regularColor{1, 1, 1, 1};
    engine::math::Color selectedColor{1, 1, 1, 1};
    engine::core::ObjectRef<engine::core::SceneObject> notification;

    // Stores the group; for a real group shows its customisation icon and the badge when the
    // owner has new clothes in it; the tab of every group has no badge.
    void SetData(configs::ClothingGroupType value) override;
    // Asks the owner screen to select this tab.
    void Select();
    bool selected() const override { return _selected; }
    // Colours the background; deselecting also hides the badge.
    void SetSelected(bool value) override;
    // Its own button: Select.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(ClothingGroupView, (),
                         (icon, background, group, _selected, regularColor, selectedColor, notification), (), ())

private:
    ButtonClickListener click_;
};

// Names the tailor's screen, cells and group tab and their button actions for scene files.
void RegisterClothingCraftTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
