/*
 * Checks which line a character says next and how its scene lines get their ids. The choice
 * depends on the priority of the lines, on the memory of those said recently, on the time since
 * the last one and on whether the character is busy. The tests therefore add fake lines, let real
 * time pass between calls and look at both the returned line and the memory. The last two tests
 * cover the authored list: renumbering of ids and reading from JSON.
 */
#include "client/characters/ai/character_chatter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>

#include "client/world/entity/tests/support/entity_world.h"
#include "engine/content/read_context.h"
#include "engine/content/field_reader.h"

namespace tamrows::client::testing {
namespace {

using configs::CharacterAnimationType;
using Priority = configs::ChatterData::Priority;

// A line of a given priority, with or without text and animation.
class FakeLine final : public IChatter {
public:
    // Without text, `text_` stays null, which is how a line says that it has nothing to show.
    FakeLine(Priority p, bool withText = true, CharacterAnimationType a = CharacterAnimationType::None) : priority_(p), animation_(a) {
        if (withText) {
            auto key = std::make_shared<LkeyStory>();
            key->SetKey("line");
            text_ = key;
        }
    }
    Priority priority() const override { return priority_; }
    korv::localization::LStringPtr chatter() const override { return text_; }
    const std::string& script() const override { return script_; }
    CharacterAnimationType animation() const override { return animation_; }

private:
    Priority priority_;
    CharacterAnimationType animation_;
    korv::localization::LStringPtr text_;
    std::string script_;
};

// Time advances in frames of 0.1 seconds: Seconds(3) runs 30 frames and Seconds(11) runs 110.
struct ChatterWorld {
    // Runs frames of real time.
    void Seconds(float seconds) { w.world.Frames(static_cast<int>(seconds * 10), 0.1f); }
    std::shared_ptr<FakeLine> Add(Priority p, bool withText = true, CharacterAnimationType a = CharacterAnimationType::None) {
        auto line = std::make_shared<FakeLine>(p, withText, a);
        chatter.globalChatters.push_back(line);
        // The chatter shares ownership; the caller compares the returned address with the line
        // that was chosen.
        return line;
    }
    EntityWorld w;
    CharacterChatter chatter;
};

TEST(CharacterChatter, FourBasicLinesThenTheAnnoyedOneWhichMakesTheBasicOnesAvailableAgain) {
    ChatterWorld c;
    std::vector<std::shared_ptr<FakeLine>> basic;
    // Six lines leave two unsaid after four taps, so the annoyed line comes because of the count
    // and not because the basic ones ran out.
    for (int i = 0; i < 6; ++i) basic.push_back(c.Add(Priority::Basic));
    const std::shared_ptr<FakeLine> annoyed = c.Add(Priority::Annoyed);

    std::set<const IChatter*> givenBasic;
    std::vector<Priority> sequence;
    for (int tap = 0; tap < 6; ++tap) {
        // Three seconds is too short a pause to make the character forget what it has said.
        c.Seconds(3);
        const IChatter* line = c.chatter.GenerateChatter(false);
        ASSERT_NE(line, nullptr) << "tap " << tap;
        sequence.push_back(line->priority());
        if (tap < 4) givenBasic.insert(line);
        if (tap == 4) {
            // The one entry left is the annoyed line itself, so the sixth tap is free to give a
            // basic line again.
            EXPECT_EQ(c.chatter.recent.size(), 1u) << "the annoyed line emptied the memory";
        }
    }
    const std::vector<Priority> expected{Priority::Basic, Priority::Basic, Priority::Basic, Priority::Basic, Priority::Annoyed, Priority::Basic};
    EXPECT_EQ(sequence, expected);
    // A set drops repeats, so a size of 4 proves that no basic line was said twice.
    EXPECT_EQ(givenBasic.size(), 4u) << "four different basic lines";
}

// Lines of one priority come in random order, so the two high ones are compared as a set.
TEST(CharacterChatter, TheHighestPriorityComesFirstAndAPauseForgetsWhatWasSaid) {
    ChatterWorld c;
    const auto high1 = c.Add(Priority::High);
    const auto basic = c.Add(Priority::Basic);
    // Added after the basic line, so the order of adding cannot explain why both high lines come
    // first.
    const auto high2 = c.Add(Priority::High);
    std::set<const IChatter*> firstTwo;
    for (int tap = 0; tap < 2; ++tap) {
        c.Seconds(1);
        firstTwo.insert(c.chatter.GenerateChatter(false));
    }
    EXPECT_EQ(firstTwo, (std::set<const IChatter*>{high1.get(), high2.get()}));
    c.Seconds(1);
    EXPECT_EQ(c.chatter.GenerateChatter(false), basic.get()) << "then the lower priority";
    c.Seconds(1);
    // With all three lines said, one tap goes unanswered. It also clears the memory, so the next
    // tap starts over with the high lines.
    EXPECT_EQ(c.chatter.GenerateChatter(false), nullptr) << "nothing left";
    EXPECT_TRUE(c.chatter.recent.empty()) << "which resets the memory";
    c.Seconds(1);
    const IChatter* again = c.chatter.GenerateChatter(false);
    EXPECT_TRUE(again == high1.get() || again == high2.get());
    c.Seconds(11);
    const IChatter* afterPause = c.chatter.GenerateChatter(false);
    EXPECT_TRUE(afterPause == high1.get() || afterPause == high2.get()) << "a pause of 11 s: the high lines come again";
}

TEST(CharacterChatter, ABusyCharacterNeverSaysLinesWithAnAnimationOrWithoutText) {
    struct Case {
        const char* name;
        bool withText;
        CharacterAnimationType animation;
        bool eligibleWhenBusy;
    };
    const Case cases[] = {
        {"text only", true, CharacterAnimationType::None, true},
        {"text and animation", true, CharacterAnimationType::Wave, false},
        {"no text", false, CharacterAnimationType::None, false},
        {"no text, an animation", false, CharacterAnimationType::Happy, false},
    };
    for (const Case& k : cases) {
        for (const bool busy : {true, false}) {
            ChatterWorld c;
            const auto line = c.Add(Priority::High, k.withText, k.animation);
            // There is a single line to choose from, so the result is either that line or null.
            const IChatter* chosen = c.chatter.GenerateChatter(busy);
            // A free character says each of the four lines. A busy one says only the first: an
            // animation would disturb what it is doing, and without text there would be nothing to
            // show.
            EXPECT_EQ(chosen == line.get(), !busy || k.eligibleWhenBusy) << k.name << (busy ? ", busy" : ", free");
        }
    }
}

// An id of 0 means that none was given. Such ids and repeated ones are replaced by the next number
// after `lastIndex`, which then moves along, so a number once handed out is not given to another
// line.
TEST(CharacterChatter, IdsAreNormalisedWithoutReuse) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> ids;
        std::int32_t lastIndex;
        std::vector<std::int32_t> expected;
        std::int32_t expectedLast;
    };
    // In the first case the 0 becomes 8, the first 7 stays and the second becomes 9. In the third
    // the 0 becomes 1, the authored 1 then collides with it and becomes 2, and the last 0 becomes
    // 3.
    const Case cases[] = {
        {"0, 7, 7 after 7", {0, 7, 7}, 7, {8, 7, 9}, 9},
        {"distinct ids are kept", {3, 1, 2}, 0, {3, 1, 2}, 0},
        {"an id an earlier line was given is renumbered", {0, 1, 0}, 0, {1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        CharacterChatter chatter;
        for (const std::int32_t id : c.ids) {
            chatter.list.emplace_back();
            chatter.list.back().id = id;
        }
        chatter.lastIndex = c.lastIndex;
        // GetKeys renumbers the list as it collects the ids, so `lastIndex` and GetKey are checked
        // after it.
        const std::vector<std::int32_t> keys = chatter.GetKeys();
        EXPECT_EQ(keys, c.expected) << c.name;
        EXPECT_EQ(chatter.lastIndex, c.expectedLast) << c.name;
        EXPECT_EQ(chatter.GetKey(c.expected.front()), &chatter.list.front()) << c.name;
    }
}

// The JSON names are part of the scene files; renaming a described field would make existing files
// lose its value.
TEST(CharacterChatter, SceneLinesAreReadFromSceneFilesByTheirFieldNames) {
    const boost::json::value json = boost::json::parse(
        R"({"list": [{"id": 4, "text": "chatter.hello", "priority": "Basic", "script": "Wave", "animation": "Happy",
                       "relations": true, "minLevel": 2, "maxLevel": 4}], "lastIndex": 4})");
    CharacterChatter chatter;
    engine::content::ReadContext context("scene");
    engine::content::ReadValue(json, chatter, context);
    ASSERT_EQ(chatter.list.size(), 1u);
    const CharacterChatter::SceneChatter& line = chatter.list.front();
    EXPECT_EQ(line.id, 4);
    EXPECT_EQ(line.key(), std::optional<std::string>("chatter.hello"));
    EXPECT_EQ(line.priority(), Priority::Basic);
    EXPECT_EQ(line.script(), "Wave");
    EXPECT_EQ(line.animation(), CharacterAnimationType::Happy);
    EXPECT_TRUE(line.relations);
    EXPECT_EQ(line.minLevel, 2);
    EXPECT_EQ(line.maxLevel, 4);
    EXPECT_EQ(chatter.lastIndex, 4);
    // No warning means that the reader had no objection to any field in the JSON.
    EXPECT_TRUE(context.Warnings().empty());
}

}  // namespace
}  // namespace tamrows::client::testing
