/*
 * Decides which group of an A/B test a player is in and keeps that decision in the profile. The
 * configs come from one process-wide source; Check walks them and TryJoinAbTest stores a record
 * for each test that may be joined, letting the selector pick the group. Later questions are
 * answered from those records, except for FinalFixedGroup tests, whose group is read straight from
 * the config. A group that is newly joined or changed is reported through SendEntry.
 */
#include "shared/profile/ab_tests.h"

#include "shared/framework/core/item_id_extensions.h"
#include "shared/runtime/profile.h"
#include "shared/profile/rng.h"
#include "shared/profile/stat_event.h"
#include "shared/profile/status.h"

namespace tamrows {
namespace {

// A local static is built on first use, so the source can be installed from another file's
// start-up code whatever the initialisation order.
ABTests::TestSource& Source() {
    static ABTests::TestSource source;
    return source;
}

}  // namespace

std::int32_t ABTestGroupSelector::SelectGroup() const {
    switch (algorithm) {
        case Algorithm::FinalFixedGroup:
        case Algorithm::FixedGroupKeepOld: return fixedGroup;
        // The comparison is strict: with a percentage of 0.5 a draw of 0.49 gives group 1 and a
        // draw of 0.5 gives group 0. Each call takes a new draw, so the result has to be stored to
        // stay the same for a player.
        case Algorithm::PercentageGroup: return RNG::AsyncRandom().NextDouble() < percentage ? 1 : 0;
        case Algorithm::RandomWithinSeveralGroups: return RNG::AsyncRandom().Next(groupCount);
    }
    // Reached only when the algorithm holds a number outside the enum; the test is then joined
    // without a group.
    return -1;
}

bool ABTest::CanStart(const std::optional<std::string>&) const { return true; }

void ABTest::SelectTestGroup(ABTestGroup& group) const { group.group = selector.SelectGroup(); }

std::string ABTestGroupCollection::KeyToString(const korv::ItemId& key) const {
    return korv::ItemIdExtensions::ToKeyString(key);
}

std::optional<korv::ItemId> ABTestGroupCollection::StringToKey(std::string_view name) const {
    // Needs the test source to be in place before a profile is read: without it no name finds a
    // test, and every stored entry counts as belonging to a removed one.
    const std::shared_ptr<const ABTest> test = ABTests::FindTest(korv::ItemIdExtensions::ToItemId(name));
    if (!test) return std::nullopt;
    return test->id;
}

void ABTests::SetTestSource(TestSource source) { Source() = std::move(source); }

std::vector<std::shared_ptr<const ABTest>> ABTests::AllTests() {
    return Source() ? Source()() : std::vector<std::shared_ptr<const ABTest>>();
}

std::shared_ptr<const ABTest> ABTests::FindTest(korv::ItemId id) {
    // A linear search over a freshly fetched list; null entries are passed over, and with
    // duplicate ids the first in config order wins.
    for (auto& test : AllTests()) {
        if (test && test->id == id) return test;
    }
    return nullptr;
}

void ABTests::Check(const std::optional<std::string>& deviceModel) {
    // Null entries need no check here, as TryJoinAbTest refuses them.
    for (const auto& test : AllTests()) TryJoinAbTest(test.get(), deviceModel, false);
}

bool ABTests::TryJoinAbTest(const ABTest* test, std::optional<std::string> deviceModel, bool allowManual) {
    // A caller that does not know the device model gets the one from the current profile's
    // session; without a profile or session it stays empty and CanStart has to cope with that.
    if (!deviceModel) {
        korv::Profile* profile = korv::Profile::current();
        if (profile) {
            if (const Status::SessionInfo* session = profile->GetModule<Status>(true).GetSessionInfo()) {
                deviceModel = session->deviceModel;
            }
        }
    }
    // A final fixed group holds for everyone without a record.
    if (!test || test->selector.algorithm == ABTestGroupSelector::Algorithm::FinalFixedGroup ||
        activeGroups.ContainsKey(test->id) || (test->manualStart && !allowManual) ||
        !test->CanStart(deviceModel)) {
        return false;
    }
    auto record = std::make_shared<ABTestGroup>();
    // The collection and this function share the record, so the group written on the next line is
    // also the stored one.
    activeGroups.Set(test->id, record);
    test->SelectTestGroup(*record);
    // A result of -1 still counts as joined: the record stays and prevents another draw, but no
    // event is sent.
    if (record->group != -1) SendEntry(*test, record->group);
    return true;
}

std::int32_t ABTests::GetTestGroup(const ABTest& test) const {
    if (test.selector.algorithm == ABTestGroupSelector::Algorithm::FinalFixedGroup) return test.selector.fixedGroup;
    std::shared_ptr<ABTestGroup> record;
    // A stored null record is treated like a missing one. The stopper is not asked here, unlike in
    // IsAbTestActive.
    return activeGroups.TryGetValue(test.id, record) && record ? record->group : -1;
}

void ABTests::SetTestGroup(const ABTest& test, std::int32_t group) {
    if (group == -1) {
        activeGroups.Remove(test.id);
        return;
    }
    std::shared_ptr<ABTestGroup> record;
    // With group 1 stored, setting 1 again sends nothing, while setting 2 changes the record in
    // place and sends one event.
    if (activeGroups.TryGetValue(test.id, record) && record) {
        if (record->group == group) return;
        record->group = group;
    } else {
        record = std::make_shared<ABTestGroup>();
        record->group = group;
        activeGroups.Set(test.id, record);
    }
    SendEntry(test, group);
}

bool ABTests::IsAbTestActive(const ABTest* test, std::int32_t& group) {
    // Set first, so that each path returning false leaves -1 in the caller's variable.
    group = -1;
    if (!test) return false;
    if (test->selector.algorithm == ABTestGroupSelector::Algorithm::FinalFixedGroup) {
        group = test->selector.fixedGroup;
        return group != -1;
    }
    korv::Profile* profile = korv::Profile::current();
    // Static, so it works on the current profile rather than on an instance. FinalFixedGroup was
    // answered above and needs neither a profile nor a stopper.
    if (!profile || (test->stopper && test->stopper->IsStopped())) return false;
    std::shared_ptr<ABTestGroup> record;
    if (!profile->GetModule<ABTests>(true).activeGroups.TryGetValue(test->id, record) || !record) return false;
    group = record->group;
    return true;
}

void ABTests::SendEntry(const ABTest& test, std::int32_t group) {
    StatEvent event("EntryAbGroup");
    // The group travels as the event's amount and the test's id as its item.
    event.Amount(static_cast<float>(group));
    event.SetItem(test.id);
    event.SetItemExtra(0);
    event.Send();
}

}  // namespace tamrows
