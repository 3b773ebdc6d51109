#pragma once

// Config classes of every field shape the packed configuration carries, registered in a table of
// their own; shared by the loader's tests, its fuzzer and its benchmark.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "shared/framework/configloader/config_type_of.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/config_ids.h"

namespace korv::testing {

enum class TestColor : std::int32_t { Red = 0, Green = 1, Blue = 2 };
BOOST_DESCRIBE_ENUM(TestColor, Red, Green, Blue)

// A plain value: carried as raw bytes.
struct TestPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const TestPoint&, const TestPoint&) = default;
};
BOOST_DESCRIBE_STRUCT(TestPoint, (), (x, y))

// A class held by value (it has a text, so it is not a plain value).
struct TestEntry {
    std::string name;
    std::int32_t count = 0;
    friend bool operator==(const TestEntry&, const TestEntry&) = default;
};
BOOST_DESCRIBE_STRUCT(TestEntry, (), (name, count))

class TestBase : public DataAsset {
public:
    std::int32_t n = 0;
    std::optional<std::string> label;
    BOOST_DESCRIBE_CLASS(TestBase, (DataAsset), (n, label), (), ())
};

class TestItem : public TestBase, public IValidateConfig {
public:
    std::string title;
    std::vector<std::int32_t> values;
    std::optional<std::vector<std::int32_t>> maybeValues;
    std::vector<TestPoint> points;
    std::shared_ptr<TestBase> next;
    TestEntry entry;
    std::vector<TestEntry> entries;
    std::vector<std::string> tags;
    std::vector<std::vector<std::int32_t>> grid;
    TestColor color = TestColor::Red;
    ItemId itemId = ItemId::None;
    float weight = 0;
    double precise = 0;
    bool flag = false;
    std::int64_t big = 0;

    std::int32_t Secret() const { return secret_; }
    void SetSecret(std::int32_t value) { secret_ = value; }
    // Valid unless the title is "invalid".
    std::optional<std::string> Validate() const override {
        if (title == "invalid") return std::string("title is invalid");
        return std::nullopt;
    }

private:
    std::int32_t secret_ = 0;

    BOOST_DESCRIBE_CLASS(TestItem, (TestBase), (title, values, maybeValues, points, next, entry, entries, tags, grid, color,
                                                 itemId, weight, precise, flag, big),
                         (), (secret_))
};

// Has no parameterless constructor the loader may use.
class TestAbstract : public DataAsset {
public:
    virtual void Run() = 0;
    BOOST_DESCRIBE_CLASS(TestAbstract, (DataAsset), (), (), ())
};

// The table holding the test classes under the library "Korv.Tests".
inline ConfigTypeTable& TestConfigTypes() {
    static ConfigTypeTable& table = []() -> ConfigTypeTable& {
        static ConfigTypeTable types;
        types.Add(ConfigType::Of<TestColor>(), "korv::testing::TestColor", "Korv.Tests", "TestColor");
        types.Add(ConfigType::Of<TestPoint>(), "korv::testing::TestPoint", "Korv.Tests", "TestPoint");
        types.Add(ConfigType::Of<TestEntry>(), "korv::testing::TestEntry", "Korv.Tests", "TestEntry");
        types.Add(ConfigType::Of<TestBase>(), "korv::testing::TestBase", "Korv.Tests", "TestBase");
        types.Add(ConfigType::Of<TestItem>(), "korv::testing::TestItem", "Korv.Tests", "TestItem");
        types.Add(ConfigType::Of<TestAbstract>(), "korv::testing::TestAbstract", "Korv.Tests", "TestAbstract");
        return types;
    }();
    return table;
}

}  // namespace korv::testing
