#include <gtest/gtest.h>

#include <boost/describe/class.hpp>

#include "shared/framework/core/memory_logger.h"
#include "shared/framework/serialization/serialization.h"

namespace korv::serialization_test {

struct Sample {
    int count = 0;
    std::optional<std::string> name;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (count, name))

}  // namespace korv::serialization_test

template <>
struct korv::SerializationTraits<korv::serialization_test::Sample> {
    static constexpr SharedSerializable sharedSerializable{.valueType = true};
};

namespace korv::serialization_test {
namespace {

TEST(ObjectSerializer, EmptyDocumentResetsMembers) {
    Sample sample{5, "x"};
    const std::vector<std::uint8_t> bytes = Serialization::Serialize(Sample{});
    EXPECT_EQ(bytes.size(), 5u);
    Serialization::Deserialize(bytes, sample);
    EXPECT_EQ(sample.count, 0);
    EXPECT_FALSE(sample.name.has_value());
}

TEST(ObjectSerializer, RoundTrip) {
    const Sample sample{7, ""};
    const Sample read = Serialization::Deserialize<Sample>(Serialization::Serialize(sample));
    EXPECT_EQ(read.count, 7);
    EXPECT_EQ(read.name, std::optional<std::string>(""));
}

}  // namespace
}  // namespace korv::serialization_test
