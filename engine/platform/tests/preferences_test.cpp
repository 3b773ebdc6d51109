/*
 * Runs Preferences against real files in a fresh temporary folder: a round trip through a restart,
 * a Save that fails at each of its calls, a process killed during a save, damaged files and
 * refused values. SaveKnownSet and ExpectKnownSet write and check the same three values, so a test
 * can begin with known content on disk. Another Preferences built on the same folder stands for
 * the next run of the program, and ErrorLog counts what was logged meanwhile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/platform/tests/support/temp_folder.h"

namespace engine::platform {
namespace {

using test_support::ReadText;
using test_support::TempFolder;
using test_support::WriteText;
namespace fs = std::filesystem;

const std::string kHistoryKey = "AndroidAppExitInfo_AllTimeHistory";
const std::string kHistory = R"({"Entries":[{"Reason":6,"Count":2},{"Reason":99,"Count":1}]})";
const std::string kTimestampKey = "AndroidAppExitInfo_LastProcessedTimestamp";
const std::string kUserKey = "LoadingScreenLastUserId";

// Collects the error messages logged while it lives.
struct ErrorLog {
    std::vector<std::string> lines;
    // The listener captures `this`, so an ErrorLog has to stay where it was built. `sub` is
    // declared after `lines`: the vector exists before the first message can arrive and is
    // destroyed after the subscription.
    core::Subscription sub = core::Log::Listen([this](core::LogType type, const std::string& text, const std::string&) {
        if (type == core::LogType::Error) lines.push_back(text);
    });
};

// A set saved in `folder` with the three values of the exit history and the last user.
void SaveKnownSet(const std::string& folder) {
    Preferences p(folder);
    p.Set(kHistoryKey, kHistory);
    p.Set(kTimestampKey, "1735689600123");
    // Mixes a two-byte and a three-byte UTF-8 sequence with a quote, a backslash, a newline and a
    // tab, so both raw and escaped characters go through the file.
    p.Set(kUserKey, "u-\xC3\xA9\xE2\x82\xAC\"\\\n\t");
    ASSERT_TRUE(p.Save());
}

void ExpectKnownSet(const Preferences& p) {
    EXPECT_EQ(p.Get(kHistoryKey), kHistory);
    EXPECT_EQ(p.Get(kTimestampKey), "1735689600123");
    EXPECT_EQ(p.Get(kUserKey), "u-\xC3\xA9\xE2\x82\xAC\"\\\n\t");
}

TEST(PreferencesTest, ValuesDeletesAndEmptyTextsSurviveARestart) {
    TempFolder dir;
    SaveKnownSet(dir.path);
    // Pins the exact bytes: no spaces between tokens, multi-byte characters written raw, and
    // quotes, backslashes and control characters escaped.
    EXPECT_EQ(ReadText(dir / Preferences::kFileName),
              R"({"AndroidAppExitInfo_AllTimeHistory":"{\"Entries\":[{\"Reason\":6,\"Count\":2},)"
              R"({\"Reason\":99,\"Count\":1}]}","AndroidAppExitInfo_LastProcessedTimestamp":"1735689600123",)"
              "\"LoadingScreenLastUserId\":\"u-\xC3\xA9\xE2\x82\xAC\\\"\\\\\\n\\t\"}");
    {
        Preferences p(dir.path);
        ExpectKnownSet(p);
        p.Delete(kTimestampKey);
        p.Set("empty", "");
        EXPECT_TRUE(p.Save());
    }
    Preferences p(dir.path);
    EXPECT_EQ(p.Get(kHistoryKey), kHistory);
    EXPECT_FALSE(p.Has(kTimestampKey));
    // A deleted key gives nullopt while a key set to "" gives an empty text, so the two must stay
    // distinct in the file.
    EXPECT_EQ(p.Get(kTimestampKey), std::nullopt);
    EXPECT_TRUE(p.Has("empty"));
    EXPECT_EQ(p.Get("empty"), "");
    EXPECT_EQ(p.Get(kTimestampKey, "0"), "0");
    EXPECT_FALSE(p.Dirty());
}

TEST(PreferencesTest, EachFailingCallOfASaveLeavesThePreviousFileWholeAndIsRetried) {
    // The names the fault hook receives, in the order a save makes the calls. The rename divides
    // them: before it the old file is untouched, after it the new one is already in place.
    const std::vector<std::string> calls = {"open", "write", "fsync", "close", "rename", "open folder", "fsync folder"};
    for (const std::string& failing : calls) {
        SCOPED_TRACE(failing);
        TempFolder dir;
        SaveKnownSet(dir.path);
        const std::string before = ReadText(dir / Preferences::kFileName);
        ErrorLog log;
        Preferences p(dir.path);
        p.Set(kUserKey, "next");
        // Returning true makes the named call fail; the other calls go through as usual.
        p.SetFaultHook([&](std::string_view call) { return call == failing; });
        EXPECT_FALSE(p.Save());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(failing + " "), std::string::npos) << log.lines[0];
        EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp"));
        // A failure in the last two calls comes after the new content took the file's name, so the
        // old bytes can't be expected. Save still returns false and the set stays dirty.
        const bool renamed = failing == "open folder" || failing == "fsync folder";
        if (!renamed) {
            EXPECT_EQ(ReadText(dir / Preferences::kFileName), before);
            ExpectKnownSet(Preferences(dir.path));
        }
        EXPECT_TRUE(p.Dirty());
        // The same object retries without another Set, which shows that the failed save kept the
        // change in memory.
        p.SetFaultHook({});
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(Preferences(dir.path).Get(kUserKey), "next");
    }
}

TEST(PreferencesTest, AProcessKilledBeforeTheRenameLeavesThePreviousFileAndItsLeftoverIsRemoved) {
    TempFolder dir;
    SaveKnownSet(dir.path);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child dies by SIGKILL when the save reaches its rename, with the temporary file already
    // written. If it got past Save, `_exit` would end it without running destructors, so it could
    // not remove the folder the parent still uses, and the WIFSIGNALED check would fail.
    if (child == 0) {
        Preferences p(dir.path);
        p.Set(kUserKey, std::string(60000, 'x'));
        p.SetFaultHook([](std::string_view call) {
            if (call == "rename") ::raise(SIGKILL);
            return false;
        });
        p.Save();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(dir / "preferences.json.tmp"));

    Preferences p(dir.path);
    ExpectKnownSet(p);
    p.Set("after", "1");
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(fs::exists(dir / "preferences.json.tmp"));
    EXPECT_EQ(Preferences(dir.path).Get("after"), "1");
}

TEST(PreferencesTest, AnUnreadableFileIsSetAsideOnceAndReplacedAtTheNextSave) {
    // In order: no JSON, an array instead of an object, a value that isn't text, a cut-off object,
    // a byte that is not UTF-8, a lone surrogate, text after the object, and a file 8 bytes over
    // the limit (6 before the x's, 2 after).
    const std::vector<std::string> files = {
        "not json",
        "[\"a\",\"b\"]",
        "{\"a\":1}",
        "{\"a\":\"b\"",
        "{\"a\":\"\xFF\"}",
        "{\"a\":\"\\ud800\"}",
        "{\"a\":\"b\"} x",
        "{\"a\":\"" + std::string(Preferences::kMaxFileBytes, 'x') + "\"}",
    };
    for (const std::string& bytes : files) {
        // Cut to 40 bytes because the last case is as long as the file limit.
        SCOPED_TRACE(bytes.substr(0, 40));
        TempFolder dir;
        WriteText(dir / Preferences::kFileName, bytes);
        ErrorLog log;
        Preferences p(dir.path);
        EXPECT_EQ(log.lines.size(), 1u);
        EXPECT_FALSE(p.Has("a"));
        EXPECT_EQ(ReadText(dir / "preferences.json.bad"), bytes);
        // Nothing was set, yet Save must write: the damaged file was moved away, and an empty set
        // is stored as "{}".
        EXPECT_TRUE(p.Save());
        EXPECT_EQ(ReadText(dir / Preferences::kFileName), "{}");
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

TEST(PreferencesTest, RefusesWhatWouldMakeAFileThatDoesNotLoad) {
    struct Case {
        const char* name;
        std::string key, value;
    };
    // Lengths are one over the limits of 256 and 64 * 1024 bytes. The byte cases are an overlong
    // encoding, an encoded surrogate and a three-byte sequence that lacks its last byte.
    const std::vector<Case> cases = {
        {"key too long", std::string(257, 'k'), "v"},
        {"value too long", "k", std::string(64 * 1024 + 1, 'v')},
        {"key not UTF-8", "k\xC0\xAF", "v"},
        {"value not UTF-8", "k", "\xED\xA0\x80"},
        {"value truncated", "k", "\xE2\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        Preferences p(dir.path);
        EXPECT_THROW(p.Set(c.key, c.value), PreferenceError);
        EXPECT_FALSE(p.Dirty());
    }
    // At the limits everything is kept.
    TempFolder dir;
    Preferences p(dir.path);
    p.Set(std::string(256, 'k'), std::string(64 * 1024, 'v'));
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(Preferences(dir.path).Get(std::string(256, 'k'))->size(), 64u * 1024);
}

TEST(PreferencesTest, ASetThatWouldTakeTheFileOverItsLimitIsRefusedAndTheFileStillLoads) {
    TempFolder dir;
    Preferences p(dir.path);
    // Control characters take six bytes each in the file.
    const std::string value(60 * 1024, '\x01');
    int kept = 0;
    // Each value is 60 * 1024 bytes, below the limit for one value, but takes 368640 in the file.
    // Set must therefore refuse at some point because of the total, which ends the loop with
    // `kept` as the number of the refused key.
    for (;; ++kept) {
        try {
            p.Set("k" + std::to_string(kept), value);
        } catch (const PreferenceError&) {
            break;
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_FALSE(p.Has("k" + std::to_string(kept)));
    // Replacing a value by a shorter one is still allowed.
    p.Set("k0", "short");
    ASSERT_TRUE(p.Save());
    EXPECT_LE(fs::file_size(dir / Preferences::kFileName), Preferences::kMaxFileBytes);
    ErrorLog log;
    Preferences again(dir.path);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(again.Get("k0"), "short");
    EXPECT_EQ(again.Get("k1"), value);
}

}  // namespace
}  // namespace engine::platform
