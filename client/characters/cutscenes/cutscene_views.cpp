#include "client/characters/cutscenes/cutscene_views.h"

#include <algorithm>
#include <utility>

#include "client/characters/cutscenes/cutscene_routine.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/show_part.h"
#include "client/gui/core/ui_object.h"
#include "client/kernel/await.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/routine_coroutine.h"
#include "client/presentation/audio_utils.h"
#include "client/visuals/content/global_content_extensions.h"
#include "engine/core/object_table.h"

namespace tamrows::client {

namespace {

using engine::math::Color;
using engine::math::Vector2;

bool Shown(const engine::core::Component* part) { return part != nullptr && part->Owner().ActiveSelf(); }

// The force-faded view's seconds as a wait; none for 0.
RoutineCoroutine FadeView(engine::core::ObjectRef<CutsceneCharacterView> view, bool fadeIn) {
    CutsceneCharacterView* shown = view.Get();
    if (shown == nullptr) co_return;
    const float seconds = UIObject::Fade(shown->Owner(), fadeIn, true);
    if (seconds > 0) co_yield WaitSeconds{seconds};
}

RoutineCoroutine HideCharacterRoutine(engine::core::ObjectRef<CutsceneCharacterView> view) {
    if (CutsceneCharacterView* shown = view.Get()) {
        if (const std::optional<WaitSeconds> wait = shown->HideAnimation()) co_yield *wait;
    }
    co_yield RoutineCoroutine::Share(FadeView(view, false));
    if (CutsceneCharacterView* shown = view.Get()) shown->Reset();
}

RoutineCoroutine SetCharacterRoutine(engine::core::ObjectRef<CutsceneCharacterView> view, std::shared_ptr<configs::CharacterData> character,
                                     configs::CharacterData::Emotion emotion, configs::CutsceneCharacterAnimation animation,
                                     std::shared_ptr<Icon> animationIcon, std::optional<korv::localization::Lkey<>> overrideName) {
    using Animation = configs::CutsceneCharacterAnimation;
    CutsceneCharacterView* v = view.Get();
    if (v == nullptr || !character) co_return;
    if (!v->character) v->UpdateAlpha(0);
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(character->GetSprite(emotion).assetGuid).Load();
    const bool instant = v->character == character;
    if (animation != Animation::Keep) {
        if (const std::optional<WaitSeconds> wait = v->HideAnimation()) co_yield *wait;
    }
    while (!load.IsCompleted()) co_yield RoutineYield{};
    std::shared_ptr<engine::render::Sprite> sprite = LoadedOrNone(load);
    if ((v = view.Get()) == nullptr) co_return;
    if (Shown(v->characterView.Get()) && !instant) co_yield RoutineCoroutine::Share(FadeView(view, false));
    if ((v = view.Get()) == nullptr) co_return;
    v->character = character;
    if (overrideName && overrideName->key().has_value() && !overrideName->key()->empty()) v->overrideName = std::move(overrideName);
    v->SetCharacterSprite(std::move(sprite));
    if (Shown(v->characterView.Get()) && !instant) co_yield RoutineCoroutine::Share(FadeView(view, true));
    if ((v = view.Get()) == nullptr) co_return;
    if (engine::ui::UiRect* head = v->headContainer.Get()) {
        const Vector2 at = v->GetImageSpritePosition({character->headPosition.x, character->headPosition.y});
        const Vector2 anchor = v->isRight ? Vector2{1 - at.x, at.y} : at;
        head->anchorMin = anchor;
        head->anchorMax = anchor;
    }
    if (animation == Animation::Keep || animation == Animation::None) co_return;
    CutsceneScreen* screen = v->owner();
    if (screen == nullptr) co_return;
    const auto index = static_cast<std::size_t>(animation);
    if (index >= screen->characterAnimations.size()) co_return;
    const CutsceneCharacterAnimationView* templ = screen->characterAnimations[index].Get();
    if (templ == nullptr || v->headContainer.Get() == nullptr) co_return;
    engine::core::SceneObject& copy = engine::core::Instantiate(templ->Owner(), &v->headContainer->Owner());
    copy.localPosition = {};
    copy.SetActive(true);
    CutsceneCharacterAnimationView* icon = copy.Get<CutsceneCharacterAnimationView>();
    if (icon == nullptr) co_return;
    v->activeAnimation = icon;
    if (v->isRight && animation == Animation::Exclamation) animationIcon = screen->GetRightIconReplacement(animationIcon);
    const float length = icon->Setup(animationIcon, v->isRight);
    if (length > 0 && v->Owner().ActiveInHierarchy()) co_yield WaitSeconds{length};
}

}  // namespace

// --- CutsceneCharacterAnimationView ---

engine::math::Quaternion CutsceneCharacterAnimationView::rightRotation() {
    return engine::math::Quaternion::FromAxisAngle({0, 1, 0}, 180);
}

void CutsceneCharacterAnimationView::OnEnabled() {
    animIn.Play();
    if (sound.IsSet()) AudioUtils::PlayUi(sound);
}

void CutsceneCharacterAnimationView::OnDisabled() { engine::core::Destroy(&Owner()); }

float CutsceneCharacterAnimationView::Setup(const std::shared_ptr<Icon>& icon, bool isRight) {
    if (engine::ui::SpriteImage* image = iconImage.Get()) {
        if (isRight) image->Owner().localRotation = image->Owner().localRotation * rightRotation();
        GlobalContentExtensions::SetIcon(*image, icon);
    }
    if (isRight) Owner().localRotation = Owner().localRotation * rightRotation();
    return animIn.length();
}

float CutsceneCharacterAnimationView::StopPlayingAndDie() {
    AnimationPlayback playback = animOut.Play();
    engine::core::ObjectRef<engine::core::SceneObject> self = &Owner();
    playback.OnCompleted([self] {
        if (engine::core::SceneObject* object = self.Get()) engine::core::Destroy(object);
    });
    return animOut.length();
}

// --- CutsceneCharacterView ---

CutsceneCharacterView::CutsceneCharacterView(const CutsceneCharacterView& other)
    : BoundView<CutsceneScreen>(other),
      characterView(other.characterView),
      headContainer(other.headContainer),
      bubblePointer(other.bubblePointer),
      characterName(other.characterName),
      nameContainer(other.nameContainer),
      isRight(other.isRight) {}

void CutsceneCharacterView::Reset() {
    character = nullptr;
    overrideName.reset();
    ShowPart(bubblePointer.Get(), false);
    ShowPart(characterView.Get(), false);
    ShowPart(nameContainer.Get(), false);
    if (CutsceneCharacterAnimationView* icon = activeAnimation.Get()) engine::core::Destroy(&icon->Owner());
    activeAnimation = nullptr;
    alpha = 0;
}

void CutsceneCharacterView::UpdateAlpha(float a) {
    alpha = a;
    const Color white{1, 1, 1, a};
    if (engine::ui::SpriteImage* pointer = bubblePointer.Get()) pointer->color = white;
    if (LText* name = characterName.Get()) name->color = white;
    if (engine::ui::SpriteImage* plate = nameContainer.Get()) plate->color = white;
    const float scale = 0.9f + 0.1f * a;
    Owner().localScale = {scale, scale, scale};
    const float grey = 0.7f + 0.3f * a;
    if (engine::ui::SpriteImage* picture = characterView.Get()) picture->color = Color{grey, grey, grey, 1};
}

void CutsceneCharacterView::SetTalking(bool talking) {
    if (talking) {
        ShowPart(bubblePointer.Get(), true);
        if (character) {
            ShowPart(nameContainer.Get(), true);
            ShowName();
        }
        Owner().MoveToLast();
    }
    const float target = talking ? 1.0f : 0.0f;
    engine::core::ObjectRef<CutsceneCharacterView> self = this;
    anim.Start(
        *this,
        [self, target](float k) {
            if (CutsceneCharacterView* view = self.Get()) view->UpdateAlpha(target + std::clamp(k, 0.0f, 1.0f) * (view->alpha - target));
        },
        0.2f);
}

void CutsceneCharacterView::ShowName() {
    LText* name = characterName.Get();
    if (name == nullptr) return;
    if (overrideName) {
        name->SetText(std::make_shared<korv::localization::Lkey<>>(*overrideName));
    } else if (character) {
        name->SetText(std::make_shared<korv::localization::Lkey<>>(character->caption));
    }
}

Vector2 CutsceneCharacterView::GetImageSpritePosition(Vector2 p) const {
    const engine::ui::SpriteImage* picture = characterView.Get();
    const engine::render::Sprite* sprite = picture != nullptr ? picture->sprite : nullptr;
    const engine::ui::UiRect* rect = picture != nullptr ? picture->Rect() : nullptr;
    if (sprite == nullptr || rect == nullptr) return p;
    const engine::math::Rect area = rect->rect();
    if (area.height == 0 || sprite->texelRect.height == 0 || sprite->texelRect.width == 0) return p;
    const float q = (area.width / area.height) / (sprite->texelRect.width / sprite->texelRect.height);
    if (q < 1) return {p.x, p.y * q};
    return {p.x / q + (q - 1) * 0.5f / q, p.y};
}

std::optional<WaitSeconds> CutsceneCharacterView::HideAnimation() {
    CutsceneCharacterAnimationView* icon = activeAnimation.Get();
    activeAnimation = nullptr;
    if (icon == nullptr) return std::nullopt;
    const float length = icon->StopPlayingAndDie();
    if (length > 0 && Owner().ActiveInHierarchy()) return WaitSeconds{length};
    return std::nullopt;
}

std::shared_ptr<IRoutine> CutsceneCharacterView::HideCharacter() { return RoutineCoroutine::Share(HideCharacterRoutine(this)); }

std::shared_ptr<IRoutine> CutsceneCharacterView::SetCharacter(std::shared_ptr<configs::CharacterData> shown,
                                                              configs::CharacterData::Emotion emotion,
                                                              configs::CutsceneCharacterAnimation animation,
                                                              std::shared_ptr<Icon> animationIcon,
                                                              const korv::localization::Lkey<>* name) {
    std::optional<korv::localization::Lkey<>> override;
    if (name != nullptr) override = *name;
    return RoutineCoroutine::Share(SetCharacterRoutine(this, std::move(shown), emotion, animation, std::move(animationIcon), std::move(override)));
}

void CutsceneCharacterView::SetCharacterSprite(std::shared_ptr<const engine::render::Sprite> sprite) {
    sprite_ = std::move(sprite);
    ShowName();
    if (engine::ui::SpriteImage* picture = characterView.Get()) {
        picture->sprite = sprite_.get();
        picture->MarkMeshDirty();
    }
    ShowPart(characterView.Get(), true);
    ShowPart(nameContainer.Get(), true);
}

// --- CutsceneObliqueImage ---

void CutsceneObliqueImage::SetSprite(std::shared_ptr<const engine::render::Sprite> sprite) {
    sprite_ = std::move(sprite);
    MarkMeshDirty();
}

const engine::render::Texture& CutsceneObliqueImage::DrawnTexture() const {
    if (sprite_ != nullptr && sprite_->texture != nullptr) return *sprite_->texture;
    return UiGraphic::DrawnTexture();
}

void CutsceneObliqueImage::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    const engine::math::Rect r = PixelAdjustedRect();
    const Vector2 lo = r.min(), hi = r.max(), centre = r.centre();
    engine::math::Rect uv{0, 0, 1, 1};
    float w = 100, h = 100;
    if (sprite_ != nullptr) {
        uv = sprite_->UvRect();
        w = sprite_->texelRect.width;
        h = sprite_->texelRect.height;
    }
    const float uMin = uv.x, vMin = uv.y, uMax = uv.x + uv.width, vMax = uv.y + uv.height;
    const float s = std::min(w / (hi.x - lo.x), h / (hi.y - lo.y));
    const float ku = (uMax - uMin) / w * s, kv = (vMax - vMin) / h * s;
    const float uCentre = (uMin + uMax) / 2, vCentre = (vMin + vMax) / 2;
    const engine::math::Color32 c = engine::math::Color32::From(color);
    const auto vertex = [&](float x, float y) {
        return engine::ui::UiVertex{{x, y, 0}, c, {uCentre + ku * (x - centre.x), vCentre + kv * (y - centre.y)}};
    };
    const auto a = mesh.AddVertex(vertex(left ? lo.x : lo.x + slideWidth, hi.y));
    const auto b = mesh.AddVertex(vertex(hi.x, hi.y));
    const auto d = mesh.AddVertex(vertex(left ? hi.x - slideWidth : hi.x, lo.y));
    const auto e = mesh.AddVertex(vertex(lo.x, lo.y));
    mesh.AddTriangle(a, b, d);
    mesh.AddTriangle(d, e, a);
}

// --- CutsceneObliqueLine ---

void CutsceneObliqueLine::BuildMesh(engine::ui::UiMeshBuilder& mesh) {
    const engine::math::Rect r = PixelAdjustedRect();
    const Vector2 lo = r.min(), hi = r.max();
    const engine::math::Color32 c = engine::math::Color32::From(color);
    const auto a = mesh.AddVertex({{hi.x - width, hi.y, 0}, c, {0, 0}});
    const auto b = mesh.AddVertex({{hi.x, hi.y, 0}, c, {1, 0}});
    const auto d = mesh.AddVertex({{lo.x + width, lo.y, 0}, c, {1, 1}});
    const auto e = mesh.AddVertex({{lo.x, lo.y, 0}, c, {0, 1}});
    mesh.AddTriangle(a, b, d);
    mesh.AddTriangle(d, e, a);
}

// --- CutsceneSplit ---

korv::Task<void> CutsceneSplit::Show(AssetReference<Sprite> sprite, float ratio) {
    if (ratio >= 0) {
        if (auto* rect = Owner().Get<engine::ui::UiRect>()) {
            if (left) {
                rect->anchorMax = {ratio, 1};
            } else {
                rect->anchorMin = {ratio, 0};
            }
        }
    }
    if (sprite.IsSet() || Owner().ActiveSelf()) return DoShow(std::move(sprite));
    return korv::Task<void>::Completed();
}

korv::Task<void> CutsceneSplit::DoShow(AssetReference<Sprite> sprite) {
    engine::core::ObjectRef<CutsceneSplit> self = this;
    if (!sprite.IsSet()) {
        const float seconds = animated.Get() != nullptr ? animated->Fade(false, false) : 0.0f;
        if (seconds > 0) co_await Await::GetAwaiter(seconds);
        if (CutsceneSplit* panel = self.Get()) panel->Owner().SetActive(false);
        co_return;
    }
    std::shared_ptr<engine::render::Sprite> loaded = co_await SpriteReference(sprite.assetGuid).Load();
    CutsceneSplit* panel = self.Get();
    if (panel == nullptr) co_return;
    if (CutsceneObliqueImage* picture = panel->image.Get()) picture->SetSprite(std::move(loaded));
    if (panel->Owner().ActiveSelf()) co_return;
    panel->Owner().SetActive(true);
    const float seconds = panel->animated.Get() != nullptr ? panel->animated->Fade(true, false) : 0.0f;
    if (seconds > 0) co_await Await::GetAwaiter(seconds);
}

void CutsceneSplit::Reset() { Owner().SetActive(false); }

}  // namespace tamrows::client
