#pragma once

#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/characters/clothing/clothing_views.h"
#include "client/gui/components/data_view.h"
#include "client/gui/components/selection.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/ui_blueprint.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/progression/clothing.h"

namespace tamrows::client {

class CharacterEditorScreen;

// A body type (gender and skin) the avatar editor offers.
using CharacterEditorBodyType = std::pair<configs::AvatarBody::Gender, configs::AvatarBody::Modification>;

// One body type of the avatar editor: the body type's base sprite and the selection mark. Its
// button asks the editor to wear this body type. Main thread.
class CharacterEditorBodyTypeView : public BoundView<CharacterEditorScreen>,
                                    public ISelectable,
                                    public IDataView<CharacterEditorBodyType> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    // The selection mark.
    engine::core::ObjectRef<engine::core::SceneObject> check;
    configs::AvatarBody::Gender type = configs::AvatarBody::Gender::Female;
    configs::AvatarBody::Modification modification = configs::AvatarBody::Modification::White;

    // Clears the mark, keeps the pair and shows the base sprite of the body builder's body type for
    // it (none, logged, when the body builder asset cannot be had).
    void SetData(CharacterEditorBodyType data) override;
    // The selection mark.
    bool selected() const override;
    void SetSelected(bool value) override;
    // The owner's SelectBodyType with this view; nothing without an owner.
    void Click();
    // Its own button: Click.
    void OnCreated() override;

    CharacterEditorBodyTypeView() = default;
    CharacterEditorBodyTypeView(const CharacterEditorBodyTypeView& other);

    BOOST_DESCRIBE_CLASS(CharacterEditorBodyTypeView, (), (icon, check, type, modification), (), ())

private:
    bool selected_ = false;
    ButtonClickListener click_;
};

// The avatar editor's clothing cell: locked while the player may not wear the clothing on the
// edited body's type; "new" while its id is not in the editor's seen set, except that a locked
// clothing counts as new only while an active source offers it. A click (locked or not) puts the
// clothing on in the editor. Main thread.
class ClothingElementView : public ClothingViewBase {
public:
    // The avatar editor among the cell's parents (cached while it lives).
    CharacterEditorScreen* owner();

    bool IsKnown() override;
    void SetKnown() override;
    // Finds the editor first, then the base's fill.
    void SetData(std::shared_ptr<configs::ClothingData> clothing) override;
    // The base click, then the editor's TakeOnClothes with this cell.
    void Click() override;
    // Roleplaying::CanEquip of the clothing on the edited body's type is false.
    bool isLocked() override;
    // The edited body's type (Female without an editor).
    configs::AvatarBody::Gender bodyType() override;

    ClothingElementView() = default;
    ClothingElementView(const ClothingElementView& other) : ClothingViewBase(other) {}

    BOOST_DESCRIBE_CLASS(ClothingElementView, (ClothingViewBase), (), (), ())

private:
    engine::core::ObjectRef<CharacterEditorScreen> owner_;
};

}  // namespace tamrows::client
