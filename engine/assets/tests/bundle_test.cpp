/*
 * Writes small bundle archives to a test folder, some of them patched byte by byte, and checks how
 * Bundle opens, loads, recompresses and unloads them. The patching helpers change a header in both
 * places a zip keeps it, so the two copies agree and the bundle code's own checks are what gets
 * tested. Synchronous failures arrive as BundleError, while those of asynchronous calls arrive as
 * the operation's error text once the loop has been stepped until it is done. The unload tests
 * follow object lifetimes through the static count Counted::alive.
 */
#include "engine/assets/bundle.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/detail/zip_writer.h"
#include "engine/assets/tests/support/assets_world.h"

namespace engine::assets {
namespace {

using test_support::Counted;
using test_support::ReadFile;
using test_support::World;
using test_support::WriteFile;

// Two entries share the kind "text" and the third is "counted", so the tests can ask for a wrong
// type and see LoadAll skip an entry. The second, empty list is the scenes.
BundleContents TwoTexts() {
    return {{{"a1", "text", "alpha text"}, {"b2", "text", "beta text"}, {"c3", "counted", "gamma"}}, {}};
}

// Sets the size entry `name` declares, in its local header and in the central directory.
std::string WithDeclaredSize(std::string zip, const std::string& name, std::uint32_t size) {
    // Visits each record that starts with `signature` and patches those whose name field begins
    // with `name`. The match is by prefix, so the name given must not also begin another entry's
    // name.
    auto patch = [&](const std::string& signature, std::size_t nameAt, std::size_t sizeAt) {
        for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 1)) {
            if (zip.compare(at + nameAt, name.size(), name) != 0) continue;
            // Zip fields are little-endian, so the lowest byte goes first: (256 << 20) + 1 is
            // 0x10000001 and is written as 01 00 00 10.
            for (int i = 0; i < 4; ++i) zip[at + sizeAt + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        }
    };
    // In a local header the name starts at byte 30 and the uncompressed size at byte 22; in a
    // central directory record they are at 46 and 24.
    patch(std::string("PK\x03\x04", 4), 30, 22);
    patch(std::string("PK\x01\x02", 4), 46, 24);
    return zip;
}

TEST(BundleOpenTest, TheCrcIsCheckedUnlessZero) {
    World w;
    const std::uint32_t crc = w.Write("t.b", TwoTexts());
    struct Case {
        std::uint32_t crc;
        bool opens;
    };
    // Flipping the lowest bit gives a CRC that differs from the real one, and 0 turns the
    // comparison off.
    for (const Case c : {Case{crc, true}, Case{crc ^ 1u, false}, Case{0, true}}) {
        if (c.opens) {
            const auto bundle = Bundle::Open(w.store, w.folder / "t.b", c.crc);
            EXPECT_EQ(bundle->name(), "t.b");
            EXPECT_EQ(*bundle->Load<std::string>("a1"), "alpha text");
        } else {
            try {
                Bundle::Open(w.store, w.folder / "t.b", c.crc);
                ADD_FAILURE() << "opened with a wrong CRC";
            } catch (const BundleError& e) {
                // rfind with position 0 can match only at the start of the text, so this is a
                // prefix test; the later message checks use it too.
                EXPECT_EQ(std::string(e.what()).rfind("t.b: CRC mismatch", 0), 0u) << e.what();
            }
        }
    }
    EXPECT_EQ(crc, BundleArchive::OpenFile(w.folder / "t.b", 0)->crc()) << "the writer returns what opening computes";
}

TEST(BundleOpenTest, RefusedArchivesNameTheFileAndLeaveNothingOpen) {
    World w;
    const std::string good = [&] {
        w.Write("good.b", TwoTexts());
        return ReadFile(w.folder / "good.b");
    }();
    // Writes exactly the entries given, manifest included or not, so a case can leave bundle.json
    // out or let it disagree with the other entries.
    auto raw = [&](const std::vector<std::pair<std::string, std::string>>& entries) {
        {
            detail::ZipWriter writer(w.folder / "raw.b");
            for (const auto& [name, bytes] : entries) writer.Add(name, bytes, false);
            writer.Commit();
        }
        return ReadFile(w.folder / "raw.b");
    };
    // Lists the single asset "a", so a case built on it is refused for its own defect as long as
    // an entry "a" is present.
    const std::string manifest = R"({"format":1,"assets":[{"name":"a","kind":"text"}],"scenes":[]})";
    auto withNul = [](std::string zip) {
        // The NUL replaces one character in place, so name lengths and offsets in the archive stay
        // right. The loop reaches the name in both the local header and the central directory.
        for (std::size_t at = zip.find("a_b"); at != std::string::npos; at = zip.find("a_b", at + 1)) zip[at + 1] = '\0';
        return zip;
    };
    struct Case {
        const char* label;
        std::string bytes;
        const char* message;
    };
    // Each message is searched for inside the error text. The NUL case also lacks the entry "a"
    // that its manifest names, yet the name error is the one expected, so names have to be checked
    // before the manifest's entries.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not a readable archive"},
        {"traversal", raw({{"bundle.json", manifest}, {"a", "x"}, {"../x", "y"}}), "entry name \"../x\" is not allowed"},
        {"NUL in a name", withNul(raw({{"bundle.json", manifest}, {"a_b", "x"}})), "holds a NUL byte or does not match"},
        {"over the cap", WithDeclaredSize(raw({{"bundle.json", manifest}, {"a", "x"}}), "a", (256u << 20) + 1),
         "over the cap"},
        {"missing entry", raw({{"bundle.json", manifest}}), "bundle.json names a missing entry a"},
        {"no manifest", raw({{"a", "x"}}), "no bundle.json"},
        {"wrong format", raw({{"bundle.json", R"({"format":2,"assets":[],"scenes":[]})"}}), "no format 1"},
    };
    for (const Case& c : cases) {
        WriteFile(w.folder / "bad.b", c.bytes);
        // Both ways of opening must refuse the archive with the same text. The prefix "bad.b: "
        // comes from the name argument for bytes and from the path's last component for a file.
        for (bool fromBytes : {false, true}) {
            try {
                if (fromBytes) {
                    Bundle::Open(w.store, c.bytes, "bad.b", 0);
                } else {
                    Bundle::Open(w.store, w.folder / "bad.b", 0);
                }
                ADD_FAILURE() << c.label << " opened";
            } catch (const BundleError& e) {
                const std::string what = e.what();
                EXPECT_EQ(what.rfind("bad.b: ", 0), 0u) << c.label << ": " << what;
                EXPECT_NE(what.find(c.message), std::string::npos) << c.label << ": " << what;
            }
        }
    }
    // After seven cases opened two ways each, the store must hold neither a bundle nor an asset
    // from a refused archive.
    EXPECT_TRUE(w.store.OpenBundles().empty());
    EXPECT_EQ(w.store.LoadedCount(), 0u);
}

TEST(BundleEntryTest, AChangedByteOrAnOverlongEntryFailsOnlyThatAssetsLoad) {
    World w;
    // The entries are stored uncompressed here, so the asset's text can be found and changed
    // directly in the file's bytes.
    w.Write("t.b", TwoTexts(), false);
    std::string bytes = ReadFile(w.folder / "t.b");
    const std::size_t at = bytes.find("alpha text");
    ASSERT_NE(at, std::string::npos);
    // Changing one letter keeps the length, so the declared sizes still hold and only the entry's
    // CRC-32 is wrong.
    bytes[at] = 'A';
    // A CRC of 0 skips the check of the whole archive; with the real value the open itself would
    // be refused and the entry check never reached.
    const auto changed = Bundle::Open(w.store, bytes, "changed.b", 0);
    EXPECT_THROW(
        {
            try {
                changed->Load<std::string>("a1");
            } catch (const BundleError& e) {
                const std::string what = e.what();
                EXPECT_EQ(what.rfind("changed.b: entry a1 is damaged: ", 0), 0u) << what;
                EXPECT_NE(what.find("CRC"), std::string::npos) << what;
                // Rethrown so that EXPECT_THROW around the block sees the exception after its text
                // was checked.
                throw;
            }
        },
        BundleError);
    EXPECT_EQ(*changed->Load<std::string>("b2"), "beta text");

    // A deflated entry that declares fewer bytes than it holds yields no more than it declares.
    w.Write("d.b", {{{"big", "text", std::string(5000, 'z')}}, {}}, true);
    // The entry inflates to 5000 bytes but declares 10, so reading must stop with an error and not
    // hand out a longer or a cut text.
    const auto bomb = Bundle::Open(w.store, WithDeclaredSize(ReadFile(w.folder / "d.b"), "big", 10), "bomb.b", 0);
    try {
        bomb->Load<std::string>("big");
        ADD_FAILURE() << "an overlong entry loaded";
    } catch (const BundleError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("bomb.b: entry big is damaged: it yields more bytes", 0), 0u) << e.what();
    }
}

// Sets two bytes of entry `name`'s local header (at `localAt` past its signature) and of its
// central directory record (at `centralAt`), as a damaged but consistent pair.
std::string WithHeaderField(std::string zip, const std::string& name, std::size_t localAt, std::size_t centralAt,
                            std::uint16_t value) {
    // Writes the value low byte first, as zip stores it: 1 becomes 01 00.
    const auto patch = [&](const std::string& signature, std::size_t nameAt, std::size_t at) {
        for (std::size_t record = zip.find(signature); record != std::string::npos; record = zip.find(signature, record + 1)) {
            if (zip.compare(record + nameAt, name.size(), name) != 0) continue;
            zip[record + at] = static_cast<char>(value & 0xFF);
            zip[record + at + 1] = static_cast<char>(value >> 8);
        }
    };
    patch(std::string("PK\x03\x04", 4), 30, localAt);
    patch(std::string("PK\x01\x02", 4), 46, centralAt);
    return zip;
}

// Whatever is wrong with an entry's bytes (a changed byte, a size that lies either way, a flag a
// bundle never has; a stored entry whose sizes differ, or an unknown method, is refused when the
// archive opens), its load says the entry is damaged and names the bundle file and
// the folder it lies in; a bundle held in memory has no folder to name.
TEST(BundleEntryTest, ADamagedEntrySaysSoNamingTheBundleFileAndItsFolder) {
    World w;
    w.Write("plain.b", TwoTexts(), false);
    // 5000 equal characters, deflated; the cases below declare 6000 and 4000 for them, one lie in
    // each direction.
    w.Write("packed.b", {{{"a1", "text", std::string(5000, 'z')}}, {}}, true);
    const std::string plain = ReadFile(w.folder / "plain.b"), packed = ReadFile(w.folder / "packed.b");
    std::string changed = plain;
    changed[changed.find("alpha text")] = 'A';
    // `why` must follow directly after "is damaged: " in the error. For the encrypted case, 6 and
    // 8 are the offsets of the general-purpose flags in the local header and the central record,
    // where bit 0 marks an encrypted entry.
    const struct {
        const char* label;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"a changed byte", changed, "its bytes do not match their CRC-32"},
        {"a deflated entry declaring more bytes than it holds", WithDeclaredSize(packed, "a1", 6000), ""},
        {"a deflated entry declaring fewer bytes than it holds", WithDeclaredSize(packed, "a1", 4000),
         "it yields more bytes than the 4000 it declares"},
        {"the encrypted flag", WithHeaderField(packed, "a1", 6, 8, 1), "its header marks it encrypted"},
    };
    // absolute() works on the path alone, so the folder can be worked out before damaged.b has
    // been written.
    const std::string folder = std::filesystem::absolute(w.folder / "damaged.b").parent_path().string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(w.folder / "damaged.b", c.bytes);
        for (const bool fromBytes : {false, true}) {
            std::shared_ptr<Bundle> bundle;
            try {
                bundle = fromBytes ? Bundle::Open(w.store, c.bytes, "damaged.b", 0) : Bundle::Open(w.store, w.folder / "damaged.b", 0);
            } catch (const BundleError& e) {
                // Each of these archives must still open, since the damage is to show only at the
                // load. FAIL also leaves the test, as there would be no bundle to load from.
                FAIL() << "the archive did not open: " << e.what();
            }
            try {
                (void)bundle->Load<std::string>("a1");
                ADD_FAILURE() << "the damaged entry loaded";
            } catch (const BundleError& e) {
                const std::string what = e.what();
                EXPECT_EQ(what.rfind(std::string("damaged.b: entry a1 is damaged: ") + c.why, 0), 0u) << what;
                EXPECT_EQ(what.find("password"), std::string::npos) << what;
                // The two sides are compared as booleans: the folder has to appear when the bundle
                // came from a file and has to be absent when it came from memory.
                EXPECT_EQ(what.find(" in " + folder + ")") != std::string::npos, !fromBytes) << what;
            }
            // The next round opens another bundle under the same name, so this one is unloaded
            // first.
            bundle->Unload(true);
        }
    }
}

TEST(BundleRecompressTest, TheCopyIsStoredOpensWithTheSameCrcAndLoadsTheSameAssets) {
    World w;
    BundleContents contents = TwoTexts();
    // A long run of one letter deflates to far less than 20000 bytes, so this entry's stored form
    // clearly differs from its packed one.
    contents.assets.push_back({"long", "text", std::string(20000, 'q')});
    const std::uint32_t crc = w.Write("t.b", contents, true);
    const auto op = Bundle::Recompress(w.store, w.folder / "t.b", w.folder / "cache.b", crc);
    ASSERT_TRUE(w.StepUntilDone(*op));
    EXPECT_EQ(op->error(), "");
    EXPECT_FALSE(std::filesystem::exists(w.folder / "cache.b.tmp"));
    // The CRC of the deflated original also opens the stored copy, so the value must not depend on
    // how the entries are compressed.
    const auto copy = Bundle::Open(w.store, w.folder / "cache.b", crc);
    for (const auto& asset : contents.assets) {
        // The "counted" entry would give none when asked for as a string, so only the texts are
        // compared.
        if (asset.kind == "text") {
            EXPECT_EQ(*copy->Load<std::string>(asset.name), asset.bytes);
        }
    }
    int error = 0;
    // Read with libzip directly, because the compression method of an entry does not show through
    // Bundle.
    zip_t* archive = zip_open((w.folder / "cache.b").c_str(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        EXPECT_EQ(stat.comp_method, ZIP_CM_STORE) << stat.name;
    }
    // Closes the archive without writing anything back to it.
    zip_discard(archive);

    // A wrong CRC must fail the operation and leave neither the target nor its .tmp file behind.
    const auto refused = Bundle::Recompress(w.store, w.folder / "t.b", w.folder / "other.b", crc + 1);
    ASSERT_TRUE(w.StepUntilDone(*refused));
    EXPECT_EQ(refused->error().rfind("t.b: CRC mismatch", 0), 0u) << refused->error();
    EXPECT_FALSE(std::filesystem::exists(w.folder / "other.b"));
    EXPECT_FALSE(std::filesystem::exists(w.folder / "other.b.tmp"));
}

TEST(BundleContentTest, ScenesAndAssetsAreListedAndLoadedByNameAndType) {
    World w;
    w.Write("s.b", {{{"tex", "text", "t"}}, {{"9f0c", "{}"}, {"second", "{}"}}});
    w.Write("a.b", TwoTexts());
    const auto scenes = Bundle::Open(w.store, w.folder / "s.b", 0);
    const auto assets = Bundle::Open(w.store, w.folder / "a.b", 0);
    // Scene paths and asset names are kept apart and come in the order they were written; listing
    // them needs no load.
    EXPECT_EQ(scenes->ScenePaths(), (std::vector<std::string>{"9f0c", "second"}));
    EXPECT_EQ(scenes->AssetNames(), std::vector<std::string>{"tex"});
    EXPECT_TRUE(assets->ScenePaths().empty());
    EXPECT_EQ(assets->AssetNames(), (std::vector<std::string>{"a1", "b2", "c3"}));

    const auto a = assets->Load<std::string>("a1");
    EXPECT_EQ(assets->Load<std::string>("a1").get(), a.get()) << "a loaded asset is kept and shared";
    EXPECT_FALSE(assets->Load<Counted>("a1")) << "another type gives none";
    // c3 exists, but its kind makes a Counted, so asking for a string gives none, just as an
    // unknown name does.
    EXPECT_FALSE(assets->Load<std::string>("c3"));
    EXPECT_FALSE(assets->Load<std::string>("missing"));
    const auto texts = assets->LoadAll<std::string>();
    // Three assets are in the bundle; c3 is left out because its type differs, without failing the
    // call.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(*texts[0], "alpha text");
    EXPECT_EQ(*texts[1], "beta text");
    // The temporary handles from the loads above are gone by now, and the store's own hold on the
    // asset is not counted.
    EXPECT_EQ(w.store.Users("a.b", "a1"), 2u) << "`a` and texts[0]";

    w.Write("k.b", {{{"odd", "unknown kind", "x"}, {"no", "counted", "throw"}}, {}});
    const auto odd = Bundle::Open(w.store, w.folder / "k.b", 0);
    // The bundle opens in spite of both bad entries; each one fails only when it is loaded.
    EXPECT_THROW(odd->Load<std::string>("odd"), BundleError);
    EXPECT_THROW(odd->Load<Counted>("no"), BundleError);
}

TEST(BundleAsyncTest, LoadsCompleteInTheMainThreadPhaseAndFailWhenTheBundleGoesMeanwhile) {
    World w;
    w.Write("t.b", TwoTexts());
    const auto opening = Bundle::OpenAsync(w.store, w.folder / "t.b", 0);
    ASSERT_TRUE(w.StepUntilDone(*opening->op));
    ASSERT_EQ(opening->op->error(), "");
    // The bundle is taken only after the operation is done and its error was checked; a failed
    // opening leaves this pointer null, as the end of the test shows.
    const auto bundle = opening->bundle;

    const auto load = bundle->LoadAsync<std::string>("b2");
    int phase = 0;
    // The callback notes the phase it runs in, which is how the test tells that completion is
    // delivered in the main-thread phase and not from the reading thread.
    const auto seen = load->op->OnDone([&](const loop::AsyncOp&) { phase = w.loop.CurrentPhase(); });
    ASSERT_TRUE(w.StepUntilDone(*load->op));
    EXPECT_EQ(load->op->error(), "");
    EXPECT_EQ(phase, static_cast<int>(loop::Phase::MainThread));
    ASSERT_TRUE(load->asset);
    EXPECT_EQ(*load->asset, "beta text");

    const auto cut = bundle->LoadAsync<std::string>("a1");
    // No frame is stepped between the request and the unload, so the load cannot have completed
    // yet. It must then finish with an error and no asset, not stay pending.
    bundle->Unload(true);
    ASSERT_TRUE(w.StepUntilDone(*cut->op));
    EXPECT_EQ(cut->op->error(), "t.b: unloaded during the load of a1");
    EXPECT_FALSE(cut->asset);

    // A missing file is reported through the operation; the call itself does not throw.
    const auto failed = Bundle::OpenAsync(w.store, w.folder / "none.b", 0);
    ASSERT_TRUE(w.StepUntilDone(*failed->op));
    EXPECT_EQ(failed->op->error().rfind("none.b: ", 0), 0u) << failed->op->error();
    EXPECT_FALSE(failed->bundle);
}

TEST(BundleUnloadTest, UnloadWithObjectsDestroysThemAndReleaseUnusedFreesOnlyUnusedOnes) {
    World w;
    w.Write("t.b", {{{"kept", "counted", "k"}, {"dropped", "counted", "d"}, {"gone", "counted", "g"}}, {}});
    // The count is static and shared by the tests in this program, so the numbers below hold only
    // if nothing is left over from an earlier one.
    ASSERT_EQ(Counted::alive, 0);
    {
        const auto bundle = Bundle::Open(w.store, w.folder / "t.b", 0);
        auto gone = bundle->Load<Counted>("gone");
        EXPECT_EQ(Counted::alive, 1);
        bundle->Unload(true);
        EXPECT_EQ(Counted::alive, 0) << "objects made from the bundle go with it";
        // The handle does not keep the object alive: after Unload(true) it tests false, although
        // the caller still holds it.
        EXPECT_FALSE(gone);
        EXPECT_THROW(bundle->Load<Counted>("kept"), BundleError);
    }
    const auto bundle = Bundle::Open(w.store, w.folder / "t.b", 0);
    const auto kept = bundle->Load<Counted>("kept");
    // The returned handle is dropped at once, yet the object lives on because the store keeps it.
    // That makes it the unused asset for ReleaseUnused below.
    bundle->Load<Counted>("dropped");
    EXPECT_EQ(Counted::alive, 2);
    bundle->Unload(false);
    EXPECT_EQ(Counted::alive, 2) << "without its objects, the loaded assets stay";
    EXPECT_EQ(kept->text, "k");
    // Of the two assets, "kept" has a user and "dropped" has none, so the count goes from 2 to 1.
    // An asset remains releasable even though its bundle was unloaded before.
    const auto op = w.store.ReleaseUnused();
    ASSERT_TRUE(w.StepUntilDone(*op));
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->text, "k");
    EXPECT_EQ(w.store.LoadedCount(), 1u);

    const auto other = Bundle::Open(w.store, w.folder / "t.b", 0);
    // Brings the count to 2 until UnloadAll destroys this object with its bundle. The final 1 is
    // `kept`, whose bundle was already unloaded without its objects, so UnloadAll no longer
    // reaches it.
    other->Load<Counted>("gone");
    Bundle::UnloadAll(w.store, true);
    EXPECT_FALSE(other->loaded());
    EXPECT_EQ(Counted::alive, 1);
}

// A bundle kept by its user after its store went (a store belongs to one engine host) reads
// unloaded and refuses loads instead of reaching into the gone store.
TEST(BundleUnloadTest, ABundleOutlivingItsStoreIsUnloadedAndRefusesLoads) {
    // Held by pointer so that the world, and the store in it, can be destroyed while the bundle is
    // still in scope.
    auto w = std::make_unique<World>();
    w->Write("t.b", TwoTexts());
    const auto bundle = Bundle::Open(w->store, w->folder / "t.b", 0);
    EXPECT_EQ(*bundle->Load<std::string>("a1"), "alpha text");
    w.reset();
    // An ASSERT, because the calls below would otherwise go on with a bundle that still takes
    // itself for loaded.
    ASSERT_FALSE(bundle->loaded());
    EXPECT_THROW(bundle->Load<std::string>("b2"), BundleError);
    // With the store gone there is nothing to run an operation on, so the asynchronous load throws
    // at the call.
    EXPECT_THROW(bundle->LoadAsync<std::string>("b2"), BundleError);
    EXPECT_EQ(bundle->name(), "t.b");
    // Unloading a bundle that is already unloaded must return quietly, even with no store behind
    // it.
    bundle->Unload(true);
}

}  // namespace
}  // namespace engine::assets
