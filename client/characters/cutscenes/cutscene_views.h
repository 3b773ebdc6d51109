#pragma once

#include <memory>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/move_tween.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/routine.h"
#include "client/presentation/audio_clip.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/core/object_ref.h"
#include "engine/math/quaternion.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/cutscene.h"
#include "shared/framework/core/task.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

class CutsceneScreen;

// The animated icon shown at a portrait's head: its in-animation and sound play when it is
// enabled, and it destroys its object when it is disabled. On a right-side portrait the whole
// view is turned half round so the animation is mirrored, and the icon is turned back. Main thread.
class CutsceneCharacterAnimationView : public engine::core::Component {
public:
    // May be absent.
    engine::core::ObjectRef<engine::ui::SpriteImage> iconImage;
    UIAnimationReference animIn;
    UIAnimationReference animOut;
    AssetReference<AudioClip> sound;

    // The half turn about the vertical axis.
    static engine::math::Quaternion rightRotation();

    // Plays the in-animation and the sound as a UI sound.
    void OnEnabled() override;
    // Destroys the own object.
    void OnDisabled() override;
    // Turns the icon image (and, on the right, the view) and loads the icon into the image; the
    // length of the in-animation.
    float Setup(const std::shared_ptr<Icon>& icon, bool isRight);
    // Plays the out-animation and destroys the object when it has ended; its length.
    float StopPlayingAndDie();

    BOOST_DESCRIBE_CLASS(CutsceneCharacterAnimationView, (), (iconImage, animIn, animOut, sound), (), ())
};

// One of the four portraits of the cutscene screen: the character's picture with its name plate,
// the speech pointer and an animated icon at the head. A listening portrait is 90 % size and 70 %
// bright without pointer or name; a speaking one is full size and bright. Main thread.
class CutsceneCharacterView : public BoundView<CutsceneScreen> {
public:
    engine::core::ObjectRef<engine::ui::SpriteImage> characterView;
    engine::core::ObjectRef<engine::ui::UiRect> headContainer;
    engine::core::ObjectRef<engine::ui::SpriteImage> bubblePointer;
    engine::core::ObjectRef<LText> characterName;
    engine::core::ObjectRef<engine::ui::SpriteImage> nameContainer;
    MoveTween anim;
    // The talking weight, 0 (listening) to 1 (speaking).
    float alpha = 0;
    // Set on the views of the right side.
    bool isRight = false;
    engine::core::ObjectRef<CutsceneCharacterAnimationView> activeAnimation;
    // The character shown; none when empty.
    std::shared_ptr<configs::CharacterData> character;
    // The name shown instead of the character's caption; none when not overridden.
    std::optional<korv::localization::Lkey<>> overrideName;

    CutsceneCharacterView() = default;
    CutsceneCharacterView(const CutsceneCharacterView& other);

    // No character; pointer, picture and name plate hidden; the head icon destroyed; alpha 0.
    void Reset();
    // Sets alpha and shows it: pointer, name and plate in white at alpha `a`, the view scaled
    // 0.9 + 0.1·a, the picture in opaque grey 0.7 + 0.3·a.
    void UpdateAlpha(float a);
    // Speaking: pointer and (with a character) name plate shown, the view in front of its
    // siblings; either way alpha goes to 1 or 0 over 0.2 seconds.
    void SetTalking(bool talking);
    // A point of the sprite's normalised space in the picture rectangle's normalised space (the
    // sprite at its own aspect, centred horizontally, standing on the bottom edge).
    engine::math::Vector2 GetImageSpritePosition(engine::math::Vector2 p) const;
    // Stops the head icon and forgets it; a wait of its out-animation when that is above 0 and
    // the view is active, else none.
    std::optional<WaitSeconds> HideAnimation();
    // Hides the head icon, fades the view out (forced) and resets it.
    std::shared_ptr<IRoutine> HideCharacter();
    // Shows the character with the emotion (instant, without fades, when it is the character
    // already shown), the head icon for `animation` (Keep keeps the current one, None shows none)
    // and the name override when one is given.
    std::shared_ptr<IRoutine> SetCharacter(std::shared_ptr<configs::CharacterData> character, configs::CharacterData::Emotion emotion,
                                           configs::CutsceneCharacterAnimation animation, std::shared_ptr<Icon> animationIcon,
                                           const korv::localization::Lkey<>* overrideName);

    // Step of SetCharacter: the name text, the sprite (kept alive here), the picture and the name
    // plate shown.
    void SetCharacterSprite(std::shared_ptr<const engine::render::Sprite> sprite);

    BOOST_DESCRIBE_CLASS(CutsceneCharacterView, (), (characterView, headContainer, bubblePointer, characterName, nameContainer, isRight),
                         (), ())

private:
    // The name text: the override, else the character's caption.
    void ShowName();
    std::shared_ptr<const engine::render::Sprite> sprite_;
};

// A graphic that fills its rectangle with a sprite at the sprite's own aspect (centred, the excess
// cropped) and slants its inner edge by `slideWidth`: the left panel's right edge, the right
// panel's left edge. Main thread.
class CutsceneObliqueImage : public engine::ui::UiGraphic {
public:
    float slideWidth = 300;
    bool left = false;

    const engine::render::Sprite* sprite() const { return sprite_.get(); }
    // Sets the sprite (kept alive here) and rebuilds the mesh.
    void SetSprite(std::shared_ptr<const engine::render::Sprite> sprite);
    // The sprite's texture; the white texture without one.
    const engine::render::Texture& DrawnTexture() const override;
    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;

    BOOST_DESCRIBE_CLASS(CutsceneObliqueImage, (engine::ui::UiGraphic), (slideWidth, left), (), ())

private:
    std::shared_ptr<const engine::render::Sprite> sprite_;
};

// A graphic that draws a slanted band `width` wide from its rectangle's top-right corner to its
// bottom-left corner. Main thread.
class CutsceneObliqueLine : public engine::ui::UiGraphic {
public:
    float width = 0;

    void BuildMesh(engine::ui::UiMeshBuilder& mesh) override;

    BOOST_DESCRIBE_CLASS(CutsceneObliqueLine, (engine::ui::UiGraphic), (width), (), ())
};

// One split-screen panel: a slanted picture that fades in and out with its layout element. Main
// thread.
class CutsceneSplit : public engine::core::Component {
public:
    engine::core::ObjectRef<CutsceneObliqueImage> image;
    engine::core::ObjectRef<AnimatedLayoutElement> animated;
    // Set on the left panel.
    bool left = false;

    // With `ratio` ≥ 0 the panel's inner edge moves to that part of the screen width (the left
    // panel's upper anchor, the right panel's lower anchor); then, with a sprite or while the panel
    // is shown, DoShow; otherwise a completed task.
    korv::Task<void> Show(AssetReference<Sprite> sprite, float ratio);
    // Without a sprite fades the panel out and deactivates it; with one loads it, sets it and, when
    // the panel was hidden, activates it and fades it in.
    korv::Task<void> DoShow(AssetReference<Sprite> sprite);
    // Deactivates the panel.
    void Reset();

    BOOST_DESCRIBE_CLASS(CutsceneSplit, (), (image, animated, left), (), ())
};

}  // namespace tamrows::client
