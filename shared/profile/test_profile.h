#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "shared/framework/core/duration.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/profile.h"

namespace tamrows {

// A self-contained profile for running shared rules outside client and server (rule tests, tools):
// one fresh instance of every registered module, set up as on a brand-new server profile, and a
// clock that only moves through AdvanceTime. It makes itself the current profile on construction.
// Nothing in the game creates it; single-threaded, and never used while another profile is served.
class TestProfile final : public korv::Profile {
public:
    // Makes itself current, creates every registered module class and runs ServerCreate, Validate
    // and the server post-load step on each, in registry order. A failing module ends the
    // constructor with its error.
    explicit TestProfile(korv::Timestamp startTime);

    // Moves the clock (back, for a negative duration).
    void AdvanceTime(korv::Duration duration) { time_ = time_ + duration; }

    std::string id() const override { return id_; }
    // The module of that class; marked changed unless readOnly. KeyNotFoundException for a class
    // the profile does not hold.
    korv::ModuleBase& GetModule(std::type_index type, bool readOnly) override;
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return time_; }
    std::string hash() const override { return hash_.value_or(std::string()); }
    void setHash(std::string_view value) override { hash_ = std::string(value); }

    // One BSON document: for each module in creation order, its name → its serialized document.
    std::vector<std::uint8_t> DumpProfile() const;

private:
    std::string id_;
    std::optional<std::string> hash_;
    korv::Timestamp time_;
    std::vector<std::unique_ptr<korv::ModuleBase>> modules_;
    std::map<std::type_index, korv::ModuleBase*> byType_;
};

}  // namespace tamrows
