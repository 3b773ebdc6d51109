#pragma once

// The common part of the rule tests' profiles: current for its lifetime, with a settable time and
// no hash. Each test profile adds the modules it holds and answers GetModule for them.

#include <string>
#include <utility>

#include "shared/runtime/profile.h"

namespace tamrows::configs::testing {

class CurrentTestProfile : public korv::Profile {
public:
    explicit CurrentTestProfile(std::string id, korv::Timestamp start = korv::Timestamp{1000000})
        : now(start), id_(std::move(id)) {
        korv::Profile::SetCurrent(this);
    }
    ~CurrentTestProfile() override { korv::Profile::SetCurrent(nullptr); }
    CurrentTestProfile(const CurrentTestProfile&) = delete;
    CurrentTestProfile& operator=(const CurrentTestProfile&) = delete;

    std::string id() const override { return id_; }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return now; }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}

    korv::Timestamp now;

private:
    std::string id_;
};

}  // namespace tamrows::configs::testing
