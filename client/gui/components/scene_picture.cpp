#include "client/gui/components/scene_picture.h"

#include "engine/core/scene_object.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {

void ScenePicture::OnCreated() {
    engine::core::Component::OnCreated();
    engine::ui::SpriteImage* image = Owner().Get<engine::ui::SpriteImage>();
    if (image != nullptr && sprite.get() != nullptr) image->sprite = sprite.get();
}

}  // namespace tamrows::client
