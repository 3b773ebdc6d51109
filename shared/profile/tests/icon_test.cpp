/*
 * Checks how icons are chosen, combined and loaded, using a fake loader and a fake composer in
 * place of the engine. Icon::Compose builds a ComposedIcon only when both layers refer to an
 * asset; its Load fetches the layers, joins them and keeps the resulting task. The loader and the
 * composer are global hooks, so the fixture installs the loader before each test and removes both
 * afterwards.
 */
#include "shared/profile/icon.h"

#include <map>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "shared/framework/core/system_errors.h"

namespace tamrows {

// The test's stand-in for the engine sprite.
class Sprite {
public:
    explicit Sprite(std::string name) : name(std::move(name)) {}
    std::string name;
};

namespace {

// Pads the number to the 12 digits of the last GUID group, so MakeGuid(2) ends in 000000000002.
korv::Guid MakeGuid(int n) { return korv::Guid::Parse(fmt::format("00000000-0000-0000-0000-{:012}", n)); }

// Serves sprites named after their GUID's last digits, failing for GUIDs it was told to fail.
class IconTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            // Counted before the failure check, so failed loads are included in the totals.
            ++loads;
            if (guid == failing) {
                korv::TaskCompletionSource<std::shared_ptr<void>> source;
                source.SetException(std::make_exception_ptr(std::runtime_error("gone")));
                return source.GetTask();
            }
            return korv::Task<std::shared_ptr<void>>::FromResult(
                std::shared_ptr<void>(std::make_shared<Sprite>(guid.ToString().substr(34))));
        });
    }
    void TearDown() override {
        AssetLoading::SetLoader({});
        ComposedIcon::composer.reset();
    }

    int loads = 0;
    korv::Guid failing;
    std::shared_ptr<Icon> background = std::make_shared<Icon>(MakeGuid(1));
    std::shared_ptr<Icon> foreground = std::make_shared<Icon>(MakeGuid(2));
    std::shared_ptr<Icon> empty = std::make_shared<Icon>();
};

struct JoiningComposer : IIconComposer {
    int calls = 0;
    std::shared_ptr<Sprite> ComposeIcon(std::shared_ptr<Sprite> back, std::shared_ptr<Sprite> front, float scale) override {
        ++calls;
        // to_string gives "0.500000" for 0.5, and the first three characters make "0.5".
        return std::make_shared<Sprite>(back->name + "+" + front->name + "@" + std::to_string(scale).substr(0, 3));
    }
};

TEST_F(IconTest, TruthChoiceAndCompositionOfMissingIcons) {
    EXPECT_TRUE(Icon::References(background));
    EXPECT_FALSE(Icon::References(empty));
    EXPECT_FALSE(Icon::References(nullptr));
    // An icon object without an asset compares equal to null, although the pointer to it is not
    // null.
    EXPECT_TRUE(*empty == nullptr);
    EXPECT_EQ(Icon::Or(empty, foreground), foreground);
    EXPECT_EQ(Icon::Or(background, foreground), background);
    // The second choice is returned unchecked, even when it is empty itself.
    EXPECT_EQ(Icon::Or(nullptr, empty), empty);

    EXPECT_EQ(Icon::Compose(empty, foreground, 0.5f), foreground);
    EXPECT_EQ(Icon::Compose(background, empty, 0.5f), background);
    EXPECT_EQ(Icon::Compose(empty, empty, 0.5f), empty);
    auto composed = std::dynamic_pointer_cast<ComposedIcon>(Icon::Compose(background, foreground, 0.5f));
    ASSERT_TRUE(composed);
    EXPECT_EQ(composed->assetGuid, foreground->assetGuid);
    EXPECT_EQ(composed->background(), background);
    EXPECT_EQ(composed->foregroundScale(), 0.5f);
}

TEST_F(IconTest, WithoutAComposerTheForegroundAloneIsLoaded) {
    auto composed = Icon::Compose(background, foreground, 0.5f);
    auto sprite = composed->Load(true);
    ASSERT_TRUE(sprite.IsCompleted());
    EXPECT_EQ(sprite.GetResult()->name, "02");
    // Only one load is counted, so the background is not even requested when nothing can join the
    // two.
    EXPECT_EQ(loads, 1);
}

TEST_F(IconTest, ComposesOnceAndCachesTheTaskAlsoAfterAFailure) {
    auto composer = std::make_shared<JoiningComposer>();
    ComposedIcon::composer = composer;
    auto composed = Icon::Compose(background, foreground, 0.5f);
    auto first = composed->Load(false);
    auto second = composed->Load(false);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_EQ(first.GetResult()->name, "01+02@0.5");
    EXPECT_EQ(second.GetResult(), first.GetResult());
    EXPECT_EQ(composer->calls, 1);
    // Two calls to Load cost two asset loads, one for each layer, because the second call reuses
    // the first task.
    EXPECT_EQ(loads, 2);

    failing = background->assetGuid;
    auto broken = Icon::Compose(background, foreground, 0.25f);
    EXPECT_TRUE(broken->Load(false).IsFaulted());
    EXPECT_TRUE(broken->Load(false).IsFaulted());
    // Only one load is added to the earlier two: the foreground is not requested once the
    // background has failed, and the second call gets the cached failure. A failed composition is
    // therefore not retried.
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(composer->calls, 1);
}

// Uses no fixture, so no loader is installed here. The reference counts as valid because it has a
// GUID, and the missing loader shows up as a failed task, not as an exception from Load.
TEST(AssetReferenceTest, LoadingWithoutALoaderOrGuidFails) {
    AssetReference<Sprite> reference(MakeGuid(3));
    EXPECT_TRUE(reference.IsValid());
    auto load = reference.Load(true);
    ASSERT_TRUE(load.IsFaulted());
    EXPECT_THROW(load.GetResult(), korv::InvalidOperationException);
    EXPECT_FALSE(AssetReference<>());
}

}  // namespace
}  // namespace tamrows
