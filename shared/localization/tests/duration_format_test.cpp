#include "shared/localization/duration_format.h"

#include <gtest/gtest.h>

#include "shared/localization/duration_formatter.h"
#include "shared/localization/lstring_values.h"
#include "shared/localization/tests/support/test_locales.h"

namespace korv::localization {
namespace {

class DurationFormatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StaticLocalization::LocalizeStaticKeys(DurationFormatter::KeyClass()); }
    void SetUp() override {
        std::vector<LocaleItem> items;
        for (const auto& field : DurationFormatter::KeyClass().fields) {
            items.push_back({*field.key->key(), field.key->debugValue()});
        }
        testing::SetRussian(items);
    }
};

TEST_F(DurationFormatTest, UnitKeysAreNamedByTheStaticPass) {
    EXPECT_EQ(DurationFormatter::Days().key(), "Misc.DurationFormatter.Days");
    EXPECT_EQ(DurationFormatter::S().key(), "Misc.DurationFormatter.S");
}

TEST_F(DurationFormatTest, StandardFormats) {
    struct Case {
        const DurationFormat& format;
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {DurationFormat::Long(), 0, "0 секунд"},
        {DurationFormat::Long(), -5, "0 секунд"},
        {DurationFormat::Long(), 1, "1 секунда"},
        {DurationFormat::Long(), 59, "59 секунд"},
        {DurationFormat::Long(), 60, "1 минута 0 секунд"},
        {DurationFormat::LongWithoutZeros(), 60, "1 минута"},
        {DurationFormat::Long(), 3661, "1 час 1 минута"},
        {DurationFormat::Long(), 7322, "2 часа 2 минуты"},
        {DurationFormat::LongWithoutZeros(), 3600, "1 час"},
        {DurationFormat::Long(), 90000, "1 день 1 час"},
        {DurationFormat::Long(), 86400, "1 день 0 часов"},
        {DurationFormat::LongWithoutZeros(), 86400, "1 день"},
        {DurationFormat::Long(), 5 * 86400 + 22 * 3600, "5 дней 22 часа"},
        {DurationFormat::Short(), 125, "2м 5с"},
        {DurationFormat::Short(), 120, "2м 0с"},
        {DurationFormat::ShortWithoutZeros(), 120, "2м"},
        {DurationFormat::Short(), 90061, "1д 1ч"},
        {DurationFormat::Short(), 2147483647, "24855д 3ч"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.format.ToString(Duration(c.seconds)), c.text) << c.seconds;
    }
}

TEST_F(DurationFormatTest, ZeroTextReplacesNonPositiveDurations) {
    const Lprimitive done(std::string("Готово"));
    EXPECT_EQ(DurationFormat::Long().ToString(Duration(0), &done), "Готово");
    EXPECT_EQ(DurationFormat::Long().ToString(Duration(-3), &done), "Готово");
    EXPECT_EQ(DurationFormat::Long().ToString(Duration(3), &done), "3 секунды");
    const Lkey<> noText;
    EXPECT_EQ(DurationFormat::Long().ToString(Duration(0), &noText), "0 секунд");
}

TEST_F(DurationFormatTest, MinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{0, "00:00"}, {65, "01:05"}, {6000, "100:00"}, {-65, "-01:-05"}, {-5, "00:-05"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DurationFormat::MmSs().ToString(Duration(c.seconds)), c.text) << c.seconds;
    }
}

TEST_F(DurationFormatTest, NextChange) {
    struct Case {
        int seconds;
        int standard;
        int mmss;
    };
    const Case cases[] = {{90061, 62, 1}, {86400, 1, 1}, {3700, 41, 1}, {3600, 1, 1},
                          {59, 1, 1},     {1, 1, 1},     {0, -1, -1},   {-10, -1, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DurationFormat::Long().GetNextChange(Duration(c.seconds)), c.standard) << c.seconds;
        EXPECT_EQ(DurationFormat::ShortWithoutZeros().GetNextChange(Duration(c.seconds)), c.standard) << c.seconds;
        EXPECT_EQ(DurationFormat::MmSs().GetNextChange(Duration(c.seconds)), c.mmss) << c.seconds;
    }
}

}  // namespace
}  // namespace korv::localization
