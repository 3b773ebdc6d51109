/*
 * Builds small WAV files in memory and checks what Clip makes of them. One test compares decoded
 * samples and lengths, one goes through the registered asset kind with an additional chunk in the
 * file, and one expects refusals that name the asset and the reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_assets.h"
#include "engine/audio/clip.h"
#include "engine/audio/tests/support/audio_fixture.h"

namespace engine::audio {
namespace {

using testing::U16;
using testing::U32;
using testing::Wav;

TEST(ClipTest, DecodesEachSampleShapeWithItsLength) {
    struct Case {
        int bits, channels, rate;
        std::vector<int> samples;
        // Expected floats: 8-bit samples are unsigned around 128, so 64 gives (64 - 128) / 128 =
        // -0.5; 16-bit ones are signed and divided by 32768.
        std::vector<float> decoded;
    };
    const Case cases[] = {
        {8, 1, 22050, {0, 128, 255, 64}, {-1.0f, 0.0f, 127.0f / 128, -0.5f}},
        {8, 2, 48000, {128, 0, 192, 255}, {0.0f, -1.0f, 0.5f, 127.0f / 128}},
        {16, 1, 48000, {-32768, 0, 32767}, {-1.0f, 0.0f, 32767.0f / 32768}},
        {16, 2, 22050, {16384, -16384, 1, -1}, {0.5f, -0.5f, 1.0f / 32768, -1.0f / 32768}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.channels) + " channels, " + std::to_string(c.rate));
        const auto clip = Clip::FromWav(Wav(c.bits, c.channels, c.rate, c.samples), "tone");
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->rate(), c.rate);
        // `samples` counts across channels, so four stereo samples are two frames.
        EXPECT_EQ(clip->frames(), static_cast<std::int64_t>(c.samples.size()) / c.channels);
        EXPECT_DOUBLE_EQ(clip->length(), static_cast<double>(clip->frames()) / c.rate);
        // Exact comparison works because dividing these integers by a power of two leaves no
        // rounding in a float.
        EXPECT_EQ(clip->Samples(), c.decoded);
    }
}

TEST(ClipTest, SkipsOtherChunksAndReadsThroughTheAssetKind) {
    // A reader that went by the size 3 alone would look for the next chunk one byte early, on the
    // padding.
    const std::string extra = "LIST" + U32(3) + "abc" + std::string(1, '\0');  // odd size, padded
    content::ContentTypes types;
    // The kind has to be registered before DecodeAsset can find it by name.
    RegisterAssetKinds(types);
    const auto clip = types.DecodeAsset<std::shared_ptr<Clip>>("audio.clip", Wav(16, 1, 8000, {100, 200}, extra));
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_FLOAT_EQ(clip->Samples()[1], 200.0f / 32768);
}

TEST(ClipTest, RefusesFilesItCannotPlayNamingTheAsset) {
    const std::string good = Wav(16, 1, 8000, {1, 2, 3, 4});
    std::string pastEnd = good;
    pastEnd.resize(pastEnd.size() - 2);  // the data chunk claims two bytes more than there are
    std::string noRiff = good;
    noRiff[0] = 'X';
    // At one byte per sample this is 67,108,866 bytes, two over 64 MiB; the even count needs no
    // padding byte.
    const std::string huge = Wav(8, 1, 8000, std::vector<int>((64 << 20) + 2, 128));
    struct Case {
        const char* what;
        std::string bytes;
        // A fragment of the expected message, so each case must fail for its own reason and not
        // merely fail.
        const char* says;
    };
    // The rates sit 1 Hz outside the limits. The last case keeps just the 24 bytes after the
    // 12-byte RIFF header, and its size field counts those plus the 4 of "WAVE".
    const Case cases[] = {
        {"a bad header", noRiff, "not a RIFF WAVE"},
        {"a short file", "RIFF", "not a RIFF WAVE"},
        {"a compressed format", Wav(16, 1, 8000, {1, 2}, {}, 2), "only PCM"},
        {"float samples", Wav(16, 1, 8000, {1, 2}, {}, 3), "only PCM"},
        {"three channels", Wav(16, 3, 8000, {1, 2, 3}), "3 channels"},
        {"24-bit samples", Wav(24, 1, 8000, {}), "24-bit"},
        {"a rate below 8 kHz", Wav(16, 1, 7999, {1}), "7999 Hz"},
        {"a rate above 96 kHz", Wav(16, 1, 96001, {1}), "96001 Hz"},
        {"over 64 MiB of samples", huge, "64 MiB"},
        {"a chunk past the end", pastEnd, "past the end"},
        {"no data chunk", "RIFF" + U32(4 + 24) + "WAVE" + good.substr(12, 24), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::ExpectRefused([&] { Clip::FromWav(c.bytes, "bells.wav"); }, "bells.wav", c.says);
    }
}

}  // namespace
}  // namespace engine::audio
