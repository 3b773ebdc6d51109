/*
 * Checks the parts of the host contract that have behaviour of their own: typed settings, search
 * model builders and forwarding overloads. Small fakes supply the virtual calls, so results come
 * from the base class code. Settings start as optional text and are converted by Get, which gives
 * a default value where it cannot convert.
 */
#include "shared/runtime/host_contract.h"

#include <gtest/gtest.h>

#include <map>

namespace korv {
namespace {

class MapConfigurations final : public IContextConfigurations {
public:
    explicit MapConfigurations(std::map<std::string, std::string> settings) : settings_(std::move(settings)) {}
    std::shared_ptr<void> ResolveObject(std::type_index) const override { return nullptr; }
    // The one source of values for Get; nullopt stands for a missing name.
    std::optional<std::string> GetSetting(const std::string& name) const override {
        auto it = settings_.find(name);
        if (it == settings_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, std::string> settings_;
};

TEST(HostContract, SettingsConvertToTheAskedType) {
    const MapConfigurations settings({{"Production", "True"}, {"chinese", "no"}, {"Configs", "/srv/configs"},
                                      {"Limit", "42"}, {"Broken", "4x"}});
    // "True" reads as true despite its capital, while "no" and a missing name both read as false.
    EXPECT_TRUE(settings.Get<bool>("Production"));
    EXPECT_FALSE(settings.Get<bool>("chinese"));
    EXPECT_FALSE(settings.Get<bool>("missing"));
    EXPECT_EQ(settings.Get<std::string>("Configs"), "/srv/configs");
    EXPECT_EQ(settings.Get<std::string>("missing"), "");
    EXPECT_EQ(settings.Get<int>("Limit"), 42);
    // The whole text must be a number: "4x" gives 0, not the leading 4.
    EXPECT_EQ(settings.Get<int>("Broken"), 0);
}

TEST(HostContract, SearchBuildersFillOneField) {
    // The value is passed as a 64-bit integer because the test reads that variant alternative
    // back; std::get throws for another one.
    const auto equals = SearchProfileInfoModel::Equals("level", std::int64_t{5});
    ASSERT_EQ(equals.EqualExpressions.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(equals.EqualExpressions.at("level")), 5);
    EXPECT_TRUE(equals.NotEqualsExpressions.empty());
    EXPECT_TRUE(equals.AndExpressions.empty());

    const auto both = SearchProfileInfoModel::And({equals, SearchProfileInfoModel::Regex("name", "^a")});
    // Both operands are nested in their given order and none of their fields is merged into the
    // outer model.
    ASSERT_EQ(both.AndExpressions.size(), 2u);
    EXPECT_EQ(both.AndExpressions[1].RegexExpressions.at("name"), "^a");
    EXPECT_TRUE(both.EqualExpressions.empty());
}

TEST(HostContract, ServiceProviderFormsForwardToTheTwoArgumentForms) {
    class Game final : public IGameContext {
    public:
        int playerCalls = 0;
        Task<std::shared_ptr<IAuthorizationContext>> GetAuthorizationContext() override {
            return Task<std::shared_ptr<IAuthorizationContext>>::FromResult(nullptr);
        }
        using IGameContext::GetPlayerContext;
        // Overriding one overload hides the base's others for calls made on Game itself, so the
        // using declaration above brings them back.
        Task<std::shared_ptr<IPlayerContext>> GetPlayerContext(std::shared_ptr<ProfileData>,
                                                               std::shared_ptr<IContextConfigurations>) override {
            ++playerCalls;
            return Task<std::shared_ptr<IPlayerContext>>::FromResult(nullptr);
        }
        Task<std::shared_ptr<IPlayerReadonlyContext>> GetPlayerReadonlyContext(
            std::shared_ptr<ProfileData>, std::shared_ptr<IContextConfigurations>) override {
            return Task<std::shared_ptr<IPlayerReadonlyContext>>::FromResult(nullptr);
        }
        using IGameContext::GetPlayerAdminContext;
        Task<std::shared_ptr<IPlayerAdminContext>> GetPlayerAdminContext(
            std::shared_ptr<IPlayerContext>, std::shared_ptr<IContextConfigurations>) override {
            return Task<std::shared_ptr<IPlayerAdminContext>>::FromResult(nullptr);
        }
    };
    Game game;
    IGameContext& context = game;
    // Called through the interface, the three-argument form must end in the two-argument override,
    // which the counter shows. That override returns a finished task, so the result is complete at
    // once.
    auto task = context.GetPlayerContext(std::make_shared<ProfileData>(), nullptr, std::make_shared<ServiceCollection>());
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(game.playerCalls, 1);
    // Checked at compile time: a change to either marking stops the build.
    static_assert(PublicContext<IGameContext>::IsPublic);
    static_assert(!PublicContext<IPlayerContext>::IsPublic);
}

}  // namespace
}  // namespace korv
