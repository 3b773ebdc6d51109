/*
 * Feeds JSON clips through the parser and checks the decoded fields, the error texts, the mapping
 * of play time to clip time and the pose written onto a two-object tree. The decode, sampling and
 * asset-kind tests share one JSON clip, so a change to its keys or events must be matched in their
 * expected values. The tests build their own clips and tables and depend on no order among
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/anim_assets.h"
#include "engine/anim/anim_error.h"
#include "engine/anim/clip.h"
#include "engine/content/content_types.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_graphic.h"

namespace engine::anim {
namespace {

// A clip moving "Arm" from x 1 to x 3 over two seconds, its root's y from 0 to 10, hiding "Arm"
// from second 1 and fading the root's graphic.
constexpr const char* kPose = R"({"name": "wave", "length": 2, "loop": false, "curves": [
  {"path": "Arm", "property": "position.x", "keys": [{"time": 0, "value": 1, "outSlope": 1}, {"time": 2, "value": 3, "inSlope": 1}]},
  {"path": "", "property": "position.y", "keys": [{"time": 0, "value": 0, "outSlope": 5}, {"time": 2, "value": 10, "inSlope": 5}]},
  {"path": "Arm", "property": "active", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
  {"path": "Arm", "property": "rotation.z", "keys": [{"time": 0, "value": 0, "outSlope": 45}, {"time": 2, "value": 90, "inSlope": 45}]},
  {"path": "", "property": "color.a", "keys": [{"time": 0, "value": 1, "outSlope": -0.5}, {"time": 2, "value": 0, "inSlope": -0.5}]}
], "events": [{"time": 1.5, "function": "Late"}, {"time": 0.5, "function": "Early", "text": "t", "number": 2.5, "integer": 7,
               "object": {"guid": "abc", "sub": "s"}}]})";

// The JSON lists the event at 1.5 before the one at 0.5, so finding "Early" at index 0 shows that
// parsing sorts them. Curves keep the order of the file.
TEST(ClipTest, ReadsLengthLoopCurvesAndEventsSortedByTime) {
    const Clip clip = Clip::FromJson(kPose, "wave.anim");
    EXPECT_EQ(clip.name, "wave");
    EXPECT_FLOAT_EQ(clip.length, 2);
    EXPECT_FALSE(clip.loop);
    // Fatal on a wrong count, because the lines below index into the list.
    ASSERT_EQ(clip.curves.size(), 5u);
    EXPECT_EQ(clip.curves[0].path, "Arm");
    EXPECT_EQ(clip.curves[0].property, ClipProperty::PositionX);
    EXPECT_EQ(clip.curves[4].property, ClipProperty::ColorA);
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].function, "Early");
    EXPECT_EQ(clip.events[0].text, "t");
    EXPECT_FLOAT_EQ(clip.events[0].number, 2.5f);
    EXPECT_EQ(clip.events[0].integer, 7);
    EXPECT_EQ(clip.events[0].object, (content::AssetReference{"abc", "s"}));
    EXPECT_EQ(clip.events[1].function, "Late");

    // Name, curves and events are left out here: a clip parses without them.
    const Clip looping = Clip::FromJson(R"({"length": 0.5, "loop": true})", "l");
    EXPECT_TRUE(looping.loop);
    EXPECT_FLOAT_EQ(looping.length, 0.5f);
}

TEST(ClipTest, RefusesBadFilesNamingTheFileAndTheCurve) {
    struct Case {
        const char* json;
        const char* says;
    };
    // The <= writes kMaxKeys + 1 keys, one past the limit. Their times rise 0, 1, 2 and so on, so
    // the time order check has nothing to refuse. The string is a named local because a case below
    // keeps only a pointer into it.
    const std::string many = [] {
        std::string keys;
        for (std::size_t i = 0; i <= Clip::kMaxKeys; ++i) keys += (i == 0 ? "" : ",") + std::string("{\"time\":") + std::to_string(i) + "}";
        return R"({"curves": [{"path": "Big", "property": "scale.x", "keys": [)" + keys + "]}]}";
    }();
    // Each text is a fragment to be found anywhere in the message. The value 1e39 is finite as a
    // double but beyond a float's largest, about 3.4e38, so it has to be refused as not finite.
    const Case cases[] = {
        {"{", "bad.anim: not JSON"},
        {"[]", "bad.anim: must be an object"},
        {R"({"length": -1})", "bad.anim: length: must not be negative"},
        {R"({"loop": 1})", "loop: must be true or false"},
        {R"({"curves": [{"path": "Arm", "property": "position.w", "keys": []}]})", "curve 0 (Arm position.w): unknown property"},
        {R"({"curves": [{"path": "Arm", "property": "position.x", "keys": [{"time": 1}, {"time": 0.5}]}]})",
         "curve 0 (Arm position.x) key 1: keys out of time order"},
        {R"({"curves": [{"path": "Arm", "property": "position.x", "keys": [{"time": 0, "value": 1e39}]}]})",
         "curve 0 (Arm position.x) key 0: value must be a finite number"},
        {R"({"curves": [{"path": "Arm", "property": "position.x", "keys": [{"time": "0"}]}]})", "time must be a number"},
        {R"({"curves": [{"path": "Arm", "property": "position.x"}]})", "keys must be a list"},
        {many.c_str(), "curve 0 (Big scale.x): more than 100000 keys"},
        {R"({"events": [{"time": 0}]})", "event 0: function must be named"},
        {R"({"events": [{"function": "F", "integer": 1.5}]})", "event 0: integer must be a whole number"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters, since the case with too many keys runs to over a million.
        SCOPED_TRACE(std::string(c.json).substr(0, 80));
        try {
            Clip::FromJson(c.json, "bad.anim");
            // Reached only when parsing did not throw; it records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const AnimError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
            // Searching backwards from position 0 can match only there, so this demands that the
            // message begin with the file name.
            EXPECT_EQ(std::string(error.what()).rfind("bad.anim", 0), 0u) << error.what();
        }
    }
}

// A one-shot clamps to the range 0 to length. A loop wraps, 2.5 giving 0.5, but an exact multiple
// of the length gives the end and not the start: 2 and 4 both read 2. Negative times give 0 even
// when looping, rather than counting back from the end.
TEST(ClipTest, LocalTimeStartsAtZeroHoldsAOneShotAndWrapsALoop) {
    Clip clip;
    clip.length = 2;
    struct Case {
        bool loop;
        float time;
        float local;
    };
    // NaN compares false with every bound, so a plain clamp would let it through; it must come out
    // as 0.
    const Case cases[] = {
        {false, -0.01f, 0}, {false, 0, 0}, {false, 1.5f, 1.5f}, {false, 2, 2}, {false, 7, 2},
        {true, -1, 0},      {true, 0, 0},  {true, 2.5f, 0.5f},  {true, 2, 2},  {true, 4, 2},
        {false, std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        clip.loop = c.loop;
        EXPECT_FLOAT_EQ(clip.LocalTime(c.time), c.local) << c.loop << " " << c.time;
    }
}

TEST(ClipTest, SampleIntoPosesTheTreeAtStartMiddleAndEnd) {
    const Clip clip = Clip::FromJson(kPose, "wave.anim");
    core::ObjectTable table;
    core::SceneObject& root = table.Create("Root");
    core::SceneObject& arm = table.Create("Arm", &root);
    auto& graphic = root.Add<ui::UiGraphic>();
    arm.localPosition.y = 4;  // not animated: kept

    struct Case {
        float time;
        float armX, rootY, turnZ, alpha;
        bool armActive;
    };
    // The slopes equal the straight line between the keys, so values grow evenly: at 0.5 the arm's
    // x is 1 + 0.5 * 1 = 1.5 and alpha is 1 - 0.5 * 0.5 = 0.75. At exactly 1 the key that hides
    // the arm already counts. The last case steps back in time, so the pose must follow from the
    // time alone and an inactive arm must still be found and shown again.
    const Case cases[] = {
        {0, 1, 0, 0, 1, true},
        {1, 2, 5, 45, 0.5f, false},
        {2, 3, 10, 90, 0, false},
        {0.5f, 1.5f, 2.5f, 22.5f, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        clip.SampleInto(root, c.time);
        EXPECT_NEAR(arm.localPosition.x, c.armX, 1e-4);
        // Only the animated component may be written: x moves while y keeps the value set before
        // sampling.
        EXPECT_FLOAT_EQ(arm.localPosition.y, 4);
        EXPECT_NEAR(root.localPosition.y, c.rootY, 1e-4);
        EXPECT_NEAR(arm.localRotation.ToEuler().z, c.turnZ, 1e-3);
        EXPECT_NEAR(graphic.color.a, c.alpha, 1e-4);
        EXPECT_EQ(arm.ActiveSelf(), c.armActive);
    }
}

// The kind has to be registered before anything is decoded by its name. The parser's AnimError
// must reach the caller as that type, not wrapped in another.
TEST(ClipTest, TheAssetKindDecodesAClipAndPassesItsErrors) {
    content::ContentTypes types;
    RegisterAssetKinds(types);
    const auto clip = types.DecodeAsset<std::shared_ptr<const Clip>>("anim.clip", kPose);
    EXPECT_EQ(clip->name, "wave");
    EXPECT_THROW(types.DecodeAsset<std::shared_ptr<const Clip>>("anim.clip", "{"), AnimError);
}

}  // namespace
}  // namespace engine::anim
