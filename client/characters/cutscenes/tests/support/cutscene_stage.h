/*
 * Builds a cutscene screen by hand inside the obstacle world so that tests can play slides on it
 * frame by frame. The provider wrapper sits in front of the world's own bundle provider: it
 * answers from assets registered by GUID, passes other loads on, and can hold a prefetch open
 * until released. The stage's constructor wires the screen and hands its scene to the GUI
 * provider. A test then makes a cutscene, opens it with Play and advances time through the frame
 * helpers. The destructor closes what is still open and resets the global state that cutscenes
 * touch.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/world/world_services.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/gui_provider.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/speech_bubble.h"
#include "client/widgets/tooltips/floating_text.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/tests/support/obstacle_world.h"
#include "engine/content/content_types.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/cutscene_slides.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {

// The world's bundle provider with more: assets the test adds by GUID, and prefetches the test
// holds back until it releases them (the others complete at once). Main thread.
class CutsceneAssetProvider final : public quarnel::bundler::BundlerProvider {
public:
    explicit CutsceneAssetProvider(std::shared_ptr<quarnel::bundler::BundlerProvider> inner) : inner_(std::move(inner)) {}

    // Looked up by the exact string the bundler asks with, so the stage keys its entries with
    // Guid::ToString() and not with the text a GUID was parsed from.
    std::map<std::string, quarnel::bundler::Asset> assets;
    // GUIDs whose prefetch stays pending. An entry must be here before the prefetch is asked for;
    // adding it later does not affect a task already handed out as completed.
    std::vector<std::string> held;
    // GUIDs in call order, repeats and held ones included, since Prefetch records before it looks
    // at the held list.
    std::vector<std::string> prefetched;

    std::string ClassName() const override { return "CutsceneAssetProvider"; }
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    // An asset added by the test wins over one the world serves under the same GUID, and its task
    // is already complete whether or not the load is synchronous.
    korv::Task<quarnel::bundler::Asset> LoadAsset(const std::string& guid, bool synchronous) override {
        if (auto found = assets.find(guid); found != assets.end()) return korv::Task<quarnel::bundler::Asset>::FromResult(found->second);
        return inner_->LoadAsset(guid, synchronous);
    }
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string& guid,
                                                                         quarnel::bundler::SceneLoadMode mode) override {
        return inner_->LoadScene(guid, mode);
    }
    quarnel::bundler::Asset FindManifest(std::string_view name, bool (*isType)(const quarnel::bundler::Asset&),
                                         std::string_view typeName) override {
        return inner_->FindManifest(name, isType, typeName);
    }
    // Not forwarded, so disposing this wrapper leaves the wrapped provider as it was.
    void Dispose() override {}
    std::int32_t UnloadBundles(const std::vector<std::string>& names) override { return inner_->UnloadBundles(names); }
    bool ReferenceExists(const std::string& guid) override { return assets.contains(guid) || inner_->ReferenceExists(guid); }
    korv::Task<> Prefetch(const std::string& guid) override {
        prefetched.push_back(guid);
        if (std::find(held.begin(), held.end(), guid) == held.end()) return korv::Task<>::Completed();
        // One completion source per call: two prefetches of the same held GUID wait on two tasks,
        // and one Release completes both.
        return waiting_[guid].emplace_back().GetTask();
    }
    // Completes the held prefetches of the GUID.
    void Release(const std::string& guid) {
        // The GUID leaves the held list before its waiters complete, so a prefetch made in
        // response completes at once. The waiters are moved out of the map first, so such a call
        // cannot change the vector being walked. Releasing a GUID nobody waits for completes
        // nothing.
        std::erase(held, guid);
        for (auto& source : std::exchange(waiting_[guid], {})) source.SetResult();
    }

private:
    std::shared_ptr<quarnel::bundler::BundlerProvider> inner_;
    std::map<std::string, std::vector<korv::TaskCompletionSource<>>> waiting_;
};

// A fade-animated part that counts its fades (each takes no time).
class CountedFade final : public engine::core::Component, public IFadeAnimationProvider {
public:
    int fades = 0;
    // Returns a length of 0 and leaves the float passed by reference as the caller set it.
    float Fade(bool, bool, float&) override {
        ++fades;
        return 0;
    }
};

// A cutscene listener that records what it was told.
class RecordingListener final : public ICutsceneScreenStatusListener {
public:
    std::vector<bool> told;
    void OnCutsceneStatusChange(bool active) override { told.push_back(active); }
};

// The obstacle world (the lagoon shown, the main screen on top) with the cutscene screen built as
// its scene file does: four portraits (picture, pointer, name plate and name, head anchor, a
// counted fade), the dialogue, centre and narrator boxes, the dim, the art and glow and the
// "RecordingEffect" overlay; the bundle provider serves the test's cutscenes by GUID. Cutscenes
// play through Play (the screen opened as Show opens it) or Show. Main thread.
class CutsceneStage {
public:
    CutsceneStage() {
        // Wraps the world's provider before the bundler is initialised with it, so loads the test
        // did not register still reach the world's content.
        provider = std::make_shared<CutsceneAssetProvider>(w.entities.world.provider);
        (void)quarnel::bundler::Bundler::Initialize(provider);
        InstallCutsceneServices(WorldServices::Current());
        engine::core::ObjectTable& table = w.entities.world.table();
        const engine::core::SceneHandle scene = table.CreateScene();
        const engine::core::SceneHandle previous = table.RootScene();
        // The new scene is the root while the screen and its parts are created; the previous root
        // comes back before the GUI provider receives the scene.
        table.SetRootScene(scene);
        engine::core::SceneObject& object = table.Create("Cutscene screen");
        object.Add<engine::ui::UiRect>();
        // Attached unread because its references are still empty. FinishRead completes it further
        // down, after the last of them is set.
        CutsceneScreen& s = object.AttachUnread(std::make_unique<CutsceneScreen>(), &engine::content::detail::CopyDescribed<CutsceneScreen>,
                                                &engine::content::detail::RemapDescribed<CutsceneScreen>);
        const char* names[] = {"Left", "Right", "Left2", "Right2"};
        // Parallel to the names above: index i picks the name, the screen's slot and the fade
        // counter. Odd indexes are the right side, so 1 (Right) and 3 (Right2) get isRight.
        engine::core::ObjectRef<CutsceneCharacterView>* slots[] = {&s.leftChar, &s.rightChar, &s.leftChar2, &s.rightChar2};
        for (int i = 0; i < 4; ++i) {
            engine::core::SceneObject& portrait = table.Create(names[i], &object);
            portrait.Add<engine::ui::UiRect>();
            CutsceneCharacterView& view = AddRead<CutsceneCharacterView>(portrait);
            view.isRight = i % 2 == 1;
            view.characterView = &Part<engine::ui::SpriteImage>("Picture", portrait);
            view.bubblePointer = &Part<engine::ui::SpriteImage>("Pointer", portrait);
            view.nameContainer = &Part<engine::ui::SpriteImage>("Plate", portrait);
            view.characterName = &Part<LText>("Name", view.nameContainer->Owner());
            view.headContainer = &Part<engine::ui::UiRect>("Head", portrait);
            fades[i] = &portrait.Add<CountedFade>();
            *slots[i] = &view;
        }
        s.dialogContainer = &table.Create("Dialog", &object);
        s.talkText = &Part<LText>("Talk", *s.dialogContainer);
        s.middleContainer = &table.Create("Middle", &object);
        s.middleText = &Part<LText>("Middle text", *s.middleContainer);
        s.narratorContainer = &table.Create("Narrator", &object);
        s.narratorText = &Part<LText>("Narrator text", *s.narratorContainer);
        s.fade = &Part<ScreenFade>("Fade", object);
        s.art = &Part<engine::ui::SpriteImage>("Art", object);
        s.rewardGlow = &Part<engine::ui::SpriteImage>("Glow", object);
        s.fullScreenAnimationContainer = &table.Create("Animation", &object);
        s.cameraOverlaysParent = &table.Create("Overlays", &object);
        // The overlay is a bare object found by its name, so it has to exist under the overlays
        // parent before the screen is finished.
        table.Create("RecordingEffect", s.cameraOverlaysParent.Get());
        engine::core::SceneObject& icons = table.Create("Head icons", &object);
        // The parent is inactive, which keeps the Exclamation template beneath it from showing.
        icons.SetActive(false);
        engine::core::SceneObject& exclamation = table.Create("Exclamation", &icons);
        exclamation.Add<engine::ui::UiRect>();
        // The position in this list is the animation's index: 0 holds nothing and 1 is the
        // Exclamation icon.
        s.characterAnimations = {nullptr, &AddRead<CutsceneCharacterAnimationView>(exclamation)};
        // Must follow the assignments above, so that whatever runs when the screen is finished
        // finds its parts in place.
        table.FinishRead(object, object.ActiveSelf(), {&s});
        table.SetRootScene(previous);
        GUIProvider::HandleLoadedScene<CutsceneScreen>(scene);
        screen = &s;
        // Registered outside the stage, so the destructor has to take the listener off again
        // before this member dies.
        CutsceneScreen::AddCutsceneListener(listener);
    }
    ~CutsceneStage() {
        // A cutscene a test leaves open closes, so that the flows awaiting its close end before
        // the world goes.
        if (screen != nullptr && screen->state() != UIScreen<>::State::None) {
            // A screen already closing is not closed a second time. The wait is capped at 600
            // frames, so a close that never finishes cannot hang the test run; three more frames
            // let the awaiting flows run out.
            if (!screen->closing) screen->Close();
            for (int i = 0; i < 600 && screen->state() != UIScreen<>::State::None; ++i) Frames();
            Frames(3);
        }
        if (content) GlobalContent::Install(nullptr);
        CutsceneScreen::RemoveCutsceneListener(listener);
        // These statics outlive the stage; left set, they would carry one test's cutscene into the
        // next.
        TooltipIcons::cutscenes() = {};
        CharacterEntityBehaviour::cutsceneActive = {};
        CharacterEntityBehaviour::involvedInCutscene = {};
    }
    CutsceneStage(const CutsceneStage&) = delete;
    CutsceneStage& operator=(const CutsceneStage&) = delete;

    // A cutscene of the slides (ids from 1 in order), served under a new GUID.
    std::shared_ptr<configs::CutsceneInstance> Cutscene(std::vector<std::shared_ptr<configs::CutsceneSlide>> slides,
                                                        const std::string& name = "Test cutscene") {
        auto instance = std::make_shared<configs::CutsceneInstance>();
        instance->assetName = name;
        std::int32_t id = 0;
        // The id is written into the shared slide itself, so a slide reused in a second cutscene
        // is renumbered there. Three slides get 1, 2 and 3.
        for (const auto& slide : slides) slide->fileId = ++id;
        instance->elements = std::move(slides);
        const korv::Guid guid = korv::Guid::TryParse(GuidText(++guids_)).value();
        provider->assets[guid.ToString()] = quarnel::bundler::Asset::Of(instance);
        // Keyed by the instance's address; Play uses it to find the reference that belongs to the
        // instance.
        references[instance.get()] = configs::Cutscene(guid);
        return instance;
    }
    // Opens the screen with the instance, as Show does once it has loaded; the close task.
    korv::Task<void> Play(const std::shared_ptr<configs::CutsceneInstance>& instance, EntityController* entity = nullptr) {
        CutsceneScreen::Data data;
        // The instance must come from Cutscene. For another one the lookup would insert and use a
        // default reference.
        data.cutscene = references[instance.get()];
        data.cutsceneInstance = instance;
        data.entity = entity;
        GUIPromise<CutsceneScreen> promise = UIScreen<>::ShowRaw<CutsceneScreen>(std::move(data));
        // Taken before the three frames run, so a cutscene that ends within them may hand back a
        // task that is already complete.
        korv::Task<void> closed = promise.CloseTask();
        Frames(3);
        return closed;
    }
    // A world character `name` of the lagoon under the scene id, playing `config`.
    CharacterEntityBehaviour& WorldCharacter(const std::string& name, SceneId id, std::shared_ptr<configs::CharacterData> config) {
        EntityController& walker = w.entities.Entity(name, id);
        CharacterEntityBehaviour& character = walker.Owner().Add<CharacterEntityBehaviour>();
        // The config is set before the entity is attached, so the behaviour does not start without
        // its character.
        character.character = std::move(config);
        w.entities.Attach(walker);
        Frames(2);
        return character;
    }
    // A tap on the screen outside its controls.
    void Tap() {
        screen->OutsideClick();
        Frames(1);
    }
    void Frames(int n = 1) { w.Frames(n); }
    // Frames until the condition holds (at most ten seconds of them).
    void Until(const std::function<bool()>& condition) {
        // A condition that already holds runs no frame. On a timeout the assertion ends this
        // function alone: the calling test goes on unless it checks for a fatal failure itself.
        for (int i = 0; i < 600 && !condition(); ++i) Frames();
        ASSERT_TRUE(condition()) << "the condition did not come true";
    }
    // Counts 60 frames to the second and rounds to the nearest: 0.33 s is 19.8, so 20 frames,
    // while 0.005 s is 0.3 and runs none.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    bool Open() const { return CutsceneScreen::cutsceneActive() == screen; }

    static std::shared_ptr<configs::CharacterTalk> Line(configs::CutsceneTextStyle style, const std::string& text) {
        auto line = std::make_shared<configs::CharacterTalk>();
        line->style = style;
        line->talk = std::make_shared<LkeyStory>(text);
        return line;
    }
    // A picture slide without a picture: a pause of `delay` seconds, or a wait for a tap.
    static std::shared_ptr<configs::CutscenePicture> Pause(float delay, bool waitForTap = false) {
        auto picture = std::make_shared<configs::CutscenePicture>();
        // The delay is stored in both modes. The slide has no usable file id until Cutscene
        // numbers it.
        picture->delay = delay;
        picture->mode = waitForTap ? configs::CutscenePicture::Mode::ShowAndWaitForTap : configs::CutscenePicture::Mode::ShowAndContinue;
        return picture;
    }
    static std::shared_ptr<configs::SwitchCharacter> Portrait(configs::SwitchCharacter::CharacterCutsceneSlot slot,
                                                              std::shared_ptr<configs::CharacterData> character,
                                                              configs::CharacterData::Emotion emotion = configs::CharacterData::Emotion::Normal) {
        auto change = std::make_shared<configs::SwitchCharacter>();
        change->slot = slot;
        change->character = std::move(character);
        change->emotion = emotion;
        return change;
    }
    // Global content whose floating-text template (a label) and mini bubble load at once.
    void InstallContent() {
        engine::core::ObjectTable& table = w.entities.world.table();
        engine::core::SceneObject& text = table.Create("Floating text template");
        // Both templates are deactivated before their components are added, so the originals stay
        // hidden.
        text.SetActive(false);
        LText& label = table.Create("Label", &text).Add<LText>();
        AddRead<FloatingText>(text).text = &label;
        engine::core::SceneObject& bubble = table.Create("Mini bubble template");
        bubble.SetActive(false);
        AddRead<MiniBubble>(bubble);
        content = std::make_shared<GlobalContent>();
        content->floatingText = Template(text, 700);
        content->miniBubble = Template(bubble, 701);
        GlobalContent::Install(content);
    }
    // A sprite of 100 × 100 texels served under GUID number `n`.
    AssetReference<Sprite> Picture(int n) {
        auto sprite = std::make_shared<engine::render::Sprite>();
        sprite->texelRect = {0, 0, 100, 100};
        // GUID numbers share one space: cutscenes count up from 1, pictures start at 500 and the
        // templates use 700 and 701. Keep n between 0 and 199, as 200 would land on the floating
        // text. Calling again with the same n replaces the sprite served.
        const korv::Guid guid = korv::Guid::TryParse(GuidText(500 + n)).value();
        provider->assets[guid.ToString()] = quarnel::bundler::Asset::Of(sprite);
        sprites[n] = sprite;
        return AssetReference<Sprite>(guid);
    }
    static std::string GuidText(int n) {
        std::string text = std::to_string(n);
        // Twenty fixed hex digits plus the number padded to twelve make the 32 a GUID needs: 42
        // becomes ten zeros and "42". The number must not be negative, since a minus sign is no
        // hex digit.
        return "7c0d1e2f3a4b4c5d8e9f" + std::string(12 - text.size(), '0') + text;
    }

    // Declared first and so destroyed last, after the provider, listener and content that are used
    // with it.
    ObstacleWorld w;
    std::shared_ptr<CutsceneAssetProvider> provider;
    CutsceneScreen* screen = nullptr;
    CountedFade* fades[4] = {};
    RecordingListener listener;
    std::map<const configs::CutsceneInstance*, configs::Cutscene> references;
    std::map<int, std::shared_ptr<engine::render::Sprite>> sprites;
    std::shared_ptr<GlobalContent> content;

private:
    ObjectTemplateReference Template(engine::core::SceneObject& object, int n) {
        const korv::Guid guid = korv::Guid::TryParse(GuidText(n)).value();
        provider->assets[guid.ToString()] =
            quarnel::bundler::Asset::Of(std::shared_ptr<engine::core::SceneObject>(std::shared_ptr<void>(), &object));
        return ObjectTemplateReference(guid);
    }
    template <class T>
    T& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = w.entities.world.table().Create(name, &parent);
        // A UiRect part gets its rect from AddRead below; adding one here as well would give the
        // object two.
        if constexpr (!std::is_same_v<T, engine::ui::UiRect>) object.Add<engine::ui::UiRect>();
        return AddRead<T>(object);
    }
    int guids_ = 0;
};

}  // namespace tamrows::client::testing
