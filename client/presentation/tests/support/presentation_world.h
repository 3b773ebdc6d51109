#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/kernel/user_global.h"
#include "engine/audio/clip.h"
#include "engine/core/object_table.h"
#include "engine/ui/sprite_image.h"
#include "shared/economy/economy_balance.h"
#include "shared/framework/core/guid.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {

// A balance with no icons: icon sprites stay empty.
class NoIconBalance final : public IEconomyBalance {
public:
    bool GetLevelData(std::int32_t, LevelData&) const override { return false; }
    const IEnergyTypeConfig* GetEnergyType(configs::EnergyType) const override { return nullptr; }
    std::int32_t cashToCurrencyConversion(configs::CurrencyType) const override { return 1; }
};

// A mixer with the groups, exposed volumes and snapshots the sound manager uses.
inline constexpr const char* kTestMixer = R"({
  "groups": [{"name": "Master"}, {"name": "music"}, {"name": "sound"}, {"name": "world", "parent": "sound"},
             {"name": "worldAudible", "parent": "sound"}],
  "parameters": [{"name": "MusicVolume", "group": "music"}, {"name": "SoundVolume", "group": "sound"}],
  "snapshots": [{"name": "worldClose", "volumes": {"world": 0}}, {"name": "worldFar", "volumes": {"world": -10}},
                {"name": "worldClouds", "volumes": {"world": -20}}, {"name": "uiSnapshot", "volumes": {"world": -80}},
                {"name": "jingleShapshot", "volumes": {"music": -80}}, {"name": "loadingSnapsnot", "volumes": {"world": -80}}]
})";

// A sound manager with the test mixer, one source of each kind and one source per pool, made in
// the table.
inline MainAudio& AddMainAudio(engine::core::ObjectTable& table) {
    auto& holder = table.Create("MainAudio");
    holder.SetActive(false);
    auto& audio = holder.Add<MainAudio>();
    const auto child = [&](const std::string& name) -> engine::audio::Source& {
        return table.Create(name, &holder).Add<engine::audio::Source>();
    };
    audio.mixer = engine::audio::Mixer::FromJson(kTestMixer, "mixer");
    audio.music = &child("Music");
    audio.ambient = &child("Ambient");
    audio.screenSounds = &child("Screen");
    audio.randomSource = &child("Random");
    audio.randomAmbientSource = &child("RandomAmbient");
    audio.ui.emplace_back(&child("Ui"));
    audio.worldSounds.emplace_back(&child("World"));
    holder.SetActive(true);
    return audio;
}
inline MainAudio& AddMainAudio(GuiWorld& world) { return AddMainAudio(world.host().Table()); }

// Clips made on demand and loaded through the shared asset loader (by GUID; a GUID marked as
// failing fails its load); the loader is removed afterwards.
class ClipLibrary {
public:
    ClipLibrary() {
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) -> korv::Task<std::shared_ptr<void>> {
            ++loads;
            if (failing.contains(guid.ToString())) {
                return korv::Task<std::shared_ptr<void>>::FromException(
                    std::make_exception_ptr(std::runtime_error("no such clip")));
            }
            const auto found = clips.find(guid.ToString());
            if (found == clips.end()) return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>());
            return korv::Task<std::shared_ptr<void>>::FromResult(std::static_pointer_cast<void>(found->second));
        });
    }
    ~ClipLibrary() { AssetLoading::SetLoader({}); }
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // A new clip of `seconds` of silence at 8 kHz, loadable through the returned reference.
    AssetReference<AudioClip> Clip(const std::string& name, double seconds = 1) {
        const korv::Guid guid = korv::Guid::NewGuid();
        const auto frames = static_cast<std::size_t>(seconds * 8000);
        clips[guid.ToString()] = std::make_shared<AudioClip>(
            engine::audio::Clip::FromSamples(name, 1, 8000, std::vector<float>(frames, 0.0f)));
        return AssetReference<AudioClip>(guid);
    }
    std::shared_ptr<const AudioClip> Loaded(const AssetReference<AudioClip>& reference) const {
        return clips.at(reference.guid());
    }
    // A reference whose load fails.
    AssetReference<AudioClip> FailingClip() {
        const korv::Guid guid = korv::Guid::NewGuid();
        failing.insert(guid.ToString());
        return AssetReference<AudioClip>(guid);
    }

    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> failing;
    int loads = 0;
};

// The flying reward icon template (an inactive item drop with an icon) made in the table over the
// screens' overlay canvas, handed out by the presentation's content slot while it lives (the
// presentation's slots are put back when it goes); Icons counts the icons spawned over the overlay.
class RewardIconStage {
public:
    RewardIconStage(engine::core::ObjectTable& table, ScreenController& screens) : screens_(&screens) {
        engine::core::SceneObject& overlay = table.Create("Overlay");
        screens.overayCanvas = &overlay;
        engine::core::SceneObject& drop = table.Create("ItemDrop");
        drop.SetActive(false);
        auto& view = drop.Add<ItemDropView>();
        view.icon = &table.Create("Icon", &drop).Add<engine::ui::SpriteImage>();
        content.itemDrop = &view;
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
    }
    ~RewardIconStage() { PresentationServices::Reset(); }
    RewardIconStage(const RewardIconStage&) = delete;
    RewardIconStage& operator=(const RewardIconStage&) = delete;

    std::size_t Icons() const { return screens_->overayCanvas->FindAllInChildren<ItemDropView>(true).size(); }

    PresentationContent content;

private:
    ScreenController* screens_;
};

// A headless world with the GUI context and a clip library; the presentation, GUI and shortage
// slots are put back afterwards.
class PresentationWorld : public ::testing::Test {
protected:
    ~PresentationWorld() override {
        PresentationServices::Reset();
        GuiServices::Reset();
        UserGlobal::Screens() = ShortageScreens();
    }

    AssetReference<AudioClip> Clip(const std::string& name, double seconds = 1) { return library.Clip(name, seconds); }
    std::shared_ptr<const AudioClip> Loaded(const AssetReference<AudioClip>& reference) const { return library.Loaded(reference); }
    AssetReference<AudioClip> FailingClip() { return library.FailingClip(); }
    bool Logged(const std::string& text) const {
        for (const auto& entry : world.engine.logger->Entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    GuiWorld world;
    ClipLibrary library;
    int& loads = library.loads;
};

}  // namespace tamrows::client::testing
