#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/ab_test.h"
#include "shared/profile/collection.h"

namespace tamrows {

// One joined test's group; -1 means joined without a group.
struct ABTestGroup {
    std::int32_t group = 0;
    BOOST_DESCRIBE_CLASS(ABTestGroup, (), (group), (), ())
};

// The joined tests, keyed by the test config (by its item id), as the collections keyed by config
// items are: an entry is written under the test's key text (8 hexadecimal digits, or the loaded
// config's own key text) and read back as the installed test with the id of the name's first 8
// characters. An entry whose test config no longer exists is dropped on reading, so the next save
// leaves it out.
class ABTestGroupCollection : public Collection<korv::ItemId, std::shared_ptr<ABTestGroup>> {
protected:
    std::string KeyToString(const korv::ItemId& key) const override;
    std::optional<korv::ItemId> StringToKey(std::string_view name) const override;
};

// The A/B tests the player joined and in which group. Joining draws from the request's seeded
// source, so client and server agree. Group 0 is the control group; -1 is no group. The profile's
// thread.
class ABTests : public korv::Module<ABTests> {
public:
    // The A/B test configs in config order. The configuration model installs the source at
    // start-up; without one there are no tests.
    using TestSource = std::function<std::vector<std::shared_ptr<const ABTest>>()>;
    static void SetTestSource(TestSource source);
    static std::vector<std::shared_ptr<const ABTest>> AllTests();
    // The installed test with that id, or null.
    static std::shared_ptr<const ABTest> FindTest(korv::ItemId id);

    ABTestGroupCollection activeGroups;

    // Tries to join every test (manual-start ones excluded), in config order.
    void Check(const std::optional<std::string>& deviceModel);
    // Joins the test unless it is null, already joined, manual while not allowed, or its
    // conditions fail; sends "EntryAbGroup" for a real group. True when joined now.
    bool TryJoinAbTest(const ABTest* test, std::optional<std::string> deviceModel, bool allowManual);
    // `fixedGroup` for FinalFixedGroup; else the stored group, or -1 when not joined.
    std::int32_t GetTestGroup(const ABTest& test) const;
    // -1 removes the record silently; the stored group does nothing; else stores it and sends
    // "EntryAbGroup".
    void SetTestGroup(const ABTest& test, std::int32_t group);

    // Whether the test applies to the current player, and its group (-1 when not).
    static bool IsAbTestActive(const ABTest* test, std::int32_t& group);

    BOOST_DESCRIBE_CLASS(ABTests, (), (activeGroups), (), ())

private:
    static void SendEntry(const ABTest& test, std::int32_t group);
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::ABTestGroup> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::ABTests> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto readOnly = korv::Members("activeGroups");
};
