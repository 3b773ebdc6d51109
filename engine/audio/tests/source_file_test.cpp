/*
 * Wraps a set of Source fields in a one-object scene text, reads it through the content tree
 * reader, and checks the component and the warnings that come out. Each read has its own object
 * table, type registry and result, so nothing carries over between cases. One test follows
 * accepted values into the component and into a copy of it; the other checks that a refused value
 * leaves a warning and the default, while the read itself goes on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_assets.h"
#include "engine/audio/source.h"
#include "engine/content/content_types.h"
#include "engine/content/tree_reader.h"
#include "engine/core/object_table.h"

namespace engine::audio {
namespace {

// Reads one object "Speaker" whose Source has `fields`.
struct SourceFile {
    core::ObjectTable table;
    content::ContentTypes types;
    content::TreeReadResult result;

    explicit SourceFile(const std::string& fields) {
        RegisterComponentTypes(types);
        // Assigned in the body, since "Source" has to be registered in `types` before the reader
        // meets it.
        result = content::ReadTree(types, R"({"objects":[{"name":"Speaker","components":[{"type":"Source","fields":)" +
                                              fields + "}]}]}",
                                   "speaker.scene", table);
    }
    // at() throws when the read gave no root object, which ends the test there.
    Source& source() const { return *result.roots.at(0)->Get<Source>(); }
};

TEST(SourceFileTest, ReadsEverySettingAndCopiesKeepThem) {
    SourceFile file(R"({"clip":{"guid":"4f1e","sub":""},"loop":true,"mute":true,"volume":0.5,
                              "pitch":1.5,"pan":-0.25,"output":"worldAudible"})");
    EXPECT_TRUE(file.result.warnings.empty());
    const auto expectRead = [](const Source& source) {
        EXPECT_EQ(source.clipAsset.guid, "4f1e");
        EXPECT_TRUE(source.loop);
        EXPECT_TRUE(source.mute);
        // 0.5, 1.5 and -0.25 are exact in binary, so plain equality holds after the step from JSON
        // number to float.
        EXPECT_EQ(source.volume(), 0.5f);
        EXPECT_EQ(source.pitch(), 1.5f);
        EXPECT_EQ(source.pan(), -0.25f);
        EXPECT_EQ(source.outputGroup, "worldAudible");
        EXPECT_FALSE(source.playing());
    };
    const Source& source = file.source();
    expectRead(source);
    // A pool's copy of an authored source keeps what the file gave.
    expectRead(*file.table.Instantiate(source.Owner(), source.Owner().Parent()).Get<Source>());
}

TEST(SourceFileTest, RefusedValuesWarnNamingTheFieldAndKeepTheirDefault) {
    struct Case {
        const char* fields;
        const char* path;  // where the warning points
        const char* says;
    };
    // 1e300 fits a double but lies beyond float's range, and is expected to be refused like 0.
    // "left" fails on its type, before any range applies, hence the different text.
    const Case cases[] = {
        {R"({"volume":1.5})", "Speaker.Source.volume", "a source volume is 0 to 1"},
        {R"({"volume":-0.1})", "Speaker.Source.volume", "a source volume is 0 to 1"},
        {R"({"pitch":0})", "Speaker.Source.pitch", "a source pitch is above 0"},
        {R"({"pitch":1e300})", "Speaker.Source.pitch", "a source pitch is above 0"},
        {R"({"pan":-3})", "Speaker.Source.pan", "a source pan is -1 to 1"},
        {R"({"pan":"left"})", "Speaker.Source.pan", "expected a number"},
    };
    for (const Case& c : cases) {
        const SourceFile file(c.fields);
        // Fatal on a mismatch, because the next line indexes the first warning.
        ASSERT_EQ(file.result.warnings.size(), 1u) << c.fields;
        const std::string& warning = file.result.warnings[0];
        // For the first case this looks for "speaker.scene: Speaker.Source.volume: ", that is
        // file, object, component and field.
        EXPECT_NE(warning.find(std::string("speaker.scene: ") + c.path + ": "), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
        const Source& source = file.source();
        EXPECT_EQ(source.volume(), 1.0f) << c.fields;
        EXPECT_EQ(source.pitch(), 1.0f) << c.fields;
        EXPECT_EQ(source.pan(), 0.0f) << c.fields;
    }
    // The good fields beside a refused one still apply.
    const SourceFile mixed(R"({"volume":2,"pitch":0.5,"loop":true})");
    EXPECT_EQ(mixed.source().volume(), 1.0f);
    EXPECT_EQ(mixed.source().pitch(), 0.5f);
    EXPECT_TRUE(mixed.source().loop);
}

}  // namespace
}  // namespace engine::audio
