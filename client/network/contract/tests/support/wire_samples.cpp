/*
 * Builds the sample records that the contract tests serialize, and compares decoded records with
 * them. The bytes come from a fixed generator, so every run sees the same input. Tests elsewhere
 * repeat some of these values as literals, such as the id "player-42" and the hashes, so a change
 * here has to be carried over there.
 */
#include "client/network/contract/tests/support/wire_samples.h"

#include <gtest/gtest.h>

namespace quarnel::zeph::testing {

std::vector<std::uint8_t> SampleBytes(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps, which makes the sequence the same on every platform. The
        // state advances for text bytes too, so the noise depends only on seed and position.
        state = state * 1103515245u + 12345u;
        // Blocks of 48 bytes alternate as one of noise and two of text: bytes 0 to 47 are noise,
        // 48 to 143 text, 144 noise again. The modulus 14 counts the literal's 13 characters plus
        // its closing zero. Noise takes the top byte because the low bits of such a generator
        // repeat quickly.
        bytes[i] = (i / 48) % 3 != 0 ? static_cast<std::uint8_t>("\x02name\x00\x10level\x00"[i % 14])
                                     : static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

std::shared_ptr<korv::ProfileData> SampleProfile(std::size_t modules, std::size_t moduleSize) {
    auto profile = std::make_shared<korv::ProfileData>();
    profile->Id = "player-42";
    profile->Hash = "3f2a9c";
    profile->Version = korv::StringVersion::FromString("1.4.2-118");
    profile->IsCheater = true;
    for (std::size_t i = 0; i < modules; ++i) {
        // Each module gets its own seed, so mixing up two modules shows in their noise bytes.
        profile->Set("Module" + std::to_string(i), SampleBytes(moduleSize, static_cast<std::uint32_t>(i + 1)));
    }
    // Set on purpose although it is not sent: ExpectSameProfile requires it to be null after
    // decoding.
    profile->AdditionalInfo = std::make_shared<korv::AdditionalInfo>();
    profile->AdditionalInfo->Info = "{\"level\":12}";
    return profile;
}

std::shared_ptr<korv::SharedMessage> FullMessage() {
    auto message = std::make_shared<korv::SharedMessage>();
    message->Id = 17;
    message->Route = std::make_shared<korv::MessageRoute>("1.4.2-118", "Game", "Inventory", "Buy");
    message->Data = SampleBytes(120);
    message->GameSessionTime = 1700000000;
    message->PreHash = "aa11";
    message->PostHash = "bb22";
    message->ProfileData = SampleProfile(2, 64);
    message->Error = std::make_shared<korv::SharedError>();
    message->Error->Type = korv::ErrorType::NotEnoughResources;
    message->Error->Message = "Not enough Cash need 5 amount 3";
    message->Error->StackTrace = "at Inventory.Buy";
    return message;
}

// The argument order matters, since only the decoded side must lack additional info.
void ExpectSameProfile(const korv::ProfileData& expected, const korv::ProfileData& actual) {
    EXPECT_EQ(actual.Id, expected.Id);
    EXPECT_EQ(actual.Hash, expected.Hash);
    EXPECT_EQ(korv::ToText(actual.Version), korv::ToText(expected.Version));
    EXPECT_EQ(actual.IsCheater, expected.IsCheater);
    EXPECT_EQ(actual.Data, expected.Data);
    EXPECT_EQ(actual.AdditionalInfo, nullptr);
}

void ExpectSameMessage(const korv::SharedMessage& expected, const korv::SharedMessage& actual) {
    EXPECT_EQ(actual.Id, expected.Id);
    // Both sides must agree on presence before either is dereferenced. A failed ASSERT leaves this
    // helper only, and the calling test goes on.
    ASSERT_EQ(actual.Route == nullptr, expected.Route == nullptr);
    if (expected.Route) {
        EXPECT_EQ(actual.Route->VersionId, expected.Route->VersionId);
        EXPECT_EQ(actual.Route->Service, expected.Route->Service);
        EXPECT_EQ(actual.Route->Module, expected.Route->Module);
        EXPECT_EQ(actual.Route->Method, expected.Route->Method);
    }
    EXPECT_EQ(actual.Data, expected.Data);
    EXPECT_EQ(actual.GameSessionTime, expected.GameSessionTime);
    EXPECT_EQ(actual.PreHash, expected.PreHash);
    EXPECT_EQ(actual.PostHash, expected.PostHash);
    ASSERT_EQ(actual.ProfileData == nullptr, expected.ProfileData == nullptr);
    if (expected.ProfileData) {
        ExpectSameProfile(*expected.ProfileData, *actual.ProfileData);
    }
    ASSERT_EQ(actual.Error == nullptr, expected.Error == nullptr);
    if (expected.Error) {
        EXPECT_EQ(actual.Error->Type, expected.Error->Type);
        EXPECT_EQ(actual.Error->Message, expected.Error->Message);
        EXPECT_EQ(actual.Error->StackTrace, expected.Error->StackTrace);
        // Must be null even when the expected error carries an exception.
        EXPECT_EQ(actual.Error->Exception, nullptr);
    }
}

}  // namespace quarnel::zeph::testing
