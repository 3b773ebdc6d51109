/*
 * Checks, on a described base and derived class, which fields the reflection helper lists, in what
 * order, and which class it names as the declarer of each.
 */
#include "shared/framework/core/type_utils.h"

#include <string>

#include <gtest/gtest.h>

namespace korv {
namespace {

class Base {
public:
    int visible = 0;

private:
    int hidden = 0;
    // The lists name the bases, then the public, protected and private members; a field left out
    // would be missing from the result.
    BOOST_DESCRIBE_CLASS(Base, (), (visible), (), (hidden))
};

class Derived : public Base {
public:
    int own = 0;

protected:
    int guarded = 0;
    BOOST_DESCRIBE_CLASS(Derived, (Base), (own), (guarded), ())
};

TEST(TypeUtilsTest, OwnFieldsFirstThenTheBasesPrivateOnes) {
    const auto fields = TypeUtils::GetFieldsIncludingParentPrivateFields<Derived>();
    ASSERT_EQ(fields.size(), 4u);
    const char* expected[] = {"own", "guarded", "visible", "hidden"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(std::string(fields[i].name), expected[i]);
    }
    EXPECT_EQ(fields[0].declaringType, std::type_index(typeid(Derived)));
    EXPECT_EQ(fields[3].declaringType, std::type_index(typeid(Base)));
}

}  // namespace
}  // namespace korv
