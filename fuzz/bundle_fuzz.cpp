// Opens arbitrary bytes as a bundle, unchecked and against a fixed CRC, lists it, loads every
// asset and scene, reads it as a built-in archive, and recompresses it into a temporary folder.
// Each step must succeed or end in one BundleError; nothing may crash or leak, and a refused
// archive leaves nothing open.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/assets/asset_store.h"
#include "engine/assets/bundle.h"
#include "engine/content/content_types.h"
#include "engine/core/log.h"
#include "engine/loop/main_thread_queue.h"
#include "engine/platform/tests/support/temp_folder.h"

namespace {

using namespace engine;

struct Fixture {
    content::ContentTypes types;
    loop::MainThreadQueue queue;
    std::unique_ptr<assets::AssetStore> store;
    std::filesystem::path folder;

    Fixture() {
        types.Asset<std::string>("text", [](std::string_view bytes) { return std::string(bytes); });
        types.Asset<std::size_t>("size", [](std::string_view bytes) { return bytes.size(); });
        store = std::make_unique<assets::AssetStore>(types, queue);
        folder = ScratchFolder().path;
    }

    // The folder the inputs are written into, removed when the run ends (the fixture itself lives
    // to the end of the process).
    static const platform::test_support::TempFolder& ScratchFolder() {
        static const platform::test_support::TempFolder scratch;
        return scratch;
    }
};

Fixture& Get() {
    static Fixture* fixture = new Fixture();
    return *fixture;
}

void Exercise(const std::shared_ptr<assets::Bundle>& bundle) {
    for (const std::string& name : bundle->AssetNames()) {
        try {
            bundle->Load<std::string>(name);
        } catch (const assets::BundleError&) {
        }
    }
    try {
        bundle->LoadAll<std::size_t>();
    } catch (const assets::BundleError&) {
    }
    for (const std::string& path : bundle->ScenePaths()) {
        try {
            bundle->ReadScene(path);
        } catch (const assets::BundleError&) {
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = Get();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::uint32_t crc : {0u, 0x1234ABCDu}) {
        try {
            const auto bundle = assets::Bundle::Open(*f.store, bytes, "fuzz.b", crc);
            Exercise(bundle);
            bundle->Unload(true);
        } catch (const assets::BundleError&) {
        }
        if (!f.store->OpenBundles().empty() || f.store->LoadedCount() != 0) abort();
    }
    // The built-in archive's form: names of several components.
    try {
        const auto archive = assets::BundleArchive::OpenBytes(bytes, "resources.zip", 0, assets::EntryNames::Nested);
        for (const auto& asset : archive->assets()) archive->Read(asset.name);
    } catch (const assets::BundleError&) {
    }
    {
        std::ofstream(f.folder / "in.b", std::ios::binary | std::ios::trunc) << bytes;
    }
    const auto op = assets::Bundle::Recompress(*f.store, f.folder / "in.b", f.folder / "out.b", 0);
    while (!op->done()) {
        f.queue.Drain();
        if (!op->done()) std::this_thread::yield();
    }
    if (op->error().empty()) {
        // The copy opens with the CRC of the original and holds the same entries.
        const auto original = assets::BundleArchive::OpenFile(f.folder / "in.b", 0);
        const auto copy = assets::BundleArchive::OpenFile(f.folder / "out.b", original->crc());
        if (copy->assets().size() != original->assets().size()) abort();
    }
    if (std::filesystem::exists(f.folder / "out.b.tmp")) abort();
    return 0;
}
