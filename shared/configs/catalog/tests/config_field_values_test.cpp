#include "shared/configs/catalog/config_field_values.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "shared/framework/configloader/config_type_of.h"
#include "shared/profile/lkey_story.h"

namespace tamrows::configs {
namespace {

using StoryTraits = korv::ConfigValueTraits<std::shared_ptr<LkeyStory>, void>;

std::shared_ptr<LkeyStoryRecord> Record(bool generate, std::optional<std::string> key, std::string placeholder) {
    auto record = std::make_shared<LkeyStoryRecord>();
    record->generate = generate;
    record->key = std::move(key);
    record->placeholder = std::move(placeholder);
    return record;
}

// A file's story-key record becomes a live key with the record's three members, both where the
// loader assigns a field from the reference list and where the tools set one; writing the key back
// gives the same record.
TEST(ConfigFieldValuesTest, StoryKeysComeFromTheirRecords) {
    const korv::ConfigType& recordType = korv::ConfigType::Of<LkeyStoryRecord>();
    ASSERT_EQ(StoryTraits::Type(), &recordType);
    for (const auto& record : {Record(false, "Story.Chatter.1", "Привет!"), Record(true, std::nullopt, "Ну и ну"),
                               Record(false, "", "")}) {
        std::shared_ptr<LkeyStory> loaded;
        StoryTraits::FromEntry(loaded, korv::ConfigEntry(korv::ConfigObject{&recordType, record}), {});
        std::shared_ptr<LkeyStory> set;
        StoryTraits::Set(set, korv::ConfigValue::MakeObject(&recordType, record, false));
        for (const auto& story : {loaded, set}) {
            ASSERT_NE(story, nullptr) << record->placeholder;
            EXPECT_EQ(story->generateFlag(), record->generate) << record->placeholder;
            EXPECT_EQ(story->key(), record->key) << record->placeholder;
            EXPECT_EQ(story->debugValue(), record->placeholder);
        }
        const korv::ConfigValue written = StoryTraits::Get(loaded);
        ASSERT_EQ(written.kind, korv::ConfigValue::Kind::Object);
        const auto* back = static_cast<const LkeyStoryRecord*>(written.object.get());
        EXPECT_EQ(back->generate, record->generate);
        EXPECT_EQ(back->key, record->key);
        EXPECT_EQ(back->placeholder, record->placeholder);
    }

    // Null in, null out, so a dumped file packs back to the same bytes.
    auto story = std::make_shared<LkeyStory>();
    StoryTraits::FromEntry(story, korv::ConfigEntry(), {});
    EXPECT_EQ(story, nullptr);
    EXPECT_EQ(StoryTraits::Get(nullptr).kind, korv::ConfigValue::Kind::Null);
    // A record of another kind is refused.
    EXPECT_ANY_THROW(StoryTraits::Set(story, korv::ConfigValue::MakeObject(&korv::ConfigType::Of<LkeyRecord>(),
                                                                          std::make_shared<LkeyRecord>(), false)));
}

}  // namespace
}  // namespace tamrows::configs
