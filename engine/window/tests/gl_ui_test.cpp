#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/host/test_world.h"
#include "engine/render/command_list.h"
#include "engine/text/character_quads.h"
#include "engine/text/glyph_atlas.h"
#include "engine/text/tests/support/built_in_fonts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_clip.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"
#include "engine/window/tests/support/window_fixture.h"

namespace engine::window {
namespace {

using testing::ExpectNear;

// Hands everything to the window's device and keeps the frame's UI draws, in drawing order.
class UiRecorder final : public host::RenderDevice {
public:
    explicit UiRecorder(GlDevice& device) : device_(device) {}
    void BeginFrame(std::uint64_t frame) override {
        ui.clear();
        device_.BeginFrame(frame);
    }
    void BeginCamera(const view::Camera& camera) override { device_.BeginCamera(camera); }
    void Execute(const render::CommandList& list, const view::Camera* camera) override { device_.Execute(list, camera); }
    void Draw(const render::DrawCall& draw) override { device_.Draw(draw); }
    void DrawUi(const render::UiDrawCall& draw) override {
        ui.push_back(draw);
        device_.DrawUi(draw);
    }
    void Submit(const view::Camera* camera) override { device_.Submit(camera); }
    void EndCamera(const view::Camera& camera) override { device_.EndCamera(camera); }
    void EndFrame() override { device_.EndFrame(); }
    std::string GraphicsDeviceName() const override { return device_.GraphicsDeviceName(); }

    std::vector<render::UiDrawCall> ui;

private:
    GlDevice& device_;
};

// A window of `W` × `H` pixels with a host drawing through it, a main camera clearing it to
// `kClear`, and an overlay canvas over it.
class UiTest : public testing::WindowFixture {
protected:
    static constexpr math::Color kClear{0.2f, 0.4f, 0.6f, 1};
    UiTest() {
        width = 480;
        height = 270;
    }
    void SetUp() override {
        testing::WindowFixture::SetUp();
        if (IsSkipped()) return;
        recorder = std::make_unique<UiRecorder>(*device);
        host::HostOptions options = HostOptions();
        options.device = recorder.get();
        options.screenWidth = width;
        options.screenHeight = height;
        world = std::make_unique<host::testing::World>(options);
        core::SceneObject& eye = Host().Table().Create("Main");
        eye.localPosition = {0, 0, -10};
        mainCamera = &eye.Add<view::Camera>();
        mainCamera->clearColor = kClear;
        mainCamera->depth = 100;
        canvasObject = &Host().Table().Create("Overlay");
        canvasObject->Add<ui::UiRect>();
        canvas = &canvasObject->Add<ui::Canvas>();
    }
    void TearDown() override { world.reset(); }
    host::Host& Host() { return world->host(); }
    // A child of `parent` with a rect of `size` whose centre is `centre` pixels from the parent's.
    core::SceneObject& Rect(const char* name, core::SceneObject& parent, math::Vector2 centre, math::Vector2 size) {
        core::SceneObject& object = Host().Table().Create(name, &parent);
        ui::UiRect& rect = object.Add<ui::UiRect>();
        rect.anchoredPosition = centre;
        rect.sizeDelta = size;
        return object;
    }
    ui::UiGraphic& Image(const char* name, core::SceneObject& parent, math::Vector2 centre, math::Vector2 size, math::Color color) {
        ui::UiGraphic& graphic = Rect(name, parent, centre, size).Add<ui::UiGraphic>();
        graphic.color = color;
        return graphic;
    }
    // The screenshot's pixel at (x, y) from the bottom-left corner.
    math::Color32 Shot(const render::Texture::Decoded& shot, int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2], 255};
    }

    std::unique_ptr<UiRecorder> recorder;
    std::unique_ptr<host::testing::World> world;
    view::Camera* mainCamera = nullptr;
    core::SceneObject* canvasObject = nullptr;
    ui::Canvas* canvas = nullptr;
};

// What the text program gives at `page`'s texel point (x, y) from the page's top-left corner:
// bilinear over the four nearest texels, clamped at the edges.
double Coverage(const std::vector<std::uint8_t>& page, double x, double y) {
    constexpr int kSize = text::GlyphAtlas::kPageSize;
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const double ax = fx - x0, ay = fy - y0;
    const auto at = [&](int tx, int ty) {
        tx = std::clamp(tx, 0, kSize - 1);
        ty = std::clamp(ty, 0, kSize - 1);
        return static_cast<double>(page[static_cast<std::size_t>(ty) * kSize + static_cast<std::size_t>(tx)]);
    };
    return (at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax) * (1 - ay) + (at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax) * ay;
}

// The loading screen's hint in DejaVu Sans 24 px, with a bold word and a colour tag, over an image
// half cut by a rectangular clip. The frame computed here from the draws (each glyph quad's atlas
// coverage × its colour blended over the clear colour; the image where the clip lets it) matches
// the screenshot within ±2 a channel; the glyph quads sit where the text layout puts them.
TEST_F(UiTest, TheHintFrameMatchesTheFrameComputedFromTheLayoutAndTheClip) {
    text::testing::BuiltInFonts fonts;
    core::SceneObject& labelObject = Rect("Hint", *canvasObject, {0, 60}, {440, 40});
    ui::TextLabel& label = labelObject.Add<ui::TextLabel>();
    label.SetSize(24);
    label.SetText("Подсказка <b>на</b> экране <color='#FF8020'>загрузки</color>");
    label.color = {1, 1, 1, 1};
    core::SceneObject& clip = Rect("Clip", *canvasObject, {-50, -60}, {100, 80});
    clip.Add<ui::RectClip>();
    // The image spans x 190 to 290 on screen; the clip ends at 240, half way.
    Image("Picture", clip, {50, 0}, {100, 60}, {0.9f, 0.1f, 0.3f, 1});
    Host().Step(2);

    const render::UiDrawCall* hint = nullptr;
    for (const auto& draw : recorder->ui)
        if (draw.glyphs) hint = &draw;
    ASSERT_NE(hint, nullptr);
    // Each code point's quad from the layout, placed from the rect's top-left corner.
    const math::Rect r = label.PixelAdjustedRect();
    const text::TextLayout& layout = label.Layout();
    const float top = 135 + 60 + r.y + r.height;
    const std::vector<text::CharacterQuad> quads = text::CharacterQuads(layout);
    ASSERT_EQ(hint->vertices.size(), quads.size() * 4);
    int drawn = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (!quads[i].drawn) continue;
        ++drawn;
        const auto& bottomLeft = hint->vertices[i * 4];
        const auto& topRight = hint->vertices[i * 4 + 2];
        EXPECT_NEAR(bottomLeft.position.x, 240 + r.x + quads[i].min.x, 0.5) << "glyph " << i;
        EXPECT_NEAR(topRight.position.x, 240 + r.x + quads[i].max.x, 0.5) << "glyph " << i;
        EXPECT_NEAR(topRight.position.y, top - quads[i].min.y, 0.5) << "glyph " << i;
        EXPECT_NEAR(bottomLeft.position.y, top - quads[i].max.y, 0.5) << "glyph " << i;
    }
    EXPECT_EQ(drawn, 25) << "the hint's letters draw, the tags and spaces do not";

    // The frame as it should be.
    const math::Color32 clear = math::Color32::From(kClear);
    std::vector<double> expected(static_cast<std::size_t>(width * height) * 3);
    for (std::size_t i = 0; i < expected.size(); i += 3) {
        expected[i] = clear.r;
        expected[i + 1] = clear.g;
        expected[i + 2] = clear.b;
    }
    const auto blend = [&](int x, int y, math::Color32 c, double alpha) {
        double* p = &expected[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
        p[0] = c.r * alpha + p[0] * (1 - alpha);
        p[1] = c.g * alpha + p[1] * (1 - alpha);
        p[2] = c.b * alpha + p[2] * (1 - alpha);
    };
    for (int y = 45; y < 105; ++y)
        for (int x = 190; x < 240; ++x) blend(x, y, {230, 26, 77, 255}, 1);
    const auto& pages = text::GlyphAtlas::Shared();
    for (std::size_t q = 0; q < hint->vertices.size(); q += 4) {
        const auto& a = hint->vertices[q];
        const auto& c = hint->vertices[q + 2];
        if (a.position.x == c.position.x || a.position.y == c.position.y) continue;
        const auto page = static_cast<std::size_t>(std::floor(a.uv.x));
        for (int y = static_cast<int>(std::floor(a.position.y)); y <= static_cast<int>(c.position.y); ++y) {
            for (int x = static_cast<int>(std::floor(a.position.x)); x <= static_cast<int>(c.position.x); ++x) {
                const double px = x + 0.5, py = y + 0.5;
                if (px < a.position.x || px >= c.position.x || py < a.position.y || py >= c.position.y) continue;
                const double u = a.uv.x + (px - a.position.x) / (c.position.x - a.position.x) * (c.uv.x - a.uv.x) - static_cast<double>(page);
                const double v = a.uv.y + (py - a.position.y) / (c.position.y - a.position.y) * (c.uv.y - a.uv.y);
                const double coverage = Coverage(pages.Page(page), u * text::GlyphAtlas::kPageSize, (1 - v) * text::GlyphAtlas::kPageSize);
                blend(x, y, a.color, coverage / 255 * a.color.a / 255);
            }
        }
    }
    const auto shot = Screenshot();
    ASSERT_EQ(shot.width, width);
    int off = 0, lit = 0, colourTagged = 0;
    double worst = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const math::Color32 seen = Shot(shot, x, y);
            const double* e = &expected[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3];
            const double error = std::max({std::abs(seen.r - e[0]), std::abs(seen.g - e[1]), std::abs(seen.b - e[2])});
            worst = std::max(worst, error);
            if (error > 2) ++off;
            if (y > 170 && e[0] > 200 && e[1] > 200) ++lit;
            if (y > 170 && e[0] > 200 && e[1] < 160 && e[2] < 100) ++colourTagged;
        }
    }
    EXPECT_EQ(off, 0) << "pixels off by more than 2 (worst " << worst << ")";
    EXPECT_GT(lit, 300) << "the white letters show";
    EXPECT_GT(colourTagged, 50) << "the colour tag's letters show in its colour";
}

// Clips follow their enabled flag from frame to frame, and a non-maskable icon draws outside the
// clip of its list.
TEST_F(UiTest, AClipSwitchedOffShowsTheWholeListAndANonMaskableIconIgnoresIt) {
    core::SceneObject& list = Rect("List", *canvasObject, {0, 0}, {100, 60});
    ui::RectClip& mask = list.Add<ui::RectClip>();
    Image("Inside", list, {0, 0}, {40, 40}, {1, 0, 0, 1});
    Image("Below", list, {0, -60}, {40, 40}, {0, 1, 0, 1});
    ui::UiGraphic& icon = Image("Icon", list, {0, 60}, {40, 40}, {1, 1, 0, 1});
    icon.maskable = false;
    struct Case {
        bool clipOn;
        math::Color32 below;
    };
    const math::Color32 clear = math::Color32::From(kClear);
    for (const Case& c : {Case{true, clear}, Case{false, {0, 255, 0, 255}}, Case{true, clear}}) {
        mask.SetEnabled(c.clipOn);
        Host().Step();
        const auto shot = Screenshot();
        const std::string where = c.clipOn ? "clip on" : "clip off";
        ExpectNear(Shot(shot, 240, 135), {255, 0, 0, 255}, where + ": inside the clip");
        ExpectNear(Shot(shot, 240, 75), c.below, where + ": an item below the clip");
        ExpectNear(Shot(shot, 240, 195), {255, 255, 0, 255}, where + ": the non-maskable icon");
    }
}

// A graphic whose material names a "_MaskTex" shows its main texture where the mask's alpha is 0
// and its "_UnderTex" where it is 255; a mask written again and applied shows at the next frame.
TEST_F(UiTest, AMaskedGraphicShowsItsUnderTextureWhereTheMaskIsSet) {
    const auto solid = [](const char* name, math::Color32 colour) {
        render::Texture texture(name, 1, 1);
        texture.SetColors(std::vector<math::Color32>{colour});
        texture.Apply(false);
        return texture;
    };
    render::Texture top = solid("top", {255, 0, 0, 255});
    render::Texture under = solid("under", {0, 255, 0, 255});
    render::Texture mask("mask", 4, 1, render::TextureFormat::Alpha8);
    mask.wrap = render::TextureWrap::Clamp;
    render::Material material(&render::Shader::UiDefault(), "masked");
    material.SetTexture("_MainTex", &top);
    material.SetTexture("_UnderTex", &under);
    material.SetTexture("_MaskTex", &mask);
    ui::UiGraphic& image = Image("Card", *canvasObject, {0, 0}, {100, 60}, {1, 1, 1, 1});  // x 190 to 290
    image.mainTexture = &top;
    image.material = &material;
    struct Case {
        std::vector<std::uint8_t> mask;
        math::Color32 left, right;
        const char* what;
    };
    for (const Case& c : std::vector<Case>{{{0, 0, 255, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, "half cleared"},
                                           {{255, 255, 255, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, "written again"}}) {
        std::copy(c.mask.begin(), c.mask.end(), mask.RawData().begin());
        mask.Apply(false);
        Host().Step();
        const auto shot = Screenshot();
        ExpectNear(Shot(shot, 196, 135), c.left, std::string(c.what) + ": the left end");
        ExpectNear(Shot(shot, 284, 135), c.right, std::string(c.what) + ": the right end");
    }
}

// Nested clips intersect: an image under two clips shows only where both let it.
TEST_F(UiTest, NestedClipsIntersect) {
    core::SceneObject& outer = Rect("Outer", *canvasObject, {0, 0}, {100, 60});  // x 190 to 290
    outer.Add<ui::RectClip>();
    core::SceneObject& inner = Rect("Inner", outer, {40, 0}, {60, 60});  // x 250 to 310
    inner.Add<ui::RectClip>();
    Image("Wide", inner, {0, 0}, {120, 40}, {1, 0, 0, 1});  // x 220 to 340
    Host().Step();
    const auto shot = Screenshot();
    const math::Color32 clear = math::Color32::From(kClear);
    struct Probe {
        int x;
        math::Color32 color;
        const char* what;
    };
    for (const Probe& p : std::vector<Probe>{{255, {255, 0, 0, 255}, "inside both"},
                                             {289, {255, 0, 0, 255}, "inside both, at the outer edge"},
                                             {245, clear, "inside the outer clip only"},
                                             {300, clear, "inside the inner clip only"},
                                             {330, clear, "inside neither"}}) {
        ExpectNear(Shot(shot, p.x, 135), p.color, p.what);
    }
}

// The overlay draws after every camera: over a camera of depth 100 and over stacked screens, each
// camera drawing only its own scene's canvas; of two overlays the higher sorting order is on top,
// and the draw record's order is what the screenshot shows.
TEST_F(UiTest, OverlaysDrawOverEveryCameraInSortingOrder) {
    core::ObjectTable& table = Host().Table();
    struct Screen {
        const char* name;
        float depth, x;
        math::Color color;
    };
    std::vector<view::Camera*> cameras;
    for (const Screen& s : {Screen{"Bottom", 0, 0, {0, 0, 1, 1}}, Screen{"Top", 3, 1000, {0, 1, 0, 1}}}) {
        const core::SceneHandle scene = table.CreateScene();
        core::SceneObject& eye = table.Create(std::string(s.name) + " camera");
        table.MoveToScene(eye, scene);
        eye.localPosition = {s.x, 0, -10};
        view::Camera& camera = eye.Add<view::Camera>();
        camera.depth = s.depth;
        camera.clearMode = s.depth == 0 ? view::ClearMode::ColorAndDepth : view::ClearMode::DepthOnly;
        camera.scenes = {scene};
        cameras.push_back(&camera);
        core::SceneObject& screen = table.Create(std::string(s.name) + " screen");
        table.MoveToScene(screen, scene);
        screen.Add<ui::UiRect>();
        ui::Canvas& screenCanvas = screen.Add<ui::Canvas>();
        screenCanvas.mode = ui::CanvasMode::Camera;
        screenCanvas.camera = &camera;
        screenCanvas.distance = 5;
        // The lower screen's panel is wider: where the upper one does not cover it, it shows.
        Image("Panel", screen, {0, 0}, {s.depth == 0 ? 300.0f : 200.0f, 200}, s.color);
    }
    mainCamera->clearMode = view::ClearMode::DepthOnly;
    Image("Low overlay", *canvasObject, {0, 0}, {100, 100}, {1, 0, 0, 1});
    core::SceneObject& second = Rect("High overlay canvas", *canvasObject, {0, 0}, {480, 270});
    ui::Canvas& high = second.Add<ui::Canvas>();
    high.ownSorting = true;
    high.sortingOrder = 5;
    Image("High overlay", second, {0, 0}, {40, 40}, {1, 1, 1, 1});
    Host().Step(2);

    const auto shot = Screenshot();
    struct Probe {
        int x, y;
        math::Color32 color;
        const char* what;
    };
    for (const Probe& p : std::vector<Probe>{{240, 135, {255, 255, 255, 255}, "the higher overlay over the lower"},
                                             {200, 135, {255, 0, 0, 255}, "the lower overlay over both screens"},
                                             {150, 135, {0, 255, 0, 255}, "the upper screen over the lower"},
                                             {110, 135, {0, 0, 255, 255}, "the lower screen"}}) {
        ExpectNear(Shot(shot, p.x, p.y), p.color, p.what);
        // The last recorded draw over the point is the one seen.
        const render::UiDrawCall* last = nullptr;
        for (const auto& draw : recorder->ui) {
            // A camera canvas's rect lies at its view depth in front of its camera.
            const auto screen = [&](math::Vector2 corner) {
                if (draw.camera == nullptr) return math::Vector3{corner.x, corner.y, 0};
                return draw.camera->WorldToScreen({corner.x, corner.y, draw.camera->Owner().Position().z + draw.depth});
            };
            const math::Vector3 lo = screen(draw.rect.min()), hi = screen(draw.rect.max());
            if (p.x + 0.5f > lo.x && p.x + 0.5f < hi.x && p.y + 0.5f > lo.y && p.y + 0.5f < hi.y) last = &draw;
        }
        ASSERT_NE(last, nullptr) << p.what;
        ExpectNear(math::Color32::From(last->color), p.color, std::string(p.what) + " (record)");
    }
}


// A label's mesh hooks run before its mesh goes to the card: a hook that turns every glyph green
// is what the screen shows.
TEST_F(UiTest, ALabelsMeshHookShowsOnTheScreen) {
    text::testing::BuiltInFonts fonts;
    ui::TextLabel& label = Rect("Hooked", *canvasObject, {0, 0}, {300, 60}).Add<ui::TextLabel>();
    label.SetSize(40);
    label.SetText("ЖЖЖЖ");
    label.color = {1, 1, 1, 1};
    const core::Subscription hook = label.AddMeshHook([](const std::string&, const text::TextLayout&, ui::UiMeshBuilder& mesh) {
        for (ui::UiVertex& v : mesh.vertices) v.color = {0, 255, 0, 255};
    });
    Host().Step(2);
    const auto shot = Screenshot();
    int green = 0, white = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const math::Color32 c = Shot(shot, x, y);
            if (c.g > 240 && c.r < 15 && c.b < 15) ++green;
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
        }
    }
    EXPECT_GT(green, 200) << "the hooked glyphs";
    EXPECT_EQ(white, 0) << "no glyph kept the label's colour";
}

// A graphic of one quad over its rect whose texture coordinates map the screen rectangle `range`
// (in pixels) to 0 to 1, as the backdrop's hole and the spotlight place their textures.
class MappedQuad final : public ui::UiGraphic {
public:
    math::Rect range;
    // Where the rect's local origin lies on the screen.
    math::Vector2 origin;
    void BuildMesh(ui::UiMeshBuilder& mesh) override {
        const math::Rect r = PixelAdjustedRect();
        const math::Color32 c = math::Color32::From(color);
        const auto vertex = [&](float x, float y) {
            const math::Vector2 uv{(x + origin.x - range.x) / range.width, (y + origin.y - range.y) / range.height};
            return ui::UiVertex{{x, y, 0}, c, uv};
        };
        const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
        mesh.AddQuad(vertex(x0, y0), vertex(x0, y1), vertex(x1, y1), vertex(x1, y0));
    }
};

// A texture of `w` × `h` texels, clear over [x0, x1) × [y0, y1) and a half-dark ring around it,
// reading opaque black past its edges.
render::Texture HoleTexture(int w, int h, int x0, int x1, int y0, int y1) {
    render::Texture texture("hole", w, h);
    std::vector<math::Color32> texels(static_cast<std::size_t>(w * h), math::Color32{0, 0, 0, 128});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) texels[static_cast<std::size_t>(y * w + x)] = {255, 255, 255, 0};
    texture.SetColors(texels);
    texture.wrap = render::TextureWrap::Border;
    texture.borderColor = {0, 0, 0, 1};
    texture.Apply(false, false);
    return texture;
}

class HoleTest : public UiTest {
protected:
    HoleTest() { height = 400; }
};

// The backdrop's hole: the hole texture's 0 to 1 over the projected box grown by a fifth on every
// side (box (100, 100) to (160, 140): range (88, 92), 84 × 56); the box is clear, the grown ring
// half dark, and past the range the border colour covers the rest. The spotlight over a 100 × 60
// target at (200, 295): its range is the focus grown by 0.4 of its size on each side, so only the
// focus is lit. Headless sampling reads the same border.
TEST_F(HoleTest, TheHoleAndTheSpotlightClearOnlyTheirRectanglesAndTheBorderColourCoversTheRest) {
    struct Case {
        const char* what;
        math::Rect range;
        render::Texture texture;
        math::Rect lit;
    };
    const math::Rect spot{200, 295, 100, 60};
    const math::Rect spotRange{spot.x - 0.4f * spot.width, spot.y - 0.4f * spot.height, 1.8f * spot.width, 1.8f * spot.height};
    std::vector<Case> cases;
    cases.push_back({"the hole", {88, 92, 84, 56}, HoleTexture(84, 56, 12, 72, 8, 48), {100, 100, 60, 40}});
    cases.push_back({"the spotlight", spotRange, HoleTexture(180, 108, 40, 140, 24, 84), spot});
    EXPECT_EQ(cases[0].texture.Sample({-0.5f, 0.5f}), (math::Color32{0, 0, 0, 255})) << "past the edge: the border";
    EXPECT_EQ(cases[0].texture.Sample({0.5f, 0.5f}), (math::Color32{255, 255, 255, 0})) << "the middle";
    EXPECT_EQ(cases[0].texture.Sample({0.01f, 0.5f}), (math::Color32{0, 0, 0, 128})) << "the ring";
    const math::Color32 clear = math::Color32::From(kClear);
    const math::Color32 ring{static_cast<std::uint8_t>(std::lround(clear.r * 127 / 255.0)),
                             static_cast<std::uint8_t>(std::lround(clear.g * 127 / 255.0)),
                             static_cast<std::uint8_t>(std::lround(clear.b * 127 / 255.0)), 255};
    for (Case& c : cases) {
        core::SceneObject& object = Rect(c.what, *canvasObject, {0, 0}, {static_cast<float>(width), static_cast<float>(height)});
        MappedQuad& quad = object.Add<MappedQuad>();
        quad.range = c.range;
        quad.origin = {width / 2.0f, height / 2.0f};
        quad.mainTexture = &c.texture;
        Host().Step();
        const auto shot = Screenshot();
        const math::Rect& lit = c.lit;
        const math::Rect& grown = c.range;
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const math::Vector2 p{x + 0.5f, y + 0.5f};
                const math::Color32 expected = lit.Contains(p) ? clear : grown.Contains(p) ? ring : math::Color32{0, 0, 0, 255};
                const math::Color32 seen = Shot(shot, x, y);
                const bool close = std::abs(seen.r - expected.r) <= 2 && std::abs(seen.g - expected.g) <= 2 && std::abs(seen.b - expected.b) <= 2;
                if (!close && ++wrong <= 5) ADD_FAILURE() << c.what << " at (" << x << ", " << y << ")";
            }
        }
        EXPECT_EQ(wrong, 0) << c.what;
        object.SetActive(false);
    }
}

class AtlasTest : public testing::WindowFixture {};

// A glyph on the atlas's second page (opened when the first was full) draws from that page; a
// glyph added to a page already on the card sends only its own rows; a GL error is logged with
// the step that met it.
TEST_F(AtlasTest, ASecondPageDrawsAndANewGlyphSendsOnlyItsRows) {
    text::testing::BuiltInFonts fonts;
    text::GlyphAtlas& atlas = text::GlyphAtlas::Shared();
    atlas.Clear();
    text::AtlasGlyph placed;
    std::uint32_t glyph = 1;
    for (; glyph < 6000 && placed.page == 0; ++glyph) {
        const text::AtlasGlyph& got = atlas.Get(*fonts.regular, 30, glyph, false, false);
        if (got.width >= 12 && got.height >= 12) placed = got;
    }
    ASSERT_EQ(placed.page, 1u) << "a full page opens another";
    ASSERT_EQ(atlas.PageCount(), 2u);
    // The glyph's bitmap drawn texel for texel at (8, 8) in white.
    constexpr float kPage = text::GlyphAtlas::kPageSize;
    render::UiDrawCall draw;
    draw.glyphs = true;
    const float x0 = 8, y0 = 8, x1 = x0 + placed.width, y1 = y0 + placed.height;
    const float u0 = 1 + placed.x / kPage, u1 = 1 + (placed.x + placed.width) / kPage;
    const float v0 = 1 - (placed.y + placed.height) / kPage, v1 = 1 - placed.y / kPage;
    const math::Color32 white{255, 255, 255, 255};
    draw.vertices = {{{x0, y0, 0}, white, {u0, v0}}, {{x0, y1, 0}, white, {u0, v1}}, {{x1, y1, 0}, white, {u1, v1}}, {{x1, y0, 0}, white, {u1, v0}}};
    draw.triangles = {0, 1, 2, 2, 3, 0};
    render::CommandList clear("clear");
    clear.Clear(true, true, true, {0, 0, 0, 1});
    device->BeginFrame(frame++);
    device->Execute(clear, nullptr);
    device->DrawUi(draw);
    device->EndFrame();
    const auto pixels = device->ReadPixels();
    const std::vector<std::uint8_t>& page = atlas.Page(1);
    int worst = 0;
    for (int y = 0; y < placed.height; ++y) {
        for (int x = 0; x < placed.width; ++x) {
            // Window row y0 + y shows the glyph's row from its bottom.
            const int texel = page[static_cast<std::size_t>(placed.y + placed.height - 1 - y) * text::GlyphAtlas::kPageSize + placed.x + x];
            const int seen = pixels[(static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x0 + x)) * 4];
            worst = std::max(worst, std::abs(seen - texel));
        }
    }
    EXPECT_LE(worst, 2) << "the second page's coverage shows texel for texel";

    const std::uint64_t before = device->AtlasRowsUploaded();
    const text::AtlasGlyph& added = atlas.Get(*fonts.regular, 30, glyph + 1, false, false);
    device->UploadGlyphAtlas();
    const std::uint64_t rows = device->AtlasRowsUploaded() - before;
    EXPECT_GE(rows, added.height);
    EXPECT_LE(rows, static_cast<std::uint64_t>(added.height) + 2 * text::GlyphAtlas::kPadding);
    device->UploadGlyphAtlas();
    EXPECT_EQ(device->AtlasRowsUploaded() - before, rows) << "nothing new, nothing sent";

    std::vector<std::string> lines;
    const auto listening = core::Log::Listen([&](core::LogType, const std::string& text, const std::string&) { lines.push_back(text); });
    glEnable(0x7FFF);  // not a capability: GL_INVALID_ENUM
    device->BeginFrame(frame++);
    device->EndFrame();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("[Window] GL error 0x0500") == 0; }))
        << (lines.empty() ? "nothing logged" : lines.front());
    atlas.Clear();
}

}  // namespace
}  // namespace engine::window
