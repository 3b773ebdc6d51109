#pragma once

// Stand-ins of the "SeasonPass" and "Passport" modules for the season-pass, ticket and passport
// rules: the running season, the pass records and the passport records as plain fields.

#include <map>
#include <optional>
#include <string_view>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/progression/passport.h"
#include "shared/configs/catalog/progression/season_pass.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs::testing {

class SeasonPassStandIn : public korv::Module<SeasonPassStandIn>, public ISeasonPassFacts {
public:
    static constexpr std::string_view kModuleName = "SeasonPass";

    // Empty means no season: currentStartup then returns null. Otherwise it returns a pointer into
    // this field, which is valid until the field is reset.
    std::optional<SeasonPassCalendar::SeasonPassStartup> startup;
    korv::Timestamp end;
    bool extraActive = false;
    // Keyed by address, so a test must use the very config object the rules will pass in. An equal
    // copy finds nothing.
    std::map<const SeasonPassData*, SeasonPassProgress> progresses;
    std::map<const BattlePassAdvantage*, BattlePassAdvantageProgress> advantages;

    // Depends on the end time alone. A future end without a startup counts as active while
    // currentStartup returns null, so a test of a running season sets both.
    bool IsActive() const override { return !end.Passed(); }
    // The presence of an entry is what counts, whatever its progress holds.
    bool HasTakenAdvantage(const BattlePassAdvantage& advantage) const override { return advantages.contains(&advantage); }
    const SeasonPassCalendar::SeasonPassStartup* currentStartup() const override { return startup ? &*startup : nullptr; }
    korv::Timestamp endTime() const override { return end; }
    bool isExtraSeasonPassActive() const override { return extraActive; }
    // Uses find rather than the index operator, so asking about an unknown pass returns null and
    // does not create a record.
    SeasonPassProgress* GetProgress(const SeasonPassData& pass) override {
        auto found = progresses.find(&pass);
        return found == progresses.end() ? nullptr : &found->second;
    }
    const SeasonPassProgress* GetProgress(const SeasonPassData& pass) const override {
        auto found = progresses.find(&pass);
        return found == progresses.end() ? nullptr : &found->second;
    }
    BattlePassAdvantageProgress* GetAdvantageProgress(const BattlePassAdvantage& advantage) override {
        auto found = advantages.find(&advantage);
        return found == advantages.end() ? nullptr : &found->second;
    }
    const BattlePassAdvantageProgress* GetAdvantageProgress(const BattlePassAdvantage& advantage) const override {
        auto found = advantages.find(&advantage);
        return found == advantages.end() ? nullptr : &found->second;
    }
    // Adds to the stored points and reports the new total: 40 points plus 25 sets `after` to 65
    // and returns true. Without a record nothing is created, `after` becomes 0 and the result is
    // false. There is no upper or lower limit.
    bool RawIncreasePoints(const SeasonPassData& pass, std::int32_t points, std::int32_t& after) override {
        SeasonPassProgress* progress = GetProgress(pass);
        after = progress ? progress->points += points : 0;
        return progress != nullptr;
    }

    // Only extraActive is described for reflection. The startup, end time and both maps are not
    // part of the description.
    BOOST_DESCRIBE_CLASS(SeasonPassStandIn, (), (extraActive), (), ())
};

class PassportStandIn : public korv::Module<PassportStandIn>, public IPassportFacts {
public:
    static constexpr std::string_view kModuleName = "Passport";
    std::map<const PassportData*, PassportProgress> passports;

    // Null means the passport has no record. The test adds one to the map beforehand.
    PassportProgress* GetProgress(const PassportData& passport) override {
        auto found = passports.find(&passport);
        return found == passports.end() ? nullptr : &found->second;
    }

    BOOST_DESCRIBE_CLASS(PassportStandIn, (), (), (), ())
};

// Registers both once per test program, after the shared logic: the names then find the stand-ins,
// not the game's modules.
inline void RegisterSeasonPassWorldOnce() {
    static const bool registered = [] {
        // Must stay ahead of the two registrations below, which are meant to take over the names.
        RegisterSharedLogicOnce();
        korv::ModuleBase::Register<SeasonPassStandIn>();
        korv::ModuleBase::Register<PassportStandIn>();
        return true;
    }();
    (void)registered;
}

}  // namespace tamrows::configs::testing

// Stands outside the tamrows namespace because a template can be specialized only from a namespace
// that encloses it.
template <>
struct korv::SerializationTraits<tamrows::configs::testing::SeasonPassStandIn> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::configs::testing::PassportStandIn> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
