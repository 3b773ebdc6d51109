/*
 * Exports a small set of configs and checks the JSON, the type lists and the analytics table
 * check. The fixture builds a crate that references an item and a container with one part, exports
 * both and parses the text back, so each test also depends on the output being valid JSON. The
 * tests then read the shared document and allTypes.
 */
#include "shared/configs/export/config_export.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs {
namespace {

// A plain struct without a scalar form, so it covers the nested object writer and two-segment
// paths such as span.from.
struct Span {
    std::int32_t from = 0;
    std::int32_t to = 0;
};
BOOST_DESCRIBE_STRUCT(Span, (), (from, to))

class ExportedItem : public GameItem {
public:
    std::int32_t count = 0;
    std::string title;
    std::shared_ptr<ItemData> target;
    std::vector<std::shared_ptr<ItemData>> targets;
    Span span;
    BOOST_DESCRIBE_CLASS(ExportedItem, (GameItem), (count, title, target, targets, span), (), ())
};

class Part : public GameItemComponent {
public:
    std::int32_t power = 0;
    BOOST_DESCRIBE_CLASS(Part, (GameItemComponent), (power), (), ())
};

class PartContainer : public GameItemContainer<Part> {
public:
    BOOST_DESCRIBE_CLASS(PartContainer, (GameItemContainer<Part>), (), (), ())
};

template <class T>
std::shared_ptr<T> Make(std::int32_t id, const std::string& name) {
    // Requests the description of T up front, because the export looks up an object's class by its
    // typeid and throws if it finds none.
    korv::ConfigType::Of<T>();
    auto item = std::make_shared<T>();
    item->itemId = static_cast<korv::ItemId>(id);
    item->assetName = name;
    item->InitGameItem();
    return item;
}

class ConfigExportTest : public ::testing::Test {
protected:
    ConfigExportTest() {
        target = Make<ItemData>(7, "Wood");
        exported = Make<ExportedItem>(5, "Crate");
        exported->count = 3;
        exported->title = "crate";
        exported->target = target;
        // The null entry checks that an empty reference is written as 0 and keeps its place in the
        // array.
        exported->targets = {target, nullptr};
        exported->span = {1, 2};
        container = Make<PartContainer>(0, "Parts");
        auto part = std::make_shared<Part>();
        part->fileId = static_cast<korv::FileId>(4);
        part->power = 9;
        container->elements = {part};
        // Make initialised the container while it was still empty, so it is initialised again now
        // that the part is in.
        container->InitGameItem();
        // target is not in the exported list, so Wood appears only as the id 7 inside the crate.
        const std::string text = ConfigExport::GenerateConfigExport({exported, container}, allTypes);
        document = boost::json::parse(text).as_object();
    }
    std::shared_ptr<ItemData> target;
    std::shared_ptr<ExportedItem> exported;
    std::shared_ptr<PartContainer> container;
    ConfigExport::TypeMap allTypes;
    boost::json::object document;
};

TEST_F(ConfigExportTest, WritesEveryItemWithItsDeclaredFieldsAndReferencesAsIds) {
    const auto& items = document.at("gameItems").as_array();
    ASSERT_EQ(items.size(), 2u);
    const auto& crate = items[0].as_object();
    EXPECT_EQ(crate.at("id").as_int64(), 5);
    EXPECT_EQ(crate.at("type").as_string(), "ExportedItem");
    EXPECT_EQ(crate.at("name").as_string(), "Crate");
    EXPECT_FALSE(crate.contains("sub"));
    const auto& raw = crate.at("raw").as_object();
    EXPECT_EQ(raw.at("count").as_int64(), 3);
    EXPECT_EQ(raw.at("title").as_string(), "crate");
    EXPECT_EQ(raw.at("target").as_int64(), 7);
    EXPECT_EQ(raw.at("targets"), (boost::json::array{7, 0}));
    EXPECT_EQ(raw.at("span"), (boost::json::object{{"from", 1}, {"to", 2}}));
    EXPECT_EQ(raw.at("itemId").as_int64(), 5);  // a base class's field, after the class's own

    const auto& parts = items[1].as_object();
    EXPECT_FALSE(parts.contains("id"));  // item id 0 is left out
    const auto& sub = parts.at("sub").as_array();
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].at("fileId").as_int64(), 4);
    EXPECT_EQ(sub[0].at("type").as_string(), "Part");
    EXPECT_EQ(sub[0].at("raw").at("power").as_int64(), 9);
}

TEST_F(ConfigExportTest, ListsEveryAncestorUpToTheRootWithItsExportedDescendants) {
    const auto& types = document.at("types").as_object();
    EXPECT_EQ(types.at("ExportedItem"), boost::json::array());
    EXPECT_EQ(types.at("GameItem"), (boost::json::array{"ExportedItem", "PartContainer"}));
    // Names follow the order of export: the crate, then the container, then the part, since a
    // container's own type is added before those of its components.
    EXPECT_EQ(types.at("GameItemOrComponent"), (boost::json::array{"ExportedItem", "PartContainer", "Part"}));
    EXPECT_EQ(types.at("GameItemComponent"), (boost::json::array{"Part"}));
    // No exported object is exactly a GameItemBase; it gets into the map as an ancestor.
    EXPECT_TRUE(allTypes.contains("GameItemBase"));
}

TEST_F(ConfigExportTest, TheAnalyticsTypeMapCheckRejectsUnknownTypesAndFields) {
    // The first data line is valid: its trailing commas add no cells, and the blank line after it
    // is dropped. The mixed line endings check that both are accepted.
    const std::string csv =
        "type,fields\r\n"
        "ExportedItem,count,span.from,target,targets,,\n"
        "\n"
        "ExportedItem,missing,count.more,span.nope\n"
        "Nobody,count\n";
    // Errors come in the order of lines and then of cells. In count.more the first segment is
    // found, and the number's writer then rejects the second.
    EXPECT_EQ(ConfigExport::ProcessAnalyticsTypeMap(csv, allTypes),
              (std::vector<std::string>{
                  "Error in type ExportedItem in field missing: Field missing does not exist for type ExportedItem",
                  "Error in type ExportedItem in field count.more: Field more does not exist for primitive",
                  "Error in type ExportedItem in field span.nope: Field nope does not exist for type Span",
                  "Type Nobody does not exist",
              }));
    // A table with only a header has nothing to check and so no errors.
    EXPECT_TRUE(ConfigExport::ProcessAnalyticsTypeMap("type,fields\n", allTypes).empty());
}

}  // namespace
}  // namespace tamrows::configs
