#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lstring.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

// An icon with an optional amount, shown over a world entity. With a text `amount` is shown and
// set; without one it is hidden. Main thread.
class WorldIconView : public engine::core::Component,
                      public IDataView<std::pair<const engine::render::Sprite*, korv::localization::LStringPtr>>,
                      public IDataView<std::pair<std::shared_ptr<Icon>, korv::localization::LStringPtr>> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> image;
    engine::core::ObjectRef<LText> amount;

    // The bases' indexed forms stay callable beside the overloads below.
    using IDataView<std::pair<const engine::render::Sprite*, korv::localization::LStringPtr>>::SetData;
    using IDataView<std::pair<std::shared_ptr<Icon>, korv::localization::LStringPtr>>::SetData;

    void SetData(const engine::render::Sprite* sprite, korv::localization::LStringPtr text);
    // The icon through GlobalContentExtensions::SetIcon.
    void SetData(const std::shared_ptr<Icon>& icon, korv::localization::LStringPtr text);
    void SetData(const std::shared_ptr<Icon>& icon) { SetData(icon, nullptr); }
    void SetData(const engine::render::Sprite* sprite) { SetData(sprite, nullptr); }
    // The stack's icon and its amount as text.
    void SetData(const configs::ItemStack& stack);
    void SetData(std::pair<const engine::render::Sprite*, korv::localization::LStringPtr> data) override {
        SetData(data.first, std::move(data.second));
    }
    void SetData(std::pair<std::shared_ptr<Icon>, korv::localization::LStringPtr> data) override {
        SetData(data.first, std::move(data.second));
    }

private:
    void ShowAmount(korv::localization::LStringPtr text);
};
BOOST_DESCRIBE_STRUCT(WorldIconView, (), (image, amount))

// A stage number shown over a world entity. Main thread.
class WorldStageView : public engine::core::Component {
public:
    engine::core::ObjectRef<LText> stage;

    void SetData(std::int32_t value);
};
BOOST_DESCRIBE_STRUCT(WorldStageView, (), (stage))

}  // namespace tamrows::client
