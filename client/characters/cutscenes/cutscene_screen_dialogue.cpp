#include "client/characters/cutscenes/cutscene_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "client/bundles/bundler.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/avatar/player_avatar.h"
#include "client/characters/cutscenes/cutscene_routine.h"
#include "client/engine_bridge/kernel_adapters.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/disposable.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/routine_coroutine.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/speech_bubble.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/platform/platform_host.h"
#include "engine/ui/canvas.h"
#include "engine/view/camera.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/versioning/version_errors.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

using DialogState = CutsceneScreen::DialogState;
using engine::math::Color;

// The screen's size in pixels; (0, 0) while no display is in use.
engine::math::Vector2 ScreenSize() {
    const engine::platform::DisplayFacts* display = engine::view::Cameras::Display();
    if (display == nullptr) return {0, 0};
    return {static_cast<float>(display->width), static_cast<float>(display->height)};
}

Color ToColor(const configs::Color& c) { return {c.r, c.g, c.b, c.a}; }

// The longest fade of the fade-animated parts under the object; 0 without the object.
float FadeObject(engine::core::SceneObject* object, bool fadeIn) {
    if (object == nullptr) return 0;
    return UIObject::Fade(*object, fadeIn, false);
}

engine::core::SceneObject* ContainerOf(const CutsceneScreen& screen, DialogState state) {
    switch (state) {
        case DialogState::NormalTalk: return screen.dialogContainer.Get();
        case DialogState::Narrator: return screen.narratorContainer.Get();
        case DialogState::ScreenCenter: return screen.middleContainer.Get();
        case DialogState::None: break;
    }
    return nullptr;
}

RoutineCoroutine SetDialogStateRoutine(engine::core::ObjectRef<CutsceneScreen> screen, DialogState state) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr || s->dialogState == state) co_return;
    if (engine::core::SceneObject* current = ContainerOf(*s, s->dialogState)) {
        engine::core::ObjectRef<engine::core::SceneObject> faded = current;
        const float seconds = FadeObject(current, false);
        if (seconds > 0) co_yield WaitSeconds{seconds};
        if (engine::core::SceneObject* object = faded.Get()) object->SetActive(false);
    }
    if ((s = screen.Get()) == nullptr) co_return;
    s->dialogState = state;
    if (state != DialogState::NormalTalk) s->ClearTalkingCharacter();
    if (engine::core::SceneObject* next = ContainerOf(*s, state)) {
        next->SetActive(true);
        const float seconds = FadeObject(next, true);
        if (seconds > 0) co_yield WaitSeconds{seconds};
    }
}

// Waits for a tap and clears it, showing the tap hint meanwhile.
RoutineCoroutine WaitForTap(engine::core::ObjectRef<CutsceneScreen> screen) {
    if (CutsceneScreen* s = screen.Get()) s->ShowTapHints(true);
    const ScopeExit hide([screen] {
        if (CutsceneScreen* s = screen.Get()) s->ShowTapHints(false);
    });
    while (CutsceneScreen* s = screen.Get()) {
        if (s->skipRequested) {
            s->skipRequested = false;
            co_return;
        }
        co_yield RoutineYield{};
    }
}

RoutineCoroutine NarratorRoutine(engine::core::ObjectRef<CutsceneScreen> screen, std::shared_ptr<LkeyStory> text) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (LText* label = s->narratorText.Get()) label->SetText(text);
    if (s->dialogState != DialogState::Narrator) co_yield ToKernelRoutine(s->SetDialogState(DialogState::Narrator));
    co_yield RoutineCoroutine::Share(WaitForTap(screen));
}

RoutineCoroutine LineRoutine(engine::core::ObjectRef<CutsceneScreen> screen, engine::core::ObjectRef<CutsceneCharacterView> view,
                             bool withView, std::shared_ptr<LkeyStory> text) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (LText* label = s->talkText.Get()) label->RawSetText(std::string());
    if (s->dialogState != DialogState::NormalTalk) co_yield ToKernelRoutine(s->SetDialogState(DialogState::NormalTalk));
    if (withView) {
        if (CutsceneCharacterView* speaker = view.Get()) speaker->SetTalking(true);
    }
    if ((s = screen.Get()) == nullptr) co_return;
    s->skipRequested = false;
    LText* label = s->talkText.Get();
    if (s->typingTextHelper && label != nullptr) {
        // The typing runs on the label; a tap stops it early (OutsideClick).
        GuiContext::Current().routines().Start(*label, s->typingTextHelper->TypingTextEnumerator(text ? text->ToString() : std::string()));
        // A label taken off the screen stops its routine, so the typing would never report its end.
        engine::core::ObjectRef<LText> typed = label;
        while ((s = screen.Get()) != nullptr && s->typingTextHelper && s->typingTextHelper->active() && typed.Get() != nullptr &&
               typed->ActiveAndEnabled()) {
            co_yield RoutineYield{};
        }
        if (s == nullptr) co_return;
    }
    co_yield RoutineCoroutine::Share(WaitForTap(screen));
}

RoutineCoroutine BubbleRoutine(engine::core::ObjectRef<CutsceneScreen> screen, configs::SceneIdRef target, std::shared_ptr<LkeyStory> text) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (s->dialogState != DialogState::None) co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    if ((s = screen.Get()) == nullptr) co_return;
    EntityController* entity = SceneUtils::TryResolve(target);
    if (entity == nullptr) entity = s->data.entity.Get();
    if (entity != nullptr) {
        s->floatingText = FloatingText::SpawnFloatingText(*entity, text, true, static_cast<std::int32_t>(configs::CharacterAnimationType::Talk),
                                                          false);
    }
    s->skipRequested = false;
    const auto bubbleShown = [&screen]() -> FloatingText* {
        CutsceneScreen* owner = screen.Get();
        FloatingText* bubble = owner != nullptr ? owner->floatingText.Get() : nullptr;
        return bubble != nullptr && !bubble->closing ? bubble : nullptr;
    };
    while (FloatingText* bubble = bubbleShown()) {
        CutsceneScreen* owner = screen.Get();
        if (!owner->skipRequested) {
            co_yield RoutineYield{};
            continue;
        }
        owner->skipRequested = false;
        if (!bubble->textAnimationRunning()) break;
        bubble->SkipText();
        co_yield RoutineYield{};
    }
    if (FloatingText* bubble = bubbleShown()) bubble->Close();
}

RoutineCoroutine FullscreenTextRoutine(engine::core::ObjectRef<CutsceneScreen> screen, std::shared_ptr<korv::localization::Lkey<>> text,
                                       Color background, float duration, AssetReference<tamrows::ObjectTemplate> animation, configs::SceneIdRef target,
                                       float zoomLevel, std::string focusPoint) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    const engine::loop::FrameClock& clock = GuiContext::Current().clock();
    s->skipRequested = false;
    if (ScreenFade* dim = s->fade.Get()) dim->FadeEx(background, 1);
    const double fadedIn = clock.frameTimeDouble + 1;
    if (LText* label = s->middleText.Get()) label->SetText(text);
    s->SetActiveFullScreenAnimation(animation);
    co_yield ToKernelRoutine(s->SetDialogState(DialogState::ScreenCenter));
    const double end = clock.frameTimeDouble + duration;
    while (clock.frameTimeDouble < fadedIn) co_yield RoutineYield{};
    if ((s = screen.Get()) == nullptr) co_return;
    if (target.scene) {
        if (std::shared_ptr<IRoutine> focus = ToKernelRoutine(s->FocusOn(target, zoomLevel, focusPoint, false))) co_yield focus;
    }
    while ((s = screen.Get()) != nullptr && !s->skipRequested && clock.frameTimeDouble < end) co_yield RoutineYield{};
    if (s == nullptr) co_return;
    s->skipRequested = false;
    if (ScreenFade* dim = s->fade.Get()) dim->FadeEx(Color{0, 0, 0, 0}, 0.5f);
    co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    if ((s = screen.Get()) != nullptr) s->SetActiveFullScreenAnimation({});
}

RoutineCoroutine ShowArtRoutine(engine::core::ObjectRef<CutsceneScreen> screen, AssetReference<Sprite> sprite, Color background,
                                bool awaitTap, bool fullscreen, bool hideDialog, float delay) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (ScreenFade* dim = s->fade.Get()) dim->FadeEx(background, 0.5f);
    if (hideDialog) co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    if ((s = screen.Get()) == nullptr) co_return;
    engine::ui::SpriteImage* art = s->art.Get();
    const bool artShown = art != nullptr && art->enabled();
    if (!sprite.IsSet()) {
        if (artShown) s->FadeArtTo(Color{1, 1, 1, 0}, false, 0.5f);
        if (engine::ui::SpriteImage* glow = s->rewardGlow.Get()) glow->Owner().SetActive(false);
    } else {
        korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(sprite.assetGuid).Load();
        if (artShown) {
            s->FadeArtTo(Color{0, 0, 0, 1}, false, 0.5f);
            co_yield WaitSeconds{0.5f};
        }
        while (!load.IsCompleted()) co_yield RoutineYield{};
        std::shared_ptr<engine::render::Sprite> loaded = LoadedOrNone(load);
        if ((s = screen.Get()) == nullptr) co_return;
        art = s->art.Get();
        engine::ui::SpriteImage* glow = s->rewardGlow.Get();
        if (art != nullptr) {
            engine::ui::UiRect* rect = art->Rect();
            engine::ui::Canvas* canvas = art->Owner().Get<engine::ui::Canvas>();
            if (fullscreen) {
                co_yield ToKernelRoutine(s->FadeShutters(false));
                if ((s = screen.Get()) == nullptr || (art = s->art.Get()) == nullptr) co_return;
                glow = s->rewardGlow.Get();
                const engine::math::Vector2 size = ScreenSize();
                const float width = std::max(size.x, size.y * 2);
                if (rect != nullptr) rect->sizeDelta = {width, width / 2};
                GuiServices::Current().setAudioMode(AudioMode::FullscreenUi);
                if (glow != nullptr) glow->Owner().SetActive(false);
                if (canvas != nullptr) canvas->ownSorting = false;
            } else {
                if (glow != nullptr) glow->Owner().SetActive(true);
                if (rect != nullptr) rect->sizeDelta = {500, 500};
                if (canvas != nullptr) canvas->ownSorting = true;
            }
            s->SetArtSprite(std::move(loaded));
            art->SetEnabled(true);
            s->FadeArtTo(Color{1, 1, 1, 1}, !fullscreen, 0.5f);
        }
    }
    if (delay > 0) co_yield WaitSeconds{delay};
    if (awaitTap) co_yield RoutineCoroutine::Share(WaitForTap(screen));
    if ((s = screen.Get()) != nullptr) co_yield ToKernelRoutine(s->FadeShutters(true));
}

RoutineCoroutine FadeShuttersRoutine(float seconds) {
    if (seconds > 0) co_yield WaitSeconds{seconds};
}

RoutineCoroutine SplitPanelsRoutine(korv::Task<void> left, korv::Task<void> right) {
    while (!left.IsCompleted() || !right.IsCompleted()) co_yield RoutineYield{};
    for (korv::Task<void>* shown : {&left, &right}) {
        try {
            shown->GetResult();
        } catch (...) {
            FrameSchedule::LogCurrentException();
        }
    }
}

RoutineCoroutine FinishRoutine(engine::core::ObjectRef<CutsceneScreen> screen) {
    CutsceneScreen* s = screen.Get();
    if (s == nullptr) co_return;
    if (std::shared_ptr<IRoutine> unspawn = ToKernelRoutine(s->Unspawn(std::string()))) co_yield unspawn;
    if ((s = screen.Get()) != nullptr) s->Close();
}

}  // namespace

// --- Portraits and dialogue ---

CutsceneCharacterView* CutsceneScreen::ViewAt(std::int32_t slot) const {
    switch (slot) {
        case 0: return leftChar.Get();
        case 1: return rightChar.Get();
        case 2: return leftChar2.Get();
        case 3: return rightChar2.Get();
        default: return nullptr;
    }
}

configs::CutsceneRoutinePtr CutsceneScreen::SetDialogState(DialogState state) { return ToCutsceneRoutine(SetDialogStateRoutine(this, state)); }

void CutsceneScreen::ClearTalkingCharacter() {
    CharacterEntityBehaviour* character = talkingCharacter.Get();
    talkingCharacter = nullptr;
    if (character == nullptr) return;
    character->ClearQueuedAnimation(configs::CharacterAnimationType::Talk);
    if (EntityController* controller = character->EntityBehaviour::controller()) controller->ui().ClearContent();
}

configs::CutsceneRoutinePtr CutsceneScreen::SetCharacter(configs::SwitchCharacter::CharacterCutsceneSlot slot,
                                                         const std::shared_ptr<configs::CharacterData>& character,
                                                         configs::CharacterData::Emotion emotion, const korv::localization::Lkey<>* overrideName,
                                                         configs::CutsceneCharacterAnimation animation, const std::shared_ptr<Icon>& animationIcon) {
    CutsceneCharacterView* view = ViewAt(static_cast<std::int32_t>(slot));
    if (view == nullptr) return nullptr;
    if (character) return ToCutsceneRoutine(view->SetCharacter(character, emotion, animation, animationIcon, overrideName));
    auto hide = [](engine::core::ObjectRef<CutsceneScreen> screen, std::shared_ptr<IRoutine> hiding) -> RoutineCoroutine {
        co_yield hiding;
        CutsceneScreen* s = screen.Get();
        if (s == nullptr) co_return;
        for (std::int32_t i = 0; i < 4; ++i) {
            CutsceneCharacterView* other = s->ViewAt(i);
            if (other != nullptr && other->character) co_return;
        }
        co_yield ToKernelRoutine(s->SetDialogState(DialogState::None));
    };
    return ToCutsceneRoutine(hide(this, view->HideCharacter()));
}

configs::CutsceneRoutinePtr CutsceneScreen::Talk(configs::CutsceneTextStyle style, const std::shared_ptr<LkeyStory>& text) {
    if (style == configs::CutsceneTextStyle::Narrator) return ToCutsceneRoutine(NarratorRoutine(this, text));
    if (engine::core::SceneObject* dialog = dialogContainer.Get()) dialog->SetActive(true);
    CutsceneCharacterView* view = ViewAt(static_cast<std::int32_t>(style));
    if (view != talking.Get()) {
        if (CutsceneCharacterView* previous = talking.Get()) previous->SetTalking(false);
        talking = view;
    }
    if (view != nullptr && view->character) {
        WorldController* world = WorldController::Instance();
        GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
        CharacterEntityBehaviour* walker = nullptr;
        if (scene != nullptr) {
            for (CharacterEntityBehaviour* candidate : scene->GetEntitiesRaw<CharacterEntityBehaviour>(false)) {
                if (candidate->character == view->character) {
                    walker = candidate;
                    break;
                }
            }
        }
        if (walker != nullptr) {
            if (walker != talkingCharacter.Get()) {
                ClearTalkingCharacter();
                const std::shared_ptr<GlobalContent> content = GlobalContent::Instance();
                std::shared_ptr<engine::core::SceneObject> templ =
                    content ? GlobalContent::LoadedTemplate(content->miniBubble, "miniBubble") : nullptr;
                const MiniBubble* bubbleTemplate = templ ? templ->Get<MiniBubble>() : nullptr;
                EntityController* controller = walker->EntityBehaviour::controller();
                MiniBubble* bubble =
                    bubbleTemplate != nullptr && controller != nullptr ? controller->ui().SetContent(bubbleTemplate, true, false) : nullptr;
                if (bubble != nullptr) {
                    talkingCharacter = walker;
                    bubble->Show();
                }
            }
            if (walker->attractorPriority < 300 || walker->canInterruptByChatter()) {
                if (worldActions) worldActions->AddInvolvedCharacter(*walker);
                walker->QueueAnimation(configs::CharacterAnimationType::Talk);
            }
        }
    }
    if (LText* label = talkText.Get()) label->SetAlignment(engine::text::TextAlignment::UpperLeft);
    return ToCutsceneRoutine(LineRoutine(this, view, view != nullptr, text));
}

configs::CutsceneRoutinePtr CutsceneScreen::Bubble(const configs::SceneIdRef& target, const std::shared_ptr<LkeyStory>& text) {
    return ToCutsceneRoutine(BubbleRoutine(this, target, text));
}

configs::CutsceneRoutinePtr CutsceneScreen::FullscreenText(const korv::localization::Lkey<>& text, const configs::Color& background, float duration,
                                                           const AssetReference<tamrows::ObjectTemplate>& animation, const configs::SceneIdRef& target,
                                                           float zoomLevel, const std::string& focusPoint) {
    return ToCutsceneRoutine(FullscreenTextRoutine(this, std::make_shared<korv::localization::Lkey<>>(text), ToColor(background), duration, animation,
                                                   target, zoomLevel, focusPoint));
}

void CutsceneScreen::SetActiveFullScreenAnimation(const AssetReference<tamrows::ObjectTemplate>& templ) {
    engine::core::SceneObject* container = fullScreenAnimationContainer.Get();
    if (container == nullptr) return;
    const std::vector<engine::core::SceneObject*> children = container->Children();
    for (engine::core::SceneObject* child : children) engine::core::Destroy(child);
    container->SetActive(templ.IsSet());
    if (!templ.IsSet()) return;
    AwaitableExtensions::Eat([](ObjectTemplateReference reference, engine::core::SceneObject* parent) -> korv::Task<void> {
        co_await BundlerImageUtils::InstantiateAsync(reference, parent);
    }(ObjectTemplateReference(templ.assetGuid), container));
}

configs::CutsceneRoutinePtr CutsceneScreen::ShowArt(const AssetReference<Sprite>& sprite, const configs::Color& background, bool awaitTap,
                                                    bool fullscreen, bool hideDialog, float delay) {
    return ToCutsceneRoutine(ShowArtRoutine(this, sprite, ToColor(background), awaitTap, fullscreen, hideDialog, delay));
}

void CutsceneScreen::SetArtSprite(std::shared_ptr<const engine::render::Sprite> sprite) {
    artSprite_ = std::move(sprite);
    if (engine::ui::SpriteImage* picture = art.Get()) {
        picture->sprite = artSprite_.get();
        picture->MarkMeshDirty();
    }
}

void CutsceneScreen::FadeArtTo(Color colour, bool glow, float duration) {
    engine::ui::SpriteImage* glowImage = rewardGlow.Get();
    if (glow && glowImage != nullptr) glowImage->Owner().SetActive(true);
    engine::ui::SpriteImage* picture = art.Get();
    if (picture == nullptr || !picture->enabled()) return;
    const Color artFrom = picture->color;
    const Color glowFrom = glowImage != nullptr ? glowImage->color : Color{0, 0, 0, 0};
    const Color glowTo = glow ? Color{1, 1, 1, 0.6f} : Color{0, 0, 0, 0};
    engine::core::ObjectRef<engine::ui::SpriteImage> artRef = picture, glowRef = glowImage;
    const auto mix = [](Color from, Color to, float k) {
        return Color{to.r + k * (from.r - to.r), to.g + k * (from.g - to.g), to.b + k * (from.b - to.b), to.a + k * (from.a - to.a)};
    };
    artFade.Start(
        *this,
        [=](float k) {
            const float keep = std::clamp(k, 0.0f, 1.0f);
            if (engine::ui::SpriteImage* a = artRef.Get()) a->color = mix(artFrom, colour, keep);
            if (engine::ui::SpriteImage* g = glowRef.Get()) g->color = mix(glowFrom, glowTo, keep);
        },
        duration);
}

configs::CutsceneRoutinePtr CutsceneScreen::FadeShutters(bool fadeIn) {
    float longest = 0;
    for (const auto& shutter : shutters) {
        if (AnimatedLayoutElement* element = shutter.Get()) longest = std::max(longest, element->Fade(fadeIn, false));
    }
    return ToCutsceneRoutine(FadeShuttersRoutine(longest));
}

std::shared_ptr<Icon> CutsceneScreen::GetRightIconReplacement(const std::shared_ptr<Icon>& icon) const {
    if (!icon) return icon;
    for (const RightIconReplacements& pair : rightIconReplacements) {
        if (pair.from.assetGuid == icon->assetGuid) return std::make_shared<Icon>(pair.to.assetGuid);
    }
    return icon;
}

configs::CutsceneRoutinePtr CutsceneScreen::Finish() { return ToCutsceneRoutine(FinishRoutine(this)); }

configs::CutsceneRoutinePtr CutsceneScreen::ShowSplitPanels(const AssetReference<Sprite>& left, const AssetReference<Sprite>& right,
                                                            float ratio) {
    korv::Task<void> leftShown = leftSplit.Get() != nullptr ? leftSplit->Show(left, ratio) : korv::Task<void>::Completed();
    korv::Task<void> rightShown = rightSplit.Get() != nullptr ? rightSplit->Show(right, ratio) : korv::Task<void>::Completed();
    return ToCutsceneRoutine(SplitPanelsRoutine(std::move(leftShown), std::move(rightShown)));
}

}  // namespace tamrows::client
