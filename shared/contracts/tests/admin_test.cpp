/*
 * Pins down the hashing, equality and validation rules of the admin message contract. The text
 * hash is checked first against fixed values, because the route and permission tests then use it
 * to compute or compare their own hashes. The remaining cases cover blank input, null arguments
 * and lookups that find nothing.
 */
#include "shared/contracts/admin.h"

#include <gtest/gtest.h>

#include "shared/contracts/errors.h"

namespace quarnel::admin {
namespace {

TEST(TextHash, IsThirtyTwoBitFnv1a) {
    // An absent text hashes to 0, but an empty one keeps the FNV offset basis 2166136261, which
    // reads as -2128831035 once signed. The two therefore stay distinguishable in any hash built
    // from them.
    EXPECT_EQ(TextHash(std::nullopt), 0);
    EXPECT_EQ(TextHash(std::string()), static_cast<std::int32_t>(2166136261u));
    EXPECT_EQ(TextHash(std::string("a")), static_cast<std::int32_t>(0xE40C292Cu));
    EXPECT_EQ(TextHash(std::string("foobar")), static_cast<std::int32_t>(0xBF9CF968u));
}

TEST(AdminMessageRoute, HashCombinesPartsWithWrapAround) {
    struct Case {
        std::optional<std::string> service;
        std::optional<std::string> method;
    };
    const Case cases[] = {{"Players", "Ban"}, {"foobar", std::nullopt}, {"a", ""}, {"Global", "Offers"}};
    // The expected value is computed in unsigned arithmetic because signed overflow is undefined
    // in C++. For {"a", ""} the product 0xE40C292C * 397 wraps to 0xA6DBD93C, and XOR with
    // 0x811C9DC5, the hash of the empty method, gives 0x27C744F9.
    for (const auto& c : cases) {
        const AdminMessageRoute route(c.service, c.method);
        // The product is taken modulo 2^32 and read as signed.
        const std::uint32_t product = static_cast<std::uint32_t>(TextHash(c.service)) * 397u;
        const std::int32_t expected =
            static_cast<std::int32_t>(product ^ static_cast<std::uint32_t>(TextHash(c.method)));
        EXPECT_EQ(route.GetHashCode(), expected) << route.ToString();
    }
    // 0xBF9CF968 * 397 overflows 32 bits; modulo 2^32 it is 0x266EC648, and XOR 0 keeps it.
    EXPECT_EQ(AdminMessageRoute("foobar", std::nullopt).GetHashCode(), static_cast<std::int32_t>(0x266EC648u));
}

TEST(AdminMessageRoute, EqualityIgnoresDirection) {
    const AdminMessageRoute request("Players", "Ban", AdminMessageRouteDirection::Request);
    const AdminMessageRoute response("Players", "Ban", AdminMessageRouteDirection::Response);
    EXPECT_EQ(request, response);
    // Equal routes must hash alike, so a direction that equality ignores has to stay out of the
    // hash as well.
    EXPECT_EQ(request.GetHashCode(), response.GetHashCode());
    EXPECT_NE(request, AdminMessageRoute("Players", "ban"));
    // An empty method and an absent one make different routes, although both would print as
    // "Players." with nothing after the dot.
    EXPECT_NE(AdminMessageRoute("Players", ""), AdminMessageRoute("Players", std::nullopt));
    EXPECT_EQ(AdminMessageRoute("Players", "").ToString(), "Players.");
    // The default constructor accepts a missing service, unlike the constructor that takes the
    // parts.
    EXPECT_EQ(AdminMessageRoute().ToString(), ".");
    EXPECT_EQ(AdminMessageRoute().Direction, AdminMessageRouteDirection::Request);
}

TEST(AdminMessageRoute, BlankServiceIsRejected) {
    for (const std::optional<std::string>& service : {std::optional<std::string>(), std::optional<std::string>(""),
                                                      std::optional<std::string>(" ")}) {
        try {
            AdminMessageRoute route(service, "m");
            // Reached only if the constructor did not throw; it records the failure and lets the
            // loop go on to the next blank form.
            ADD_FAILURE();
        } catch (const ArgumentNullException& error) {
            EXPECT_STREQ(error.what(), "The first SharedMessage route part is missed.");
            EXPECT_EQ(error.ParamName(), "service");
        }
    }
}

TEST(AdminRecords, SubmitIndexerPermissionsAndIsOk) {
    PageSubmitModel model;
    // Two items share the key "x" so that the lookup has to show which one wins: the first, with
    // value "1". An unknown key gives a null pointer.
    model.Items = std::vector<PageSubmitModel::PageSubmitModelItem>{{"x", "1", false}, {"x", "2", true}};
    ASSERT_NE(model["x"], nullptr);
    EXPECT_EQ(model["x"]->Value, "1");
    EXPECT_EQ(model["y"], nullptr);

    // Adds nothing to Permission but a distinct type, which shows that equality compares the
    // runtime type as well as the text.
    struct Special : Permission {
        using Permission::Permission;
    };
    const auto read = std::make_shared<const Permission>("read");
    EXPECT_TRUE(Permission::Equals(read, std::make_shared<const Permission>("read")));
    EXPECT_FALSE(Permission::Equals(read, std::make_shared<const Special>("read")));
    EXPECT_FALSE(Permission::Equals(read, nullptr));
    EXPECT_TRUE(Permission::Equals(nullptr, nullptr));
    EXPECT_EQ(Permission::GetHashCode(nullptr), 0);
    EXPECT_EQ(read->GetHashCode(), TextHash(std::string("read")));

    PlayerAdminSharedMessage message;
    EXPECT_TRUE(message.IsOk());
    // An error made only of whitespace counts as no error, so the message is still OK.
    message.Error = "\t";
    EXPECT_TRUE(message.IsOk());
    message.SetError(" x ");
    EXPECT_FALSE(message.IsOk());
    // Setting the route through the interface must reach the Route field of the concrete message.
    IAdminSharedMessage& view = message;
    view.SetRoute(std::make_shared<AdminMessageRoute>("Players", "Ban"));
    EXPECT_EQ(message.Route->ToString(), "Players.Ban");
}

}  // namespace
}  // namespace quarnel::admin
