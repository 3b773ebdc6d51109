#include "tools/contentpack/content_pack.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include <boost/json.hpp>

#include "client/account/loading_screen.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/bundler_utils.h"
#include "client/bundles/directory_bundle_loader.h"
#include "client/characters/cutscenes/cutscene_asset.h"
#include "client/characters_base/body/body_assets.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/features/tutorials/configs/tutorial_config_types.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/features/tutorials/tutorial_types.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/object_template.h"
#include "client/samples/sample_screens.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/widgets/widget_types.h"
#include "client/characters/client_character_types.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/account/settings/settings_registration.h"
#include "client/features/retention/common/retention_registration.h"
#include "client/sdk/placements/placement_types.h"
#include "client/world_objects/world_object_types.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/main_audio.h"
#include "client/visuals/content/global_content.h"
#include "client/world/content_assets.h"
#include "client/world/world_types.h"
#include "engine/anim/anim_assets.h"
#include "engine/assets/bundle_archive.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/log.h"
#include "engine/core/object_table.h"
#include "engine/render/render_assets.h"
#include "engine/text/font.h"
#include "shared/framework/core/logger.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_base.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::tools {
namespace {

namespace fs = std::filesystem;

// The asset kinds the provider loads and initialises at start-up.
const std::set<std::string> kManifestKinds = {"BundlerCatalog", "BundlerSingletons", "BundlerMinigamesCatalog",
                                              "BundlerAddAssetFlags"};

// What the client's readers log while the check runs: information is dropped (the configs' load
// chatter), a warning is a warning and an error, an exception (a hook that threw, which the engine
// logs and swallows) or an assertion is a problem, each naming the file being read ("" between files).
class ContentCheckLog final : public korv::ILogger {
public:
    ContentCheckLog(std::vector<PackProblem>& problems, std::vector<PackProblem>& warnings)
        : problems_(problems), warnings_(warnings) {
        engineLog_ = engine::core::Log::Listen([this](engine::core::LogType type, const std::string& text, const std::string&) {
            // The tree reader's own warnings come back in its result.
            if (type == engine::core::LogType::Warning && text.starts_with("[Content] ")) return;
            if (type == engine::core::LogType::Info) return;
            Add(type == engine::core::LogType::Warning ? warnings_ : problems_, text);
        });
    }
    // Installs `log` as the client's logger while it lives; then nothing more is recorded.
    class Installed {
    public:
        explicit Installed(std::shared_ptr<ContentCheckLog> log) : log_(std::move(log)) { korv::Logger::SetCurrent(log_); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
        ~Installed() {
            korv::Logger::SetCurrent(nullptr);
            {
                const std::lock_guard lock(log_->mutex_);
                log_->stopped_ = true;
            }
            log_->engineLog_.Reset();
        }

    private:
        std::shared_ptr<ContentCheckLog> log_;
    };

    void Reading(std::string file) {
        const std::lock_guard lock(mutex_);
        file_ = std::move(file);
    }
    void Log(std::string_view) override {}
    void LogDebug(std::string_view) override {}
    void LogWarning(std::string_view text) override { Add(warnings_, text); }
    void LogError(std::string_view text) override { Add(problems_, text); }
    void LogException(const std::exception& error) override { Add(problems_, error.what()); }
    bool IsEnabled(korv::LogLevel level) const override {
        return level != korv::LogLevel::Info && level != korv::LogLevel::Debug;
    }

private:
    void Add(std::vector<PackProblem>& to, std::string_view text) {
        const std::lock_guard lock(mutex_);
        if (stopped_) return;
        to.push_back({file_, "", "the client logs: " + std::string(text)});
    }

    std::mutex mutex_;
    std::vector<PackProblem>& problems_;
    std::vector<PackProblem>& warnings_;
    std::string file_;
    bool stopped_ = false;
    engine::core::Subscription engineLog_;
};

struct Plan {
    // Per bundle, the positions of every bundle it needs, dependencies first.
    std::vector<std::vector<int>> dependencies;
};

Plan PlanDependencies(const SourceTree& tree, std::vector<PackProblem>& problems) {
    std::map<std::string, int> owner;
    for (std::size_t b = 0; b < tree.bundles.size(); ++b) {
        for (const SourceItem& item : tree.bundles[b].items) owner.emplace(item.name, static_cast<int>(b));
    }
    auto check = [&](const SourceItem& item, std::set<int>* direct) {
        for (const auto& reference : item.references) {
            const auto found = owner.find(reference.guid);
            if (found == owner.end()) {
                problems.push_back({item.file, reference.path, "refers to GUID " + reference.guid + ", which no bundle holds"});
            } else if (direct != nullptr) {
                direct->insert(found->second);
            }
        }
    };
    std::vector<std::set<int>> direct(tree.bundles.size());
    for (std::size_t b = 0; b < tree.bundles.size(); ++b) {
        for (const SourceItem& item : tree.bundles[b].items) check(item, &direct[b]);
        direct[b].erase(static_cast<int>(b));
    }
    for (const SourceItem& item : tree.resources) check(item, nullptr);

    // The loaders do not follow dependencies further, so each list is complete: a post-order walk.
    Plan plan;
    for (std::size_t b = 0; b < tree.bundles.size(); ++b) {
        std::vector<int> order;
        std::vector<bool> seen(tree.bundles.size(), false);
        seen[b] = true;
        std::function<void(int)> visit = [&](int d) {
            if (seen[static_cast<std::size_t>(d)]) return;
            seen[static_cast<std::size_t>(d)] = true;
            for (const int next : direct[static_cast<std::size_t>(d)]) visit(next);
            order.push_back(d);
        };
        for (const int d : direct[b]) visit(d);
        plan.dependencies.push_back(std::move(order));
    }
    return plan;
}

void CheckProject(const SourceTree& tree, std::vector<PackProblem>& problems) {
    for (const SourceItem& item : tree.resources) {
        if (item.kind != "project") continue;
        const boost::json::value parsed = boost::json::parse(item.bytes);
        const auto* scenes = parsed.get_object().if_contains("scenes");
        if (scenes == nullptr || !scenes->is_array()) {
            problems.push_back({item.file, "scenes", "the build's scene list is missing"});
            continue;
        }
        const auto& list = scenes->get_array();
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "scenes[" + std::to_string(i) + "]";
            const bool found = list[i].is_string() && std::any_of(tree.resources.begin(), tree.resources.end(), [&](const SourceItem& r) {
                return r.scene() && r.name == list[i].get_string();
            });
            if (!found) problems.push_back({item.file, where, "names no scene of the resources"});
        }
    }
}

// Reads every scene and object template as the client's scene loader does (the engine's tree reader over the component
// types the client registers, the engine's authored ones among them) into a scratch table: a file it refuses, and each warning it raises
// (a wrong field type, an object id used twice, a dangling reference, ...) is a problem naming the
// file and the object. A component type the client does not know is kept as a placeholder by the
// client too, and is no problem here.
void CheckScenes(const SourceTree& tree, std::vector<PackProblem>& problems, std::vector<PackProblem>& warnings,
                 ContentCheckLog* log) {
    engine::content::ContentTypes types;
    RegisterClientComponentTypes(types);
    const auto check = [&](const SourceItem& item) {
        const bool objectTemplate = item.kind == client::ObjectTemplate::kKind;
        if (!item.scene() && !objectTemplate) return;
        if (log != nullptr) log->Reading(item.file);
        engine::core::ObjectTable table;
        // The tree is read under an inactive holder: the reading (fields, references, after-read
        // hooks) is what is checked, and no component comes to life to reach for a running game.
        engine::core::SceneObject& holder = table.Create("ContentCheck");
        holder.SetActive(false);
        const std::string prefix = item.file + ": ";
        const auto add = [&](std::string text, std::vector<PackProblem>& to) {
            if (text.starts_with(prefix)) text.erase(0, prefix.size());
            to.push_back({item.file, "", std::move(text)});
        };
        try {
            const auto read = engine::content::ReadTree(types, item.bytes, item.file, table, &holder);
            for (const std::string& warning : read.warnings) {
                if (warning.ends_with("kept as a placeholder")) continue;
                // The client reads past a field it does not know; one of the wrong kind or range
                // keeps its default, which is no longer what the file says.
                add(warning, warning.ends_with(": unknown field") ? warnings : problems);
            }
            // An object template is copied from its one root.
            if (objectTemplate && read.roots.size() != 1) {
                add("an object template holds one root object, not " + std::to_string(read.roots.size()), problems);
            }
        } catch (const std::exception& error) {
            add(error.what(), problems);
        }
        // The table's objects go while the file is still the one named.
    };
    for (const SourceBundle& bundle : tree.bundles) {
        for (const SourceItem& item : bundle.items) check(item);
    }
    for (const SourceItem& item : tree.resources) check(item);
    if (log != nullptr) log->Reading("");
}

// Loads the content's packed configs ("configs.bin") as the client's start-up does, so that the
// asset readers resolve the config items a file names. Without the file, or when it does not
// load, no item is held (a load failure is a problem naming the file).
void LoadPackedConfigs(const fs::path& content, std::vector<PackProblem>& problems, ContentCheckLog& log) {
    static const bool registered = [] {
        RegisterSharedLogic();
        client::RegisterTutorialConfigTypes();
        korv::ReflectionInitialization::Initialize();
        (void)TamrowsSharedLogic::Instance();
        return true;
    }();
    (void)registered;
    korv::SharedLogicConfigProvider& provider = korv::SharedLogicBase::Instance()->configs;
    provider.Dispose();
    const fs::path file = content / "configs.bin";
    if (!fs::is_regular_file(file)) return;
    log.Reading("configs.bin");
    try {
        (void)provider.LoadConfigsFromFile(file);
    } catch (const std::exception& error) {
        provider.Dispose();
        problems.push_back({"configs.bin", "", std::string("the client cannot load the configs: ") + error.what()});
    }
    log.Reading("");
}

// Reads every JSON asset of a kind the client's bundle loader decodes (cutscenes, the tutorial
// scenarios, the mini-game and bundle catalogues, the character, audio and world assets) with
// that loader's own decoders, over the packed configs: a file it refuses is a problem naming the
// file and the reader's words for the place (a cutscene names its slide, "Cutscene
// .elements[2].character: ..."). Object templates are read as trees (CheckScenes). Each level a
// mini-game catalogue lists must be a scene of the bundles, which is how the client opens it.
// Gives the content's global content, when one reads.
std::shared_ptr<client::GlobalContent> CheckAssets(const SourceTree& tree, std::vector<PackProblem>& problems, ContentCheckLog& log) {
    std::shared_ptr<client::GlobalContent> global;
    const auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
    client::RegisterPresentationAssetKinds(*decoders);
    client::RegisterVisualsAssetKinds(*decoders);
    client::RegisterCharacterAssetKinds(*decoders);
    client::RegisterCutsceneAssetKind(*decoders);
    client::RegisterTutorialScenariosAssetKind(*decoders);
    const std::vector<std::string> kinds = decoders->Kinds();
    std::set<std::string> scenes;
    for (const SourceBundle& bundle : tree.bundles) {
        for (const SourceItem& item : bundle.items) {
            if (item.scene()) scenes.insert(item.name);
        }
    }
    const auto check = [&](const SourceItem& item) {
        if (item.kind == client::ObjectTemplate::kKind || !std::binary_search(kinds.begin(), kinds.end(), item.kind)) return;
        log.Reading(item.file);
        try {
            const quarnel::bundler::Asset asset = decoders->Decode(item.bytes, item.kind);
            if (const auto content = asset.As<client::GlobalContent>()) {
                // Only its shaders: the rest (its templates) would load through bundles the check has not opened.
                global = std::make_shared<client::GlobalContent>();
                global->ownShaders = content->ownShaders;
            }
            if (item.kind != "BundlerMinigamesCatalog") return;
            const auto catalogue = asset.As<quarnel::bundler::BundlerMinigamesCatalog>();
            if (catalogue == nullptr) return;
            for (std::size_t i = 0; i < catalogue->references.size(); ++i) {
                const auto& level = catalogue->references[i];
                if (scenes.contains(level.guid)) continue;
                problems.push_back({item.file, "references[" + std::to_string(i) + "]",
                                    "the level \"" + level.name + "\" names GUID " + level.guid + ", which is no scene of the bundles"});
            }
        } catch (const std::exception& error) {
            problems.push_back({item.file, "", std::string("the client cannot read this ") + item.kind + ": " + error.what()});
        }
    };
    for (const SourceBundle& bundle : tree.bundles) {
        for (const SourceItem& item : bundle.items) check(item);
    }
    for (const SourceItem& item : tree.resources) check(item);
    log.Reading("");
    return global;
}

// Reads every font as the client will (the engine's font reader, under the kind "font"): bytes
// that are no font, an empty file and a cut-off one are problems naming the file.
void CheckFonts(const SourceTree& tree, std::vector<PackProblem>& problems) {
    const auto check = [&](const SourceItem& item) {
        if (item.kind != "font") return;
        try {
            (void)engine::text::Font::Load(item.bytes, "");
        } catch (const engine::text::FontError& error) {
            std::string text = error.what();
            if (text.starts_with("font: ")) text.erase(0, 6);
            problems.push_back({item.file, "", "the client cannot read this font: " + text});
        }
    };
    for (const SourceBundle& bundle : tree.bundles) {
        for (const SourceItem& item : bundle.items) check(item);
    }
    for (const SourceItem& item : tree.resources) check(item);
}

engine::assets::BundleContents ContentsOf(const std::vector<SourceItem>& items) {
    engine::assets::BundleContents contents;
    for (const SourceItem& item : items) {
        if (item.scene()) {
            contents.scenes.push_back({item.name, item.bytes});
        } else {
            contents.assets.push_back({item.name, item.kind, item.bytes});
        }
    }
    return contents;
}

std::string HashOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return quarnel::bundler::BundlerUtils::ComputeStreamHash(in);
}

void WriteText(const fs::path& path, const std::string& text) {
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) throw fs::filesystem_error("cannot write", temporary, std::make_error_code(std::errc::io_error));
    }
    fs::rename(temporary, path);
}

// Writes one bundle under its hashed name; gives (file name, hash, CRC, size).
struct Written {
    std::string fileName;
    std::string hash;
    std::uint32_t crc = 0;
    std::uint64_t size = 0;
};

Written WriteHashed(const fs::path& folder, const std::string& alias, const engine::assets::BundleContents& contents) {
    const fs::path pending = folder / (alias + ".pending");
    Written written;
    written.crc = engine::assets::WriteBundle(pending, contents, true);
    written.hash = HashOf(pending);
    written.size = fs::file_size(pending);
    written.fileName = alias + "." + written.hash + ".b";
    fs::rename(pending, folder / written.fileName);
    return written;
}

}  // namespace

void RegisterClientComponentTypes(engine::content::ContentTypes& types) {
    engine::render::RegisterComponentTypes(types);
    engine::anim::RegisterComponentTypes(types);
    client::RegisterGuiTypes(types);
    client::RegisterPresentationTypes(types);
    client::RegisterWorldTypes(types);
    client::RegisterGuiWidgetTypes(types);
    client::RegisterCharacterTypes(types);
    client::RegisterWorldObjectTypes(types);
    client::RegisterClientCharacterTypes(types);
    client::RegisterHomeScreenTypes(types);
    client::RegisterAccountTypes(types);
    client::RegisterTutorialTypes(types);
    client::RegisterExpeditionComponentTypes(types);
    client::RegisterPlacementTypes(types);
    client::RegisterAccountSettingsTypes(types);
    client::RegisterRetentionTypes(types);
    client::RegisterGuiSampleTypes(types);
}

namespace {

PackResult PackWith(const fs::path& content, const fs::path& package, bool checkOnly, bool asTheClient) {
    SourceTree tree = ReadSources(content);
    PackResult result;
    result.problems = std::move(tree.problems);
    const Plan plan = PlanDependencies(tree, result.problems);
    CheckProject(tree, result.problems);
    if (asTheClient) {
        const auto log = std::make_shared<ContentCheckLog>(result.problems, result.warnings);
        const ContentCheckLog::Installed installed(log);
        LoadPackedConfigs(content, result.problems, *log);
        // The scenes' materials find their shaders in the content's own global content, as in the client.
        const std::shared_ptr<client::GlobalContent> global = CheckAssets(tree, result.problems, *log);
        client::GlobalContent::Install(global != nullptr ? global : std::make_shared<client::GlobalContent>());
        CheckScenes(tree, result.problems, result.warnings, log.get());
        client::GlobalContent::Install(nullptr);
    } else {
        CheckScenes(tree, result.problems, result.warnings, nullptr);
    }
    CheckFonts(tree, result.problems);
    for (const SourceBundle& bundle : tree.bundles) result.checked += bundle.items.size();
    result.checked += tree.resources.size();
    if (checkOnly || !result.problems.empty()) return result;

    const fs::path folder = package / "b";
    fs::create_directories(folder);
    boost::json::array entries;
    boost::json::array manifestGuids;
    std::set<std::string> keep;
    for (std::size_t b = 0; b < tree.bundles.size(); ++b) {
        const SourceBundle& bundle = tree.bundles[b];
        const Written written = WriteHashed(folder, bundle.alias, ContentsOf(bundle.items));
        result.written.push_back("b/" + written.fileName);
        keep.insert(written.fileName);
        boost::json::array guids;
        for (const SourceItem& item : bundle.items) {
            guids.push_back(boost::json::string(item.name));
            if (kManifestKinds.contains(item.kind)) manifestGuids.push_back(boost::json::string(item.name));
        }
        boost::json::array dependencies;
        for (const int d : plan.dependencies[b]) dependencies.push_back(d);
        entries.push_back({{"alias", bundle.alias},
                           {"hash", written.hash},
                           {"crc", written.crc},
                           {"dependencies", std::move(dependencies)},
                           {"guids", std::move(guids)},
                           {"size", written.size},
                           {"preload", false},
                           {"include", true},
                           {"loadFromMemory", false}});
    }
    boost::json::object list;
    list["name"] = "BundlerAssetList";
    list["entries"] = std::move(entries);
    list["manifestGuids"] = std::move(manifestGuids);
    const Written manifest = WriteHashed(folder, "Bundler", {{{"BundlerAssetList", "BundlerAssetList", boost::json::serialize(list)}}, {}});
    result.written.push_back("b/" + manifest.fileName);
    keep.insert(manifest.fileName);
    WriteText(folder / "hash", manifest.hash);
    result.written.push_back("b/hash");
    keep.insert("hash");
    result.manifestHash = manifest.hash;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!keep.contains(name) && entry.path().extension() == ".b") fs::remove(entry.path());
    }

    engine::assets::WriteBundle(package / "resources.zip", ContentsOf(tree.resources), true,
                                engine::assets::EntryNames::Nested);
    result.written.push_back("resources.zip");
    return result;
}

}  // namespace

PackResult PackContent(const std::filesystem::path& content, const std::filesystem::path& package, bool checkOnly) {
    return PackWith(content, package, checkOnly, false);
}

PackResult CheckContentAsTheClient(const std::filesystem::path& content) { return PackWith(content, {}, true, true); }

}  // namespace tamrows::tools
