/*
 * Tests the shared content of the client: how it is decoded from JSON, which icon, sound, texture
 * or effect it gives for a request, and how the GUI, presentation and world services read it. Many
 * tests go through process-wide state, namely the installed content, the current economy balance
 * and the asset loader. Such a test sets this state first and clears it at its end, since a
 * leftover would reach the next test. The sample files come from the source tree, so changes to
 * the shipped content can make these tests fail.
 */
#include "client/visuals/content/global_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>

#include "client/visuals/content/animation_provider.h"
#include "client/world/content_assets.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/visuals/content/obstacle_effect.h"
#include "client/world/guidance/ghost_path.h"
#include "client/world/tests/support/world.h"
#include "client/world/world_services.h"
#include "client/presentation/item_drop_view.h"
#include "engine/content/content_error.h"
#include "shared/framework/core/guid.h"
#include "engine/core/tests/support/source_tree.h"
#include "engine/math/global_random.h"
#include "shared/configs/live/offers/purchases.h"
#include "shared/economy/economy_balance.h"

namespace tamrows::client {
namespace {

using configs::ItemStack;

// The seed is appended as the last of the GUID's 32 digits, so it must be a single digit. Each
// call makes a new object: two icons of one seed have equal GUIDs but are different pointers.
std::shared_ptr<Icon> IconOf(int seed) {
    return std::make_shared<Icon>(korv::Guid::Parse("00000000-0000-0000-0000-00000000000" + std::to_string(seed)));
}

// A balance whose cash icon is `cash`.
struct CashBalance final : IEconomyBalance {
    std::shared_ptr<Icon> cash;
    bool GetLevelData(std::int32_t, LevelData&) const override { return false; }
    const IEnergyTypeConfig* GetEnergyType(configs::EnergyType) const override { return nullptr; }
    std::int32_t cashToCurrencyConversion(configs::CurrencyType) const override { return 1; }
    std::shared_ptr<Icon> GetCurrencyIcon(configs::CurrencyType) const override { return cash; }
};

TEST(GlobalContentTest, LargeIconsGoToTheFirstListedEntryTheAmountReachesElseTheOrdinaryIcon) {
    auto balance = std::make_shared<CashBalance>();
    balance->cash = IconOf(1);
    IEconomyBalance::SetCurrent(balance);
    GlobalContent content;
    const std::shared_ptr<Icon> a = IconOf(2), b = IconOf(3);
    // The order of this list matters, since the first match wins: with the entry for 10 in front,
    // 250 would get `b`. The money entry must not match cash, even though 5 is above its amount of
    // 1.
    content.largeResourceIcons = {{ItemStack::Cash(100), a}, {ItemStack::Cash(10), b}, {ItemStack::Money(1), IconOf(4)}};
    // 250 and 100 reach the first entry, 50 and 10 miss it but reach the second, and 5 reaches
    // neither and falls back to the balance's icon. The amounts 100 and 10 show that a threshold
    // includes its own value.
    const std::pair<int, std::shared_ptr<Icon>> cases[] = {{250, a}, {100, a}, {50, b}, {10, b}, {5, balance->cash}};
    for (const auto& [amount, expected] : cases) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(content.GetLargeIcon(ItemStack::Cash(amount)), expected);
    }
    // The Try form leaves out the fallback, so a caller can tell that no large icon is listed.
    EXPECT_EQ(content.TryGetLargeIcon(ItemStack::Cash(5)), nullptr);
    IEconomyBalance::SetCurrent(nullptr);
}

TEST(GlobalContentTest, APurchaseShowsItsOwnIconElseTheLargeIconOfItsCashOrFirstReward) {
    auto balance = std::make_shared<CashBalance>();
    balance->cash = IconOf(1);
    IEconomyBalance::SetCurrent(balance);
    auto content = std::make_shared<GlobalContent>();
    content->largeResourceIcons = {{ItemStack::Cash(100), IconOf(2)}};
    // The extension functions take no content argument and read the installed one, so it must be
    // installed before they are called.
    GlobalContent::Install(content);
    // Images are references and the expected values are icons, so the two are compared by GUID.
    auto guidOf = [](const AssetReference<Sprite>& image) { return image.assetGuid; };

    configs::CashPurchaseData cash;
    cash.cashAmount = 120;
    // 120 reaches the entry for 100, which gives icon 2. The purchase's own icon, set next, takes
    // precedence over it.
    EXPECT_EQ(guidOf(GlobalContentExtensions::GetPurchaseImage(&cash)), IconOf(2)->assetGuid);
    cash.purchaseIcon = AssetReference<Sprite>(IconOf(5)->assetGuid);
    EXPECT_EQ(guidOf(GlobalContentExtensions::GetPurchaseImage(&cash)), IconOf(5)->assetGuid);
    configs::OfferPurchaseData offer;
    // An offer without rewards gives an unset image, and so does a null purchase further down.
    EXPECT_FALSE(GlobalContentExtensions::GetPurchaseImage(&offer).IsSet());
    // Only the first reward counts: 20 is below the entry for 100 and gives the ordinary icon 1,
    // although the second reward, 500, would reach icon 2.
    offer.rewards = {ItemStack::Cash(20), ItemStack::Cash(500)};
    EXPECT_EQ(guidOf(GlobalContentExtensions::GetPurchaseImage(&offer)), IconOf(1)->assetGuid);
    EXPECT_FALSE(GlobalContentExtensions::GetPurchaseImage(nullptr).IsSet());
    EXPECT_EQ(GlobalContentExtensions::PriceCents(nullptr), 0);
    EXPECT_EQ(GlobalContentExtensions::PriceCents(&offer), 0);
    GlobalContent::Install(nullptr);
    IEconomyBalance::SetCurrent(nullptr);
}

TEST(GlobalContentTest, APropPlaysItsEffectAtTheOwnersHeadingPushedOffTheAxesToTheDiagonals) {
    // A heading too close to 0 or 180 moves to the diagonal of its own quadrant: 30 to 45, 150 to
    // 135, 200 to 225 and 330 to 315. The last two come back as -135 and -45. Headings nearer to
    // 90 or 270, such as 100, 250 and 300, stay as they are.
    const std::pair<float, float> cases[] = {{100, 100}, {30, 45}, {0, 45}, {150, 135}, {200, -135}, {250, 250},
                                             {330, -45}, {300, 300}};
    for (const auto& [yaw, played] : cases) EXPECT_FLOAT_EQ(CharacterProp::EffectYaw(yaw), played) << yaw;
}

TEST(GameFeelParametersTest, CategoriesFollowTheStackTypeAndAShortListGivesItsFirstEntry) {
    const std::pair<ItemStack, ItemStackCategory> cases[] = {
        {ItemStack::Cash(1), ItemStackCategory::Cash},
        {ItemStack::Money(1), ItemStackCategory::Money},
        {ItemStack::WebTokens(1), ItemStackCategory::Other},
        {ItemStack::Experience(1), ItemStackCategory::Experience},
        {ItemStack::Energy(configs::EnergyType::Normal, 1), ItemStackCategory::Energy},
        {ItemStack(configs::StackType::Item, 1), ItemStackCategory::Item},
        {ItemStack::TamrowerPoints(1), ItemStackCategory::Other},
    };
    for (const auto& [stack, category] : cases) EXPECT_EQ(GameFeelParameters::GetCategoryType(stack), category);

    GameFeelParameters parameters;
    // With no categories listed, the result is the shared Empty object itself, which is why
    // addresses are compared.
    EXPECT_EQ(&parameters.GetCategory(ItemStack::Cash(1)), &ItemCategoryParameters::Empty);
    // Two entries are fewer than there are categories. Item still finds its own entry, with order
    // 8, while the place of Energy lies beyond the end and gives the first entry, with order 7.
    parameters.itemDropCategories.resize(2);
    parameters.itemDropCategories[0].order = 7;
    parameters.itemDropCategories[1].order = 8;
    EXPECT_EQ(parameters.GetCategory(ItemStack::Energy(configs::EnergyType::Normal, 1)).order, 7);
    EXPECT_EQ(parameters.GetCategory(ItemStack(configs::StackType::Item, 1)).order, 8);
    EXPECT_TRUE(parameters.obstacleClearConfig.ShouldPointOnNearbyObstacle(true));
    EXPECT_FALSE(parameters.obstacleClearConfig.ShouldPointOnNearbyObstacle(false));
    // A negative radius switches the pointer off even when the argument is true.
    parameters.obstacleClearConfig.autoShowNearestObstacleRadius = -1;
    EXPECT_FALSE(parameters.obstacleClearConfig.ShouldPointOnNearbyObstacle(true));
}

AnimationData Clip(configs::CharacterAnimationType type, std::string clip) {
    AnimationData data;
    data.type = type;
    data.clip = std::move(clip);
    return data;
}

TEST(AnimationProviderTest, ResolveChoosesAmongMatchesFallsBackAndStopsOnACycle) {
    using Type = configs::CharacterAnimationType;
    auto base = std::make_shared<AnimationProvider>();
    // Two clips share the type Wave, so a request for it has to choose between them.
    base->allAnimations = {Clip(Type::Walk, "walk"), Clip(Type::Wave, "wave a"), Clip(Type::Wave, "wave b")};
    AnimationProvider child;
    child.fallback = base;
    child.allAnimations = {Clip(Type::Chop, "chop")};
    EXPECT_EQ(AnimationProvider::ResolveAnimation(Type::Chop, &child)->clip, "chop");
    EXPECT_EQ(AnimationProvider::ResolveAnimation(Type::Walk, &child)->clip, "walk");
    // No provider in the chain has this type, and the result is null, not some other clip. Callers
    // have to check for it.
    EXPECT_EQ(AnimationProvider::ResolveAnimation(Type::Dance1, base.get()), nullptr);
    // The fixed seed makes the 40 draws the same on each run, so the check that both clips turn up
    // cannot fail by chance.
    engine::math::GlobalRandom::Seed(7);
    std::set<std::string> waves;
    for (int i = 0; i < 40; ++i) waves.insert(AnimationProvider::ResolveAnimation(Type::Wave, &child)->clip);
    EXPECT_EQ(waves, (std::set<std::string>{"wave a", "wave b"}));

    // A chain that comes back to itself ends with none instead of asking forever.
    auto loopA = std::make_shared<AnimationProvider>();
    auto loopB = std::make_shared<AnimationProvider>();
    loopA->fallback = loopB;
    loopB->fallback = loopA;
    EXPECT_EQ(AnimationProvider::ResolveAnimation(Type::Walk, loopA.get()), nullptr);
    // The two providers own each other through shared pointers. Without breaking the ring here,
    // neither would be freed.
    loopB->fallback.reset();
}

// Reads the whole file as text. A file that cannot be opened gives an empty string here, so the
// failure shows up later, in the decoding or in a search of the text.
std::string ReadSample(const std::string& name) {
    std::ifstream in(engine::testing::SourceTree() / "content/bundles/core" / name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GlobalContentTest, TheSampleContentDecodesWithItsMaterialsSpritesAndEffectShaders) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::FromJson(ReadSample("b7c1d2e3f4a5468798a9b0c1d2e3f401.json"));
    ASSERT_NE(content->DefaultSpriteMaterial, nullptr);
    ASSERT_NE(content->outlineMaterial, nullptr);
    ASSERT_NE(content->blob, nullptr);
    ASSERT_NE(content->cloud1, nullptr);
    ASSERT_NE(content->sceneChangeLoadingScreen, nullptr);
    // The extra reward line's side icon, by its sprite's GUID text.
    ASSERT_NE(content->gameEventExtraTokenOfferIcon, nullptr);
    EXPECT_EQ(content->gameEventExtraTokenOfferIcon->assetGuid, korv::Guid::Parse("7e3a91c4d2b54f6a8c0d1e2f3a4b5612"));
    // The blob's mesh is checked after Init, whereas the materials and textures above are already
    // there after decoding.
    content->Init();
    ASSERT_NE(content->blobMesh, nullptr);
    EXPECT_TRUE(content->AcceptsEffects(content->DefaultSpriteMaterial->shader));
    EXPECT_TRUE(content->AcceptsEffects(content->pseudo3d.get()));
    // The effects shader itself does not accept effects, unlike the default sprite shader and the
    // pseudo-3D one.
    EXPECT_FALSE(content->AcceptsEffects(content->spritesEffects.get()));
    ASSERT_NE(content->ghostPath, nullptr);
    const GhostPath& ghost = *content->ghostPath;
    ASSERT_NE(ghost.material, nullptr);
    EXPECT_EQ(ghost.material->name, "Ghost path");
    ASSERT_NE(ghost.intermediatePoint, nullptr);
    ASSERT_NE(ghost.finalPoint, nullptr);
    ASSERT_NE(ghost.shadow, nullptr);
    EXPECT_FLOAT_EQ(ghost.appearTime, 0.4f);
    EXPECT_FLOAT_EQ(ghost.pointY.Evaluate(0.5f), 1);

    const auto feel = GameFeelParameters::FromJson(ReadSample("b7c1d2e3f4a5468798a9b0c1d2e3f402.json"));
    EXPECT_GT(feel->obstacleSelected.outlineThickness, 0);
    EXPECT_GT(feel->blinking.blinkFrequency, 0);
    EXPECT_TRUE(feel->editing.layerAbove);
    // Counts beyond the int32 range are refused, not cast (the fuzzer's find: an order of 1e300).
    for (const char* broken : {R"({"itemDropCategories": [{"order": 1e300}]})",
                               R"({"itemDropCategories": [{"iconAmountByResourceAmount": [-3e9]}]})",
                               R"({"obstacleClearConfig": {"clearModeQueueSize": 1e10}})"}) {
        EXPECT_THROW(GameFeelParameters::FromJson(broken), engine::content::ContentError) << broken;
    }
    EXPECT_THROW(GlobalContent::FromJson(R"({"blob": {"width": 1e12}})"), engine::content::ContentError);

    // Each of these documents has one fault: an unknown shader name, a width of zero, an unknown
    // sound name, and a curve key with one number.
    EXPECT_THROW(GlobalContent::FromJson(R"({"outlineMaterial": {"shader": "Missing"}})"), engine::content::ContentError);
    EXPECT_THROW(GlobalContent::FromJson(R"({"blob": {"width": 0}})"), engine::content::ContentError);
    EXPECT_THROW(GlobalContent::FromJson(R"({"sounds": {"noSuchClip": "x"}})"), engine::content::ContentError);
    EXPECT_THROW(GlobalContent::FromJson(R"({"ghostPath": {"pointY": [[0]]}})"), engine::content::ContentError);
    EXPECT_FLOAT_EQ(GlobalContent::FromJson(R"({"ghostPath": {}})")->ghostPath->duration, 5) << "unset timings keep their defaults";
    EXPECT_EQ(GlobalContent::FromJson(R"({"sounds": {"objectClick": "c1"}})")->sounds.ByName("objectClick"), "c1");

    // Templates are references by GUID: the sample names its world UI template.
    EXPECT_EQ(content->worldUIPrototype.guid(), "b7c1d2e3-f4a5-4687-98a9-b0c1d2e3f403");
    // The shipped content names a flying reward icon, its landing sound and default footsteps, each
    // an asset of the core bundle of the right kind: reward icons fly and steps sound.
    const auto assetOf = [](std::string guid) {
        // The sample files are named by the GUID without dashes, so the dashes are removed before
        // the name is built.
        guid.erase(std::remove(guid.begin(), guid.end(), '-'), guid.end());
        return ReadSample(guid + ".json");
    };
    // This searches the raw text and does not parse it, so it depends on the file having exactly
    // one space after the colon.
    const auto isClip = [&](const std::string& guid) { return assetOf(guid).find(R"("type": "AudioClip")") != std::string::npos; };
    ASSERT_TRUE(content->itemDrop.IsSet());
    EXPECT_NE(assetOf(content->itemDrop.guid()).find(R"("type": "ItemDropView")"), std::string::npos);
    // Without this check an empty list would pass, because the loop after it would have nothing to
    // test. The checks on the footstep lists serve the same end.
    ASSERT_FALSE(content->sounds.itemsDrop.empty());
    for (const std::string& clip : content->sounds.itemsDrop) EXPECT_TRUE(isClip(clip)) << clip;
    ASSERT_NE(content->defaultFootsteps, nullptr);
    ASSERT_FALSE(content->defaultFootsteps->collection.entries.empty());
    for (const auto& entry : content->defaultFootsteps->collection.entries) EXPECT_TRUE(isClip(entry.clip.guid())) << entry.clip.guid();
    for (const auto& variant : content->defaultFootsteps->variants) {
        ASSERT_FALSE(variant.collection.entries.empty()) << variant.materialTag;
        for (const auto& entry : variant.collection.entries) EXPECT_TRUE(isClip(entry.clip.guid())) << entry.clip.guid();
    }
    const auto listed = GlobalContent::FromJson(
        R"({"floatingText": {"guid": "b7c1d2e3f4a5468798a9b0c1d2e3f404"}, "questHighlight": null,)"
        R"( "specialMainScreenIcons": [{"guid": "b7c1d2e3f4a5468798a9b0c1d2e3f405"}]})");
    EXPECT_EQ(listed->floatingText.guid(), "b7c1d2e3-f4a5-4687-98a9-b0c1d2e3f404");
    // An explicit null counts as unset and is not an error.
    EXPECT_FALSE(listed->questHighlight.IsSet());
    ASSERT_EQ(listed->specialMainScreenIcons.size(), 1u);
    // The roulette skins by index: the sample's first one is the roulette screen's scene.
    EXPECT_EQ(content->skins.GetRouletteSkin(0), "c3a9e2d4b5f6470a8b1c2d3e4f5a6b07");
    // An index past the end of the list gives an empty string and does not throw.
    EXPECT_EQ(content->skins.GetRouletteSkin(1), "");
    // The start-up's loading packs and the funnel-milestone asset.
    const auto packed = GlobalContent::FromJson(
        R"({"initialLoadingPack": {"guids": ["b7c1d2e3f4a5468798a9b0c1d2e3f404", "b7c1d2e3f4a5468798a9b0c1d2e3f405"]},)"
        R"( "firstSessionLoadingPack": {"guids": []}, "externalAnalyticsFunnelEvents": {"guid": "b7c1d2e3f4a5468798a9b0c1d2e3f406"}})");
    ASSERT_NE(packed->initialLoadingPack, nullptr);
    // Unlike the single references, the loading packs keep their GUIDs as the JSON writes them,
    // without dashes.
    EXPECT_EQ(packed->initialLoadingPack->guids,
              (std::vector<std::string>{"b7c1d2e3f4a5468798a9b0c1d2e3f404", "b7c1d2e3f4a5468798a9b0c1d2e3f405"}));
    // A pack with an empty list is still a pack, so the pointer is set. A pack that the JSON
    // leaves out is null, as the check on `listed` shows.
    ASSERT_NE(packed->firstSessionLoadingPack, nullptr);
    EXPECT_TRUE(packed->firstSessionLoadingPack->guids.empty());
    EXPECT_EQ(packed->externalAnalyticsFunnelEvents.guid(), "b7c1d2e3-f4a5-4687-98a9-b0c1d2e3f406");
    EXPECT_EQ(listed->initialLoadingPack, nullptr) << "unset: nothing to prefetch";
    // Most of these use the wrong shape, such as a bare string where an object with "guid" is
    // expected. The offer icon is the reverse: it takes a bare GUID string and refuses the object
    // form. The rest have the right shape but text that is no GUID.
    for (const char* broken : {R"({"worldUIPrototype": "b7c1d2e3f4a5468798a9b0c1d2e3f403"})",
                               R"({"initialLoadingPack": ["b7c1d2e3f4a5468798a9b0c1d2e3f404"]})",
                               R"({"firstSessionLoadingPack": {"guids": ["not a guid"]}})",
                               R"({"externalAnalyticsFunnelEvents": "b7c1d2e3f4a5468798a9b0c1d2e3f406"})",
                               R"({"worldUIPrototype": {"guid": "not a guid"}})", R"({"specialMainScreenIcons": {}})",
                               R"({"skins": {"rouletteSkins": "c3a9e2d4b5f6470a8b1c2d3e4f5a6b07"}})",
                               R"({"skins": {"rouletteSkins": ["not a guid"]}})",
                               R"({"gameEventExtraTokenOfferIcon": "not a guid"})",
                               R"({"gameEventExtraTokenOfferIcon": {"guid": "7e3a91c4d2b54f6a8c0d1e2f3a4b5612"}})"}) {
        EXPECT_THROW(GlobalContent::FromJson(broken), engine::content::ContentError) << broken;
    }
}

// The sample's spotlight texture: clear in the middle (where the focus lies), its colour towards
// the edges, clamped so that the layer beyond the texture keeps the colour.
TEST(GlobalContentTest, TheHoleTextureIsClearInTheMiddleAndItsColourAtTheClampedEdges) {
    const std::shared_ptr<GlobalContent> content = GlobalContent::FromJson(ReadSample("b7c1d2e3f4a5468798a9b0c1d2e3f401.json"));
    ASSERT_NE(content->holeTexture, nullptr);
    const engine::render::Texture& hole = *content->holeTexture;
    EXPECT_EQ(hole.wrap, engine::render::TextureWrap::Clamp);
    // The span looks into the texture's own memory, so `content` has to stay alive while `alpha`
    // is used.
    const std::span<const std::uint8_t> texels = hole.DrawingTexels();
    // Texels lie row after row with four bytes each, and alpha is the fourth, hence the + 3. The
    // row is widened to size_t before the multiplication, so the offset is not computed in int.
    const auto alpha = [&](int x, int y) { return texels[(static_cast<std::size_t>(y) * hole.Width() + x) * 4 + 3]; };
    const int w = hole.Width(), h = hole.Height();
    EXPECT_EQ(alpha(w / 2, h / 2), 0);
    // This point lies at 0.3 of the width, just inside the clear part, so it would catch a hole
    // that is too narrow; the centre alone would not.
    EXPECT_EQ(alpha(w * 3 / 10, h / 2), 0) << "the focus spans 0.22 to 0.78";
    EXPECT_GT(alpha(0, 0), 150);
    EXPECT_GT(alpha(w - 1, h / 2), 150);
    EXPECT_THROW(GlobalContent::FromJson(R"({"type": "GlobalContent", "holeTexture": {"width": 8, "height": 8, "hole": [0.5]}})"),
                 engine::content::ContentError);
}

TEST(GlobalContentTest, TheGuiAndPresentationServicesReadTheInstalledContent) {
    GuiServices services;
    // The services are installed while there is no content. The later checks see the content
    // installed after that, so the services look it up on each call and do not keep what they
    // found here.
    InstallGlobalContentServices(services);
    PresentationServices presentation;
    InstallPresentationContentServices(presentation);
    // With nothing installed, the reads give an unset reference and a null texture.
    EXPECT_FALSE(presentation.globalContent().cashPurchase.IsSet());
    EXPECT_EQ(services.globalTexture("hole"), nullptr);
    auto content = std::make_shared<GlobalContent>();
    content->sounds.objectClick = "click";
    content->sounds.cashPurchase = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    content->sounds.buttonClick = "not a guid";
    content->holeTexture = std::make_shared<engine::render::Texture>("hole", 2, 2);
    GlobalContent::Install(content);
    // The GUI gets the sound's text as it stands, even when it is not a GUID, whereas the
    // presentation below needs a GUID.
    EXPECT_EQ(services.globalSound("objectClick"), "click");
    EXPECT_EQ(services.globalTexture("hole"), content->holeTexture.get());
    // The presentation's clips are the GUIDs; a malformed one is none.
    EXPECT_EQ(presentation.globalContent().cashPurchase.guid(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_FALSE(presentation.globalContent().buttonClick.IsSet());
    // Without a singletons catalogue the drop configuration is the defaults.
    EXPECT_FLOAT_EQ(presentation.dropConfig().collectTime, ItemDropViewConfig().collectTime);
    GlobalContent::Install(nullptr);
}

// The content's flying reward icon, the icons' landing sound and the default footsteps reach the
// presentation, and its scene-move picture the world; a content without them leaves them empty.
TEST(GlobalContentTest, ThePresentationTakesTheRewardIconDropSoundAndFootstepsAndTheWorldTheMovePicture) {
    testing::World world;
    engine::core::SceneObject& dropTemplate = world.table().Create("ItemDrop");
    // The template is inactive: it serves as the source for copies and takes no part in the world
    // itself.
    dropTemplate.SetActive(false);
    ItemDropView& drop = dropTemplate.Add<ItemDropView>();
    // Answers every request with the template, whatever the GUID, and with a finished task, so a
    // reference can be resolved without running frames. The shared pointer is made from an empty
    // one and therefore owns nothing; the world keeps the object.
    AssetLoading::SetLoader([&dropTemplate](const korv::Guid&, std::type_index, bool) {
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), &dropTemplate));
    });
    PresentationServices presentation;
    InstallPresentationContentServices(presentation);
    WorldServices worldServices;
    InstallGlobalContentServices(worldServices);
    GuiServices gui;
    InstallGlobalContentServices(gui);
    // Four different GUIDs, one for each place a clip can appear, so a clip that ends up in the
    // wrong list is noticed.
    const char* c1 = "00000000-0000-0000-0000-0000000000c1";
    const char* c2 = "00000000-0000-0000-0000-0000000000c2";
    const char* c3 = "00000000-0000-0000-0000-0000000000c3";
    const char* c4 = "00000000-0000-0000-0000-0000000000c4";
    struct Case {
        const char* what;
        std::string json;
        bool filled;
    };
    // The order matters: the filled content comes first, so the empty one also shows that nothing
    // of it remains in the services after a new install.
    const Case cases[] = {
        {"a content naming them",
         std::string(R"({"itemDrop": {"guid": "b7c1d2e3f4a5468798a9b0c1d2e3f409"}, "sounds": {"itemsDrop": [")") + c1 +
             R"(", ")" + c2 + R"("]}, "defaultFootsteps": {"clips": [")" + c3 +
             R"("], "variants": [{"materialTag": "grass", "footprint": true, "clips": [")" + c4 +
             R"("]}]}, "sceneChangeLoadingScreen": {"width": 4, "height": 2}})",
         true},
        {"a content without them", "{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<GlobalContent> content = GlobalContent::FromJson(c.json);
        GlobalContent::Install(content);
        const PresentationContent& shown = presentation.globalContent();
        if (!c.filled) {
            EXPECT_EQ(shown.itemDrop.Get(), nullptr);
            EXPECT_EQ(shown.itemsDrop, nullptr);
            EXPECT_EQ(shown.defaultFootsteps, nullptr);
            EXPECT_EQ(worldServices.sceneChangeLoadingScreen(), "");
            continue;
        }
        // The loader returns an object, but the reference resolves to the ItemDropView component
        // on it.
        EXPECT_EQ(shown.itemDrop.Get(), &drop) << "the reward icons fly as copies of the template's view";
        ASSERT_NE(shown.itemsDrop, nullptr);
        ASSERT_EQ(shown.itemsDrop->collection.entries.size(), 2u);
        EXPECT_EQ(shown.itemsDrop->collection.entries[1].clip.guid(), c2);
        ASSERT_NE(shown.defaultFootsteps, nullptr);
        // The tag "grass" has a variant of its own with clip c4, while "stone" has none and falls
        // back to the base clips.
        const auto grass = shown.defaultFootsteps->GetVariantFromTag("grass");
        EXPECT_TRUE(grass.footprint);
        ASSERT_NE(grass.collection, nullptr);
        EXPECT_EQ(grass.collection->entries.at(0).clip.guid(), c4);
        const auto other = shown.defaultFootsteps->GetVariantFromTag("stone");
        ASSERT_NE(other.collection, nullptr);
        EXPECT_EQ(other.collection->entries.at(0).clip.guid(), c3) << "another ground plays the base clips";
        const std::string picture = worldServices.sceneChangeLoadingScreen();
        // The world service passes on a name and not a texture. The GUI's texture lookup knows the
        // same name, so the two have to agree on it.
        EXPECT_EQ(picture, "sceneChangeLoadingScreen");
        EXPECT_EQ(gui.globalTexture(picture), content->sceneChangeLoadingScreen.get()) << "the GUI resolves the picture";
    }
    // Each document has a value of the wrong type, down to the last one, where the number 1 is not
    // accepted as a boolean.
    for (const char* broken : {R"({"sounds": {"itemsDrop": "c1"}})", R"({"sounds": {"itemsDrop": [1]}})",
                               R"({"defaultFootsteps": {"variants": [1]}})", R"({"defaultFootsteps": {"clips": {}}})",
                               R"({"defaultFootsteps": {"variants": [{"footprint": 1}]}})"}) {
        EXPECT_THROW(GlobalContent::FromJson(broken), engine::content::ContentError) << broken;
    }
    GlobalContent::Install(nullptr);
    // The loader holds a reference to an object of this test, so it must be removed before the
    // test ends.
    AssetLoading::SetLoader({});
}

// The dynamite effect is a component reference: the object template and the component's type. The
// effect on the template's root is resolved when the content is installed; a template without one
// gives none, and a reference naming another type or no type is refused.
TEST(GlobalContentTest, TheDynamiteEffectResolvesToTheObstacleEffectOnItsTemplatesRoot) {
    testing::World world;
    engine::core::SceneObject& withEffect = world.table().Create("Dynamite effect");
    withEffect.SetActive(false);
    ObstacleEffect& effect = withEffect.Add<ObstacleEffect>();
    engine::core::SceneObject& bare = world.table().Create("No effect");
    // The effect sits on a child, so a lookup that searched below the root would find it and fail
    // the second case.
    world.table().Create("Below", &bare).Add<ObstacleEffect>();
    const char* withGuid = "00000000-0000-0000-0000-0000000000e1";
    // The GUID ending in e1 gives the template with the effect, and every other GUID gives the
    // bare one. As above, the returned pointer owns nothing.
    AssetLoading::SetLoader([&](const korv::Guid& guid, std::type_index, bool) {
        engine::core::SceneObject* object = guid.ToString() == withGuid ? &withEffect : &bare;
        return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>(std::shared_ptr<void>(), object));
    });
    struct Case {
        const char* what;
        std::string json;
        ObstacleEffect* expected;
    };
    const Case cases[] = {
        {"the template's root effect",
         std::string(R"({"dynamiteEffect": {"guid": ")") + withGuid + R"(", "component": "ObstacleEffect"}})", &effect},
        {"a template whose root has none (only a child does)",
         R"({"dynamiteEffect": {"guid": "00000000-0000-0000-0000-0000000000e2", "component": "ObstacleEffect"}})", nullptr},
        {"none named", R"({"dynamiteEffect": null})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::shared_ptr<GlobalContent> content = GlobalContent::FromJson(c.json);
        EXPECT_EQ(content->dynamiteEffect.Get(), nullptr) << "resolved on install, not while decoding";
        // Installing resolves the reference through the loader, which therefore has to be set
        // before this line.
        GlobalContent::Install(content);
        EXPECT_EQ(content->dynamiteEffect.Get(), c.expected);
    }
    // The faults in turn: no component type, a component of another type, text that is no GUID,
    // and a bare string in place of the object.
    for (const char* broken : {R"({"dynamiteEffect": {"guid": "00000000-0000-0000-0000-0000000000e1"}})",
                               R"({"dynamiteEffect": {"guid": "00000000-0000-0000-0000-0000000000e1", "component": "ObstacleBehaviour"}})",
                               R"({"dynamiteEffect": {"guid": "not a guid", "component": "ObstacleEffect"}})",
                               R"({"dynamiteEffect": "00000000-0000-0000-0000-0000000000e1"})"}) {
        EXPECT_THROW(GlobalContent::FromJson(broken), engine::content::ContentError) << broken;
    }
    GlobalContent::Install(nullptr);
    // The loader captures this test's locals by reference and must not outlive them.
    AssetLoading::SetLoader({});
}

}  // namespace
}  // namespace tamrows::client
