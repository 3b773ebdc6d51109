#pragma once

#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/event.h"
#include "shared/profile/icon.h"
#include "client/gui/components/sprite_field.h"

namespace tamrows::client {

// A small view of one sprite in `image` (the own object's image when not set): a sprite directly, or an Icon through the icon slot of
// GuiServices (its texture shown whole). Main thread.
class SimpleIconView : public engine::core::Component, public IDataView<const engine::render::Sprite*> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> image;

    void SetData(const engine::render::Sprite* sprite) override;
    using IDataView<const engine::render::Sprite*>::SetData;
    // The icon's texture from the icon slot (none: no sprite).
    void SetData(const Icon& icon);

private:
    // The sprite over an icon's whole texture.
    engine::render::Sprite iconSprite_;
};

// A row of page dots: one icon view per page, the active page drawn with `activeView` and the
// others with `inactiveView`; a click on a dot (ChildClicked) raises `changed` with its index.
// Enumerating it yields the dots' sprites. Main thread.
class DotScrollbar : public engine::core::Component {
public:
    SimpleList<SimpleIconView> list;
    SpriteField activeView;
    SpriteField inactiveView;
    korv::Event<int> changed;

    int active() const { return active_; }
    int count() const { return count_; }

    // Stores both and shows `count` dots (none for count ≤ 0), the one at `active` active.
    void SetParameters(int count, int active);
    // The sprites of the dots, in order.
    std::vector<const engine::render::Sprite*> Sprites() const;
    // Raises `changed` with the index of the icon view on `target` in `list`; nothing when the
    // object is not one of its views.
    void ChildClicked(const engine::core::SceneObject* target);
    // The invokable form for the dots' stored click events: the clicked object of ClickHandler.
    void ChildClicked();

private:
    int active_ = 0;
    int count_ = 0;
};
BOOST_DESCRIBE_STRUCT(SimpleIconView, (), (image))
BOOST_DESCRIBE_STRUCT(DotScrollbar, (), (list, activeView, inactiveView))

}  // namespace tamrows::client
