#include "engine/ui/ui_content_types.h"

#include "engine/ui/sprite_image.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"

namespace engine::ui {

void RegisterComponentTypes(content::ContentTypes& types) {
    types.Component<UiRect>("UiRect");
    types.Component<SpriteImage>("SpriteImage");
    types.Component<TextureImage>("TextureImage");
    types.Component<TextInput>("TextInput");
    types.Component<UiGroup>("UiGroup");
}

}  // namespace engine::ui
