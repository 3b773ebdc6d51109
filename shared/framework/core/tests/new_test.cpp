/*
 * Checks that New<T>::Create returns a zeroed int or plain struct and runs a written default
 * constructor, even a private one when the class makes New<T> a friend.
 */
#include "shared/framework/core/new.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

struct Plain {
    int count;
    double ratio;
};

class Hidden {
public:
    int Value() const { return value_; }

private:
    Hidden() : value_(7) {}
    friend struct korv::New<Hidden>;
    int value_;
};

TEST(NewTest, CreatesZeroedOrDefaultConstructedInstances) {
    EXPECT_EQ(New<int>::Create(), 0);
    const Plain plain = New<Plain>::Create();
    EXPECT_EQ(plain.count, 0);
    EXPECT_EQ(plain.ratio, 0.0);
    EXPECT_EQ(New<Hidden>::Create().Value(), 7);
}

}  // namespace
}  // namespace korv
