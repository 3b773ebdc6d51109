/*
 * Exercises the clearing game at two depths. The field tests stamp a bare field built by MakeField
 * and check its mask, its count of cleared pixels and its completion flag. The screen tests build
 * a ClearWorld, open the game by tapping it, and watch the hint, the scene preset and the
 * completion requests. Both depend on order: textures and references are wired before a field
 * becomes active or its template is copied, and frames must run before results that take engine
 * time are checked.
 */
#include "client/features/expeditions/minigames/clear_minigame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/minigames/tests/support/screen_minigame_world.h"
#include "client/gui/core/screen_controller.h"
#include "client/world/scenery/scene_preset_manager.h"
#include "engine/content/tree_reader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {
namespace {

using engine::math::Color32;
using engine::math::Vector2;
using engine::render::Texture;

// The mini-game's content reference and the template registration both parse this id; they have to
// agree for the screen to find its content.
constexpr const char* kContent = "c1ea0f1e1d2c4b3a9f8e7d6c5b4a3901";

// A texture of `width` × `height` texels of one colour, readable unless `seal`.
std::unique_ptr<Texture> Solid(const char* name, int width, int height, Color32 colour, bool seal = false) {
    auto texture = std::make_unique<Texture>(name, width, height);
    texture->SetColors(std::vector<Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour));
    texture->Apply(false, seal);
    return texture;
}

// The sprite keeps a plain pointer to the texture, so the caller has to keep the texture alive for
// as long as the sprite is drawn or read.
std::shared_ptr<const engine::render::Sprite> SpriteOver(const Texture& texture) {
    auto sprite = std::make_shared<engine::render::Sprite>();
    sprite->texture = &texture;
    sprite->texelRect = {0, 0, static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    return sprite;
}

// A field object: an image of the top texture at the world origin (its centre), with the
// field's textures; the field is reset when the object is first active.
struct FieldParts {
    // These own the textures that the field's sprites point at. Moving the parts moves only the
    // owning pointers, so the sprites stay valid, but dropping the parts while the field is in use
    // would leave them dangling.
    std::unique_ptr<Texture> top, brush;
    engine::core::SceneObject* object = nullptr;
    ClearField* field = nullptr;
    engine::ui::TextureImage* image = nullptr;
};

FieldParts MakeField(engine::core::ObjectTable& table, std::unique_ptr<Texture> top, std::unique_ptr<Texture> brush,
                     engine::core::SceneObject* parent = nullptr, bool active = true) {
    FieldParts parts;
    parts.top = std::move(top);
    parts.brush = std::move(brush);
    parts.object = &table.Create("Field", parent);
    // Inactive while it is put together: the first activation resets the field from its image, top
    // texture and brush, so all three have to be set before SetActive at the end.
    parts.object->SetActive(false);
    parts.object->Add<engine::ui::UiRect>();
    parts.image = &parts.object->Add<engine::ui::TextureImage>();
    parts.field = &parts.object->Add<ClearField>();
    parts.field->mainImage = parts.image;
    parts.field->topTexture.sprite = SpriteOver(*parts.top);
    parts.field->brush.sprite = SpriteOver(*parts.brush);
    parts.object->SetActive(active);
    return parts;
}

// A pointer at a screen point (no camera: screen and world points coincide).
engine::ui::PointerData At(Vector2 position) {
    engine::ui::PointerData pointer;
    pointer.position = position;
    return pointer;
}

// The pixels of the field whose mask left 0.
int Cleared(const ClearField& field) {
    // Counts from the mask itself rather than from _clearedCount, so a test can hold the two
    // against each other.
    int count = 0;
    for (int y = 0; y < field._fieldSize.y; ++y) {
        for (int x = 0; x < field._fieldSize.x; ++x) count += field.MaskAlpha(x, y) > 0 ? 1 : 0;
    }
    return count;
}

// A headless world for the field alone.
struct FieldWorld {
    World world;
    FieldParts Make(int width, int height, Color32 topColour = {200, 100, 50, 255}, int brushSide = 1,
                    Color32 brushColour = {0, 0, 0, 255}) {
        // The brush is sealed while the cover stays readable, so tests that stamp with this brush
        // also cover one whose texels can no longer be read from the texture.
        FieldParts parts = MakeField(world.table(), Solid("top", width, height, topColour),
                                     Solid("brush", brushSide, brushSide, brushColour, true));
        world.Frames(1);
        return parts;
    }
};

// The local point of pixel (x, y) of a field of `width` × `height` (the centre at the origin).
Vector2 Pixel(int x, int y, int width, int height) {
    // In a field 10 wide, x = 0 gives 0 - 5 + 0.5 = -4.5 and x = 9 gives 4.5. The half aims at the
    // middle of the pixel, away from the borders where rounding could pick a neighbour.
    return {static_cast<float>(x - width / 2) + 0.5f, static_cast<float>(y - height / 2) + 0.5f};
}

TEST(ClearField, ResetBindsTheThreeTexturesAndAClearSingleChannelMask) {
    FieldWorld w;
    FieldParts parts = w.Make(16, 8);
    ClearField& field = *parts.field;
    const engine::render::Material* material = field.material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(parts.image->material, material) << "the image draws with the field's own material";
    EXPECT_EQ(material->GetTexture("_MainTex"), parts.top.get());
    // MakeField sets no bottom texture, so this is one the field supplies itself: fully
    // transparent, which lets whatever lies behind the image show through the cleared parts.
    const Texture* bottom = material->GetTexture("_UnderTex");
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->name, "clear field bottom texture");
    EXPECT_EQ(bottom->Width(), 4);
    EXPECT_EQ(bottom->Height(), 4);
    for (const Color32 c : bottom->Colors()) EXPECT_EQ(c.a, 0);
    const Texture* mask = material->GetTexture("_MaskTex");
    ASSERT_EQ(mask, field._maskTexture.get());
    EXPECT_EQ(mask->name, "clear field mask texture");
    EXPECT_EQ(mask->Format(), engine::render::TextureFormat::Alpha8);
    EXPECT_FALSE(mask->HasMipmaps());
    EXPECT_EQ(mask->Width(), 16);
    EXPECT_EQ(mask->Height(), 8);
    // 0 means still covered; a stroke raises the value towards 255.
    for (const std::uint8_t b : mask->RawData()) EXPECT_EQ(b, 0);
    EXPECT_EQ(field._area, 128);
    EXPECT_EQ(field._brushSize.x, 1);
    EXPECT_TRUE(field._top.has_value()) << "a readable top is kept";
    EXPECT_FALSE(field.IsCompleted);
    EXPECT_EQ(parts.image->Owner().Get<engine::ui::UiRect>()->rect().width, 16) << "native size";
}

TEST(ClearField, CompletesOnTheStrokeThatClearsTheThresholdPixelAndRevealsTheRestAtOnce) {
    FieldWorld w;
    FieldParts parts = w.Make(10, 10);
    ClearField& field = *parts.field;
    int completions = 0;
    const engine::core::Subscription counted = field.clearComplete.AddListener([&] { ++completions; });
    // 89 pixels, each twice: the repeats count nothing.
    for (int pass = 0; pass < 2; ++pass) {
        // i runs along the rows: 0 to 88 fills rows 0 to 7 and the first nine pixels of row 8,
        // leaving (9, 8) as the next one.
        for (int i = 0; i < 89; ++i) field.StampAt(Pixel(i % 10, i / 10, 10, 10));
    }
    EXPECT_EQ(field._clearedCount, 89);
    EXPECT_FALSE(field.IsCompleted);
    EXPECT_EQ(completions, 0);
    // Byte 88 is row 8, column 8 (8 * 10 + 8), the last pixel stamped so far. It is read from the
    // texture, not from the field's own mask, so it shows that the strokes reached the texture
    // before completion.
    EXPECT_EQ(field._maskTexture->RawData()[88], 255) << "the mask was uploaded";
    field.StampAt(Pixel(9, 8, 10, 10));
    EXPECT_TRUE(field.IsCompleted) << "the 90th pixel of 100 completes at 0.9";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Cleared(field), 100) << "the rest is revealed at once";
    for (const std::uint8_t b : field._maskTexture->RawData()) EXPECT_EQ(b, 255);
    field.StampAt(Pixel(0, 0, 10, 10));
    // Both ways in are tried, the direct stamp and the pointer path, because either could raise
    // the event a second time.
    field.OnBrushMoved(At({0, 0}));
    EXPECT_EQ(completions, 1) << "a completed field ignores the brush";
}

TEST(ClearField, ABrushClearsOnlyItsOpaquePixelsAndStrengthAddsUpToFull) {
    FieldWorld w;
    // A 3 × 3 brush whose corners are transparent and the rest at strength 100.
    FieldParts parts = w.Make(9, 9);
    ClearField& field = *parts.field;
    // Size and colours are replaced together after the reset: 3 × 3 needs exactly nine entries,
    // and the 1 × 1 brush read at the reset would no longer match.
    std::vector<Color32> stamp(9, Color32{10, 20, 30, 100});
    for (const int corner : {0, 2, 6, 8}) stamp[static_cast<std::size_t>(corner)].a = 0;
    field._brushSize = {3, 3};
    field._brushColors = stamp;
    field.StampAt({0, 0});
    // Nine brush pixels less four transparent corners leave five. The stamp at the origin is
    // centred on pixel (4, 4) of the 9 × 9 field and so spans 3 to 5 both ways, with (3, 3) under
    // a corner.
    EXPECT_EQ(field._clearedCount, 5);
    EXPECT_EQ(field.MaskAlpha(4, 4), 100);
    EXPECT_EQ(field.MaskAlpha(3, 3), 0) << "a transparent brush pixel clears nothing";
    field.StampAt({0, 0});
    field.StampAt({0, 0});
    EXPECT_EQ(field._clearedCount, 5) << "repeated strokes over the same pixels do not count twice";
    // Three strokes of 100 make 300, which is held at 255; a plain byte sum would wrap round to 44
    // and cover the pixel again. Only the stroke that lifts a pixel from 0 adds to the count.
    EXPECT_EQ(field.MaskAlpha(4, 4), 255) << "the strength adds up, capped";
    EXPECT_EQ(field._mask[4 * 9 + 4].r, 10) << "the mask takes the brush's colour";
}

TEST(ClearField, AStampAtAnEdgeClearsOnlyInsideTheField) {
    struct Case {
        const char* name;
        Vector2 local;  // the stamp's centre
        int cleared;
        // Pixels a missing bounds check would hit. The mask is stored row by row, so column 8 of
        // row 2 has the same index as column 0 of row 3, and column -1 of row 2 the same as column
        // 7 of row 1.
        std::vector<std::pair<int, int>> untouched;
    };
    // An 8 × 8 field and a 4 × 4 brush: a stamp covers columns bx-2 .. bx+1.
    const std::vector<Case> cases = {
        {"right edge: the next row's first column stays", {3.5f, 0.5f}, 3 * 4, {{0, 3}, {0, 4}, {0, 5}, {0, 6}}},
        {"left edge: the row below keeps its last columns", {-3.5f, 0.5f}, 2 * 4, {{7, 1}, {6, 1}, {7, 2}, {6, 4}}},
        {"top edge: nothing past the last row", {0.5f, 3.5f}, 4 * 3, {{2, 0}, {3, 0}}},
        {"bottom edge", {0.5f, -3.5f}, 4 * 2, {{3, 7}, {4, 7}, {2, 2}}},
        {"top right corner", {3.9f, 3.9f}, 3 * 3, {{0, 0}, {0, 6}, {7, 0}}},
    };
    // For the right edge, 3.5 + 4 = 7.5 falls in column 7, so the brush covers columns 5 to 8 and
    // loses the last, while rows 2 to 5 all fit: 3 * 4 = 12. On the left, -3.5 falls in column 0,
    // the brush covers -2 to 1, and two columns remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldWorld w;
        FieldParts parts = w.Make(8, 8, {200, 100, 50, 255}, 4);
        ClearField& field = *parts.field;
        field.StampAt(c.local);
        EXPECT_EQ(Cleared(field), c.cleared);
        // The mask count and the field's counter are checked separately: a pixel outside the field
        // could be counted without showing in the mask, and would bring completion too early.
        EXPECT_EQ(field._clearedCount, c.cleared);
        for (const auto& [x, y] : c.untouched) EXPECT_EQ(field.MaskAlpha(x, y), 0) << x << ", " << y;
    }
}

TEST(ClearField, AReadableCoverCountsItsClearablePixelsOnlyAnUnreadableOneEveryPixel) {
    struct Case {
        const char* name;
        bool readable;
        int clearable;
        // Pixels stamped along the first rows (left half transparent on the readable cover).
        int stamped;
        int cleared;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"readable: 45 of the 50 clearable pixels win at 0.9", true, 50, 100, 45, true},
        {"readable: transparent pixels neither clear nor count", true, 50, 40, 20, false},
        {"unreadable: every pixel counts", false, 100, 89, 89, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        auto top = std::make_unique<Texture>("top", 10, 10);
        std::vector<Color32> colours(100, Color32{200, 100, 50, 255});
        for (int i = 0; i < 100; ++i) {
            // The left half gets alpha 10 rather than 0, so the cover's cut-off is tested with a
            // faint pixel that still has to pass as transparent. Five columns of ten rows leave 50
            // clearable pixels.
            if (i % 10 < 5) colours[static_cast<std::size_t>(i)].a = 10;
        }
        top->SetColors(colours);
        // Sealing comes after the colours are set. The unreadable cover has the same faint half,
        // but the field cannot read it and falls back to counting all 100 pixels.
        top->Apply(false, !c.readable);
        FieldParts parts = MakeField(world.table(), std::move(top), Solid("brush", 1, 1, {0, 0, 0, 255}));
        world.Frames(1);
        ClearField& field = *parts.field;
        EXPECT_EQ(field.clearableCount(), c.clearable);
        // Every ten stamps clear five pixels on the readable cover, so 45 is reached at the
        // ninetieth stamp, 45 / 50 = 0.9, and the loop stops there. The 40 stamps of the second
        // case give 20, and 89 of 100 stays just short.
        for (int i = 0; i < c.stamped && !field.IsCompleted; ++i) field.StampAt(Pixel(i % 10, i / 10, 10, 10));
        EXPECT_EQ(field._clearedCount, c.cleared);
        EXPECT_EQ(field.IsCompleted, c.completed);
        // Left out after a win, when the whole mask is revealed at once and no longer tells which
        // pixels the stamps skipped.
        if (c.readable && !c.completed) {
            EXPECT_EQ(field.MaskAlpha(0, 0), 0) << "a transparent cover pixel stays";
        }
    }
}

TEST(ClearField, OnlyAFieldWithoutBrushTakesTheFingerAndOnlyInsideItsImage) {
    struct Case {
        const char* name;
        bool brushRequired;
        Vector2 at;
        int cleared;
    };
    const std::vector<Case> cases = {
        {"brush required: the finger clears nothing", true, {0.5f, 0.5f}, 0},
        {"no brush: the finger clears", false, {0.5f, 0.5f}, 1},
        {"no brush: outside the image nothing", false, {40, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldWorld w;
        FieldParts parts = w.Make(10, 10);
        parts.field->brushRequired = c.brushRequired;
        engine::ui::PointerData pointer = At(c.at);
        // Press and drag hit the same point, so a field that takes the finger still counts one
        // pixel, not two.
        parts.field->OnPointerDown(pointer);
        parts.field->OnDrag(pointer);
        EXPECT_EQ(parts.field->_clearedCount, c.cleared);
    }
    // The brush's own path clears at the pointer plus the offset.
    FieldWorld w;
    FieldParts parts = w.Make(10, 10);
    // The pointer alone lies outside the image, whose half width is 5. With the offset it is at
    // -20 + 20.5 = 0.5, which is pixel (5, 5), so the hit shows that the offset is added before
    // the point is tested.
    parts.field->OnBrushMoved(At({-20, 0}), {20.5f, 0.5f});
    EXPECT_EQ(parts.field->MaskAlpha(5, 5), 255);
}

// ---- The screen ----

// The screen mini-game world over a clearing game whose node was started, with its screen loaded
// bare (an overlay canvas, a container and a hidden hint), a scene preset manager, and the
// content template (a field of 10 × 10 with a 1 × 1 brush unless `withField` is false).
struct ClearWorld : ScreenMinigameWorld<ClearMinigame> {
    explicit ClearWorld(bool withField = true)
        : ScreenMinigameWorld("Clear", [](ClearMinigame& game) {
              game.minigameContent = ObjectTemplateReference(korv::Guid::Parse(kContent));
          }) {
        ClearMinigameScreen& screen = w.LoadScreen<ClearMinigameScreen>("ClearMinigameScreen");
        engine::core::ObjectTable& table = w.entities.world.table();
        // An overlay canvas: its screen points are its world x and y.
        screen.Owner().Add<engine::ui::Canvas>();
        screen.container = &table.Create("Container", &screen.Owner());
        screen.hint = &table.Create("Hint", &screen.Owner());
        screen.hint->SetActive(false);
        presets = &table.Create("Presets").Add<ScenePresetManager>();
        // The template is read as a scene file gives it, so its copies point at their own parts.
        engine::content::ContentTypes& types = w.entities.world.host().Types();
        // The component types have to be known before ReadTree meets their names in the text
        // below.
        RegisterClearMinigameTypes(types);
        // The root is inactive although this child is marked active, so the template's own field
        // does not start and its textures can still be assigned after reading.
        const std::string field = withField ? R"(, "children": [{"id": 3, "name": "Field", "active": true, "components": [
            {"type": "UiRect", "id": 4}, {"type": "TextureImage", "id": 5},
            {"type": "ClearField", "id": 6, "fields": {"mainImage": {"ref": 5}, "clearPercentage": 0.9}}]}])"
                                            : "";
        const auto read = engine::content::ReadTree(
            types, R"({"objects": [{"id": 1, "name": "Clear content", "active": false, "components": [{"type": "UiRect", "id": 2}])" +
                       field + "}]}",
            "clear_content.scene", table);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(read.warnings.empty()) << read.warnings.front();
        templ = read.roots.at(0);
        // The search includes inactive objects because the template's root is inactive. Textures
        // are set here, before the template is registered, so that the copies made later carry
        // them.
        if (ClearField* authored = templ->FindInChildren<ClearField>(true)) {
            top = Solid("top", 10, 10, {200, 100, 50, 255});
            brush = Solid("brush", 1, 1, {0, 0, 0, 255});
            authored->topTexture.sprite = SpriteOver(*top);
            authored->brush.sprite = SpriteOver(*brush);
        }
        w.AddTemplate(korv::Guid::Parse(kContent), *templ);
        w.Record(*node);
    }
    ClearMinigameScreen* Open() {
        minigame->Tap(nullptr);
        w.Frames(3);
        // Null when the clearing screen is not on top after these frames, so callers assert on the
        // result before using it.
        return Screen();
    }
    ClearMinigameScreen* Screen() const { return w.entities.screens->GetTopScreen<ClearMinigameScreen>(); }
    ClearField* Field() const {
        // Looks in the screen's content, not in the template, so tests act on the copy being
        // played. Null when the screen, its content or a field in it is absent.
        ClearMinigameScreen* screen = Screen();
        engine::core::SceneObject* content = screen != nullptr ? screen->minigameContent.Get() : nullptr;
        return content != nullptr ? content->FindInChildren<ClearField>(true) : nullptr;
    }
    bool HintShown() const {
        ClearMinigameScreen* screen = Screen();
        // Also false when the screen is gone, so a check that the hint is hidden means something
        // only while the screen is known to be open.
        return screen != nullptr && screen->hint.Get() != nullptr && screen->hint->ActiveSelf();
    }
    // Runs `seconds` of engine time in frames of a tenth of a second.
    void Seconds(float seconds) { w.entities.world.Frames(static_cast<int>(seconds * 10 + 0.5f), 0.1f); }

    ScenePresetManager* presets = nullptr;
    engine::core::SceneObject* templ = nullptr;
    std::unique_ptr<Texture> top, brush;
};

TEST(ClearMinigameScreen, TheContentLoadsIntoTheContainerAndItsFieldsWinEndsTheGame) {
    ClearWorld c;
    ClearMinigameScreen* screen = c.Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->IsStarted()) << "a started node opens straight into the game";
    ASSERT_NE(screen->minigameContent.Get(), nullptr);
    EXPECT_EQ(screen->minigameContent->Parent(), screen->container.Get());
    EXPECT_NE(screen->minigameContent.Get(), c.templ) << "a copy of the template";
    EXPECT_FALSE(c.w.entities.screens->locked()) << "the lock is let go once the content is in place";
    ClearField* field = c.Field();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->_area, 100) << "the copy was reset when created";
    EXPECT_TRUE(c.HintShown()) << "the hint shows at the start";

    // Completes the field directly, without strokes, since only the screen's answer to the win
    // matters here.
    field->Complete();
    c.w.Frames(2);
    EXPECT_EQ(c.w.CompleteRequests(), 0u) << "the win sends nothing until the screen closes";
    screen->OutsideClick();
    c.w.Frames(3);
    EXPECT_EQ(c.Screen(), nullptr) << "an outside tap closes the won game";
    EXPECT_EQ(c.w.CompleteRequests(), 1u);
}

TEST(ClearMinigameScreen, ContentWithoutAFieldShowsAndNeverCompletes) {
    ClearWorld c(false);
    ClearMinigameScreen* screen = c.Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->minigameContent.Get(), nullptr) << "the content shows";
    // The hint is taken down first; it shows from the start, and would otherwise hide whether the
    // outside tap brought it up.
    screen->HideHint();
    screen->OutsideClick();
    c.w.Frames(3);
    ASSERT_EQ(c.Screen(), screen) << "an unfinished game stays";
    EXPECT_TRUE(c.HintShown()) << "an outside tap shows the hint instead";
    // Closing is possible without a win, but the request depends on the win and not on the
    // closing.
    screen->Close();
    c.w.Frames(3);
    EXPECT_EQ(c.Screen(), nullptr);
    EXPECT_EQ(c.w.CompleteRequests(), 0u);
}

TEST(ClearMinigameScreen, TheHintReturnsTenSecondsAfterAReleaseUnlessADragStarts) {
    ClearWorld c;
    ClearMinigameScreen* screen = c.Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(c.HintShown());
    screen->OnMoveStart();
    EXPECT_FALSE(c.HintShown()) << "hidden while the brush is dragged";
    screen->OnMoveFinished();
    // 9.5 seconds and then 0.6 bracket the 10 second delay: 95 frames stay below it and six more
    // pass it at 10.1, leaving room for rounding in the summed frame times.
    c.Seconds(9.5f);
    EXPECT_FALSE(c.HintShown());
    c.Seconds(0.6f);
    EXPECT_TRUE(c.HintShown()) << "back 10 seconds after the release";

    screen->OnMoveStart();
    screen->OnMoveFinished();
    c.Seconds(6);
    screen->OnMoveStart();
    // 12 seconds have now passed since the release, so the first timer would have shown the hint
    // by this point if the new drag had not stopped it.
    c.Seconds(6);
    EXPECT_FALSE(c.HintShown()) << "a new drag stops the pending timer";
    EXPECT_FALSE(screen->hintPending());
    screen->OnMoveFinished();
    c.Seconds(10.1f);
    EXPECT_TRUE(c.HintShown());
    screen->Close();
    c.w.Frames(3);
}

TEST(ClearMinigameScreen, ThePresetHoldsWhileOpenAndClosingClearsItEvenWhenNoneWasApplied) {
    for (const bool withPreset : {true, false}) {
        SCOPED_TRACE(withPreset ? "with a preset" : "without one");
        ClearWorld c;
        const auto other = std::make_shared<configs::ScenePreset>();
        // The slot is filled beforehand in both runs. Without a preset of its own the game leaves
        // this one in place while open, yet closing empties the slot; the earlier preset is not
        // put back.
        c.presets->SetCutScenePreset(other);
        const auto preset = std::make_shared<configs::ScenePreset>();
        if (withPreset) c.minigame->preset = preset;
        ClearMinigameScreen* screen = c.Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(c.presets->slot(Locality::CutScene).get(), withPreset ? preset.get() : other.get());
        screen->Close();
        c.w.Frames(3);
        EXPECT_EQ(c.presets->slot(Locality::CutScene), nullptr);
        EXPECT_EQ(c.w.CompleteRequests(), 0u) << "leaving early sends nothing";
    }
}

TEST(ClearMinigameScreen, TheBrushClearsUnderItsTipAndJumpsBackWhenReleased) {
    ClearWorld c;
    ClearMinigameScreen* screen = c.Open();
    ASSERT_NE(screen, nullptr);
    ClearField* field = c.Field();
    ASSERT_NE(field, nullptr);
    engine::core::ObjectTable& table = c.w.entities.world.table();
    // The brush rests 30 units right of the field's centre; its tip sits 2 units left of the
    // brush's centre. The overlay canvas's world is the screen's pixels.
    const engine::math::Vector3 o = field->Owner().Position();
    engine::core::SceneObject& brushObject = table.Create("Brush", screen->minigameContent.Get());
    brushObject.Add<engine::ui::UiRect>().anchoredPosition = {30, 0};
    engine::core::SceneObject& tip = table.Create("Tip", &brushObject);
    tip.Add<engine::ui::UiRect>().anchoredPosition = {-2, 0};
    ClearBrush& brush = brushObject.Add<ClearBrush>();
    brush.clearField = field;
    brush.clearPoint = tip.Get<engine::ui::UiRect>();
    c.w.Frames(1);
    EXPECT_TRUE(brush._pauseDraging) << "the drag sound counts as paused from the first frame";

    // The finger lands 1 right of and 1 above the brush's centre. That offset is kept, so a
    // pointer at (3, 1) later puts the brush at (2, 0) and its tip, 2 further left, at (0, 0).
    engine::ui::PointerData pointer = At({o.x + 31, o.y + 1});
    brush.OnPointerDown(pointer);
    brush.OnBeginDrag(pointer);
    EXPECT_FALSE(c.HintShown()) << "a drag hides the hint";
    pointer.position = {o.x + 3, o.y + 1};
    brush.OnDrag(pointer);
    EXPECT_NEAR(brushObject.Position().x, o.x + 2, 1e-3) << "the brush keeps its offset from the finger";
    EXPECT_NEAR(brushObject.Position().y, o.y, 1e-3);
    // The tip stood 3 left of and 1 below the pointer: it is at the field's centre, pixel (5, 5).
    EXPECT_EQ(field->MaskAlpha(5, 5), 255);
    // The tip went from 28 right of the centre to the centre in one move, and a single pixel was
    // cleared: the stretch between two drag events is not filled in.
    EXPECT_EQ(field->_clearedCount, 1);
    c.w.Frames(1);
    EXPECT_FALSE(brush._pauseDraging) << "moving: the drag sound runs";
    // The pointer has not moved since the last frame, though the drag is still held; movement
    // between frames decides the sound, not the drag itself.
    c.w.Frames(1);
    EXPECT_TRUE(brush._pauseDraging) << "a still frame pauses it";

    brush.OnEndDrag(pointer);
    EXPECT_NEAR(brushObject.Position().x, o.x + 30, 1e-3) << "back to its resting place";
    // Letting go of the brush starts the same 10 second hint timer as OnMoveFinished.
    EXPECT_TRUE(screen->hintPending());
    c.Seconds(10.1f);
    EXPECT_TRUE(c.HintShown());
    screen->Close();
    c.w.Frames(3);
}

}  // namespace
}  // namespace tamrows::client::testing
