/*
 * Gives each test a GUI world and an in-memory clip store behind the global asset loader. Clip and
 * FailingClip register a fresh GUID and return a reference to it; loading that reference runs the
 * lambda installed by the constructor, which looks the GUID up in the fixture's containers. The
 * loader and the service slots are global state, so the destructor puts them back for the next
 * test.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/kernel/presentation/audio_clip.h"
#include "client/kernel/presentation/presentation_services.h"
#include "client/kernel/user_global.h"
#include "engine/audio/clip.h"
#include "shared/framework/core/guid.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client::testing {

// A headless world with the GUI context, a loader of clips made on demand (by GUID; a GUID
// marked as failing fails its load) and the presentation slots put back afterwards.
class PresentationWorld : public ::testing::Test {
protected:
    PresentationWorld() {
        // The loader captures this and finishes at once with a completed task, so tests need no
        // waiting for a load.
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) -> korv::Task<std::shared_ptr<void>> {
            // Counts every request, including those that fail or find nothing.
            ++loads;
            if (failing.contains(guid.ToString())) {
                return korv::Task<std::shared_ptr<void>>::FromException(
                    std::make_exception_ptr(std::runtime_error("no such clip")));
            }
            const auto found = clips.find(guid.ToString());
            // An unknown GUID loads successfully as null, which differs from a GUID in failing,
            // whose task carries an exception.
            if (found == clips.end()) return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>());
            return korv::Task<std::shared_ptr<void>>::FromResult(std::static_pointer_cast<void>(found->second));
        });
    }
    ~PresentationWorld() override {
        // Must be replaced before the fixture is gone, as the installed lambda reads its members.
        // The members, world included, are still alive while this body runs.
        AssetLoading::SetLoader({});
        PresentationServices::Reset();
        GuiServices::Reset();
        UserGlobal::Screens() = ShortageScreens();
    }

    // A new clip of `seconds` of silence at 8 kHz, loadable through the returned reference.
    AssetReference<AudioClip> Clip(const std::string& name, double seconds = 1) {
        const korv::Guid guid = korv::Guid::NewGuid();
        // The fraction of a frame is cut off: 0.5 s gives 4000 frames, and 0 s gives an empty
        // clip.
        const auto frames = static_cast<std::size_t>(seconds * 8000);
        clips[guid.ToString()] = std::make_shared<AudioClip>(
            engine::audio::Clip::FromSamples(name, 1, 8000, std::vector<float>(frames, 0.0f)));
        return AssetReference<AudioClip>(guid);
    }
    std::shared_ptr<const AudioClip> Loaded(const AssetReference<AudioClip>& reference) {
        // Throws std::out_of_range for a reference that Clip did not make, such as one from
        // FailingClip.
        return clips.at(reference.guid());
    }
    // A reference whose load fails.
    AssetReference<AudioClip> FailingClip() {
        const korv::Guid guid = korv::Guid::NewGuid();
        failing.insert(guid.ToString());
        return AssetReference<AudioClip>(guid);
    }
    bool Logged(const std::string& text) const {
        for (const auto& entry : world.engine.logger->Entries()) {
            // A substring match, so a test can name just the telling part of a message.
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }

    GuiWorld world;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::set<std::string> failing;
    int loads = 0;
};

}  // namespace tamrows::client::testing
