/*
 * Checks the sample balance's lookups and its installation and removal, using small tables built
 * in code. The second test changes the process-wide installed balance, so it has to end with none
 * installed.
 */
#include "client/localhost/balance/sample_balance.h"

#include <gtest/gtest.h>

#include <memory>

namespace tamrows::client {
namespace {

std::shared_ptr<SampleBalance> MakeBalance() {
    auto balance = std::make_shared<SampleBalance>();
    // Level 2 carries one award, level 3 none, and level 4 is absent to exercise a failed lookup.
    balance->levels = {{2, 10, {configs::ItemStack::Cash(5)}}, {3, 25, {}}};
    SampleEnergyType normal;
    normal.maxEnergy = 30;
    balance->energyTypes = {normal};
    balance->cashToMoney = 100;
    return balance;
}

TEST(SampleBalanceTest, AnswersLevelsEnergyAndRatesFromItsTables) {
    const auto balance = MakeBalance();
    LevelData data;
    ASSERT_TRUE(balance->GetLevelData(2, data));
    EXPECT_EQ(data.needExp, 10);
    ASSERT_EQ(data.awards.size(), 1u);
    // The object still holds level 2's 10 experience and one award here, so the next two checks
    // prove that a failed lookup clears it.
    EXPECT_FALSE(balance->GetLevelData(4, data));
    EXPECT_EQ(data.needExp, 0);
    EXPECT_TRUE(data.awards.empty());

    ASSERT_NE(balance->GetEnergyType(configs::EnergyType::Normal), nullptr);
    EXPECT_EQ(balance->GetEnergyType(configs::EnergyType::Normal)->max(), 30);
    EXPECT_EQ(balance->GetEnergyType(configs::EnergyType::Secondary), nullptr);
    EXPECT_EQ(balance->cashToCurrencyConversion(configs::CurrencyType::Cash), 1);
    EXPECT_EQ(balance->cashToCurrencyConversion(configs::CurrencyType::Money), 100);
}

TEST(SampleBalanceTest, InstallsItselfOnInitAndUninstallsWhenDestroyed) {
    auto balance = MakeBalance();
    balance->Init();
    ASSERT_TRUE(IEconomyBalance::Installed());
    EXPECT_EQ(&IEconomyBalance::Current(), balance.get());

    // A replaced balance is left alone by the old one's destruction.
    auto other = MakeBalance();
    other->Init();
    balance.reset();
    EXPECT_EQ(&IEconomyBalance::Current(), other.get());
    // Drops the last owner of the installed balance. The installed pointer doesn't own it, so the
    // destructor runs now and uninstalls it.
    other.reset();
    EXPECT_FALSE(IEconomyBalance::Installed());
}

}  // namespace
}  // namespace tamrows::client
