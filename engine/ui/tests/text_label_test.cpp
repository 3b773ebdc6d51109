/*
 * Checks how a TextLabel turns text, font and settings into a mesh, and when it redoes that work.
 * Most tests set up a LabelStage, change the label, call Canvas::Refresh to build the mesh, and
 * then read the mesh, the layout or the log. The mesh has four vertices per raw character, tags
 * and spaces included; characters that draw nothing keep a collapsed quad, so a character's index
 * times four finds its vertices. The two helpers below skip those collapsed quads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/test_world.h"
#include "engine/text/tests/support/built_in_fonts.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/tests/support/ui_stage.h"
#include "engine/ui/text_input.h"
#include "engine/ui/text_label.h"

namespace engine::ui {
namespace {

using testing::UiStage;
using text::testing::BuiltInFonts;

// The bounds of the vertices of the quads that draw something (x0, y0, x1, y1).
std::array<float, 4> DrawnBounds(const UiMeshBuilder& mesh) {
    // Starts inside out so that the first drawn quad replaces all four values. When nothing draws,
    // these starting values are returned as they are.
    std::array<float, 4> b{1e9f, 1e9f, -1e9f, -1e9f};
    for (std::size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
        // Vertices 0 and 2 of a quad are its low and its high corner.
        const math::Vector3 lo = mesh.vertices[q].position, hi = mesh.vertices[q + 2].position;
        if (lo.x == hi.x) continue;
        b = {std::min(b[0], lo.x), std::min(b[1], lo.y), std::max(b[2], hi.x), std::max(b[3], hi.y)};
    }
    return b;
}

// Counts the quads whose opposite corners differ; each comparison adds 0 or 1.
std::size_t DrawnQuads(const UiMeshBuilder& mesh) {
    std::size_t drawn = 0;
    for (std::size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) drawn += mesh.vertices[q].position != mesh.vertices[q + 2].position;
    return drawn;
}

struct LabelStage : UiStage {
    // Declared before the label, so the fonts are in place when the label is made.
    BuiltInFonts fonts;
    Canvas& canvas = AddCanvas();
    TextLabel& label = AddGraphic<TextLabel>(canvas.Owner(), "Label", {600, 200});

    LabelStage() { label.SetSize(24); }
};

TEST(TextLabelTest, TheHighlightedPluralShowsInTheBoldFaceWithFourVerticesPerRawCharacter) {
    LabelStage stage;
    TextLabel& label = stage.label;
    label.SetText("<b><b>5</b> дней</b>");
    stage.canvas.Refresh();
    // 20 raw characters: 14 in the tags, the 5, the space and four letters, counted as characters
    // and not bytes. That makes 80 vertices and 120 indices, six per quad, while only the 5 and
    // the four letters draw.
    EXPECT_EQ(label.Mesh().vertices.size(), 80u);
    EXPECT_EQ(label.Mesh().triangles.size(), 120u);
    EXPECT_EQ(DrawnQuads(label.Mesh()), 5u);
    // The letters come after the inner closing tag but still inside the outer one, so they must be
    // bold too.
    for (const text::ShapedGlyph& g : label.Layout().glyphs) EXPECT_EQ(label.Layout().fonts[g.font], stage.fonts.bold);
    EXPECT_EQ(&label.DrawnTexture(), &TextLabel::AtlasTexture());

    label.SetRichText(false);
    stage.canvas.Refresh();
    EXPECT_EQ(label.Mesh().vertices.size(), 80u);
    EXPECT_EQ(DrawnQuads(label.Mesh()), 19u);  // every character but the space draws, tags included
}

TEST(TextLabelTest, ALabelReportsItsFontsNameAndFallsBackOnceForAFontThatFails) {
    LabelStage stage;
    TextLabel& label = stage.label;
    label.SetFont("DejaVuSans-Bold");
    ASSERT_TRUE(label.UsedFont());
    EXPECT_EQ(label.UsedFont()->name(), "DejaVuSans-Bold");

    text::Fonts::Add(std::make_shared<text::Font>(*stage.fonts.regular));
    const text::Fonts::Source builtIn = text::FolderFontSource(text::testing::FontFolder());
    // The source keeps its own copy of `builtIn`, so it can go on answering for the other names
    // after this function's locals are gone.
    text::Fonts::SetSource([builtIn](std::string_view name) -> std::shared_ptr<const text::Font> {
        if (name == "Broken") return std::make_shared<text::Font>(text::Font::Load("not a font", "Fonts/Broken.ttf"));
        return builtIn(name);
    });
    label.SetFont("Broken");
    label.SetText("abc");
    stage.canvas.Refresh();
    // Forces a second mesh build; a warning given on each build would then be counted twice.
    label.MarkMeshDirty();
    stage.canvas.Refresh();
    EXPECT_EQ(label.UsedFont()->name(), "DejaVuSans");
    EXPECT_EQ(DrawnQuads(label.Mesh()), 3u);
    const auto warnings = std::count_if(stage.log.begin(), stage.log.end(), [](const std::string& line) {
        return line.find("[TextLabel] Canvas/Label: no font \"Broken\"; drawing with DejaVuSans") != std::string::npos;
    });
    EXPECT_EQ(warnings, 1);
    // The load's own failure is logged too, with the path given to Load, apart from the label's
    // warning with the label's path.
    EXPECT_TRUE(stage.Logged("[Text] font \"Fonts/Broken.ttf\": not a font"));
}

// Without a fallback that loads, the warning does not name one: it says there is none, once per
// name, and the label draws nothing.
TEST(TextLabelTest, WithoutAFallbackTheWarningSaysThereIsNone) {
    // The second font is itself the fallback, so the warning has a wording of its own instead of
    // naming the same font twice.
    const struct {
        const char* font;
        const char* warning;
    } cases[] = {
        {"Broken", "[TextLabel] Canvas/Label: no font \"Broken\"; no fallback font \"DejaVuSans\" either; drawing nothing"},
        {"DejaVuSans", "[TextLabel] Canvas/Label: no font \"DejaVuSans\"; it is the fallback font, so there is none; drawing nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        LabelStage stage;
        TextLabel& label = stage.label;
        // Drops the fonts the stage has set up; otherwise DejaVuSans could still be found and
        // serve as the fallback.
        text::Fonts::Clear();
        text::Fonts::SetSource([](std::string_view name) -> std::shared_ptr<const text::Font> {
            return std::make_shared<text::Font>(text::Font::Load("not a font", std::string(name)));
        });
        label.SetFont(c.font);
        label.SetText("abc");
        stage.canvas.Refresh();
        label.MarkMeshDirty();
        stage.canvas.Refresh();
        EXPECT_EQ(label.UsedFont(), nullptr);
        EXPECT_EQ(DrawnQuads(label.Mesh()), 0u);
        // Compares whole lines, so any extra words in the warning would fail. The log is printed
        // on failure to show what was written instead.
        EXPECT_EQ(std::count(stage.log.begin(), stage.log.end(), std::string(c.warning)), 1) << ::testing::PrintToString(stage.log);
        // These are the words used when a fallback was found, as in the test above.
        EXPECT_FALSE(stage.Logged("drawing with"));
    }
}

TEST(TextLabelTest, MeshHooksRunAfterTheMeshInOrderOnEveryBuild) {
    LabelStage stage;
    TextLabel& label = stage.label;
    label.SetText("Hello");
    std::vector<std::string> calls;
    const core::Subscription first = label.AddMeshHook([&](const std::string& text, const text::TextLayout& layout, UiMeshBuilder& mesh) {
        // The vertex count is taken before this hook changes anything, so the 20 shows that the
        // finished mesh of five characters is passed in.
        calls.push_back("first " + text + " " + std::to_string(layout.CharacterCount()) + " " + std::to_string(mesh.vertices.size()));
        // Hide everything from the third character on, as the typing effect does.
        for (std::size_t v = 8; v < mesh.vertices.size(); ++v) mesh.vertices[v].color = {0, 0, 0, 0};
    });
    const core::Subscription second = label.AddMeshHook([&](const std::string&, const text::TextLayout& layout, UiMeshBuilder& mesh) {
        // Vertex 8 begins the third character. Reading alpha 0 there proves that the first hook
        // has already run on this same mesh, and the address check that hooks get the label's own
        // layout.
        calls.push_back("second " + std::to_string(&layout == &label.Layout()) + " " + std::to_string(mesh.vertices[8].color.a));
    });
    stage.canvas.Refresh();
    label.MarkMeshDirty();
    stage.canvas.Refresh();
    EXPECT_EQ(calls, (std::vector<std::string>{"first Hello 5 20", "second 1 0", "first Hello 5 20", "second 1 0"}));
    // Vertex 7 is the last of the second character, just before the hidden part, and stays opaque.
    EXPECT_EQ(label.Mesh().vertices[7].color.a, 255);

    // A hook that throws halfway: logged with the label's path, the mesh kept as far as it got.
    calls.clear();
    // The exception has to be caught on the label's side, since Refresh is expected to return
    // normally. The change to vertex 0 is made before the throw, so it shows whether the mesh is
    // kept.
    const core::Subscription failing = label.AddMeshHook([](const std::string&, const text::TextLayout&, UiMeshBuilder& mesh) {
        mesh.vertices[0].position.x = -1000;
        throw std::runtime_error("vertex out of range");
    });
    label.MarkMeshDirty();
    stage.canvas.Refresh();
    EXPECT_EQ(label.Mesh().vertices.size(), 20u);
    EXPECT_EQ(label.Mesh().vertices[0].position.x, -1000);
    EXPECT_TRUE(stage.Logged("[TextLabel] Canvas/Label: mesh hook: vertex out of range"));
}

TEST(TextLabelTest, TheNineAlignmentsPlaceTheTextInTheRect) {
    LabelStage stage;
    TextLabel& label = stage.label;
    label.SetText("Middle");
    stage.canvas.Refresh();
    const math::Rect rect = label.PixelAdjustedRect();
    for (int a = 0; a < 9; ++a) {
        label.SetAlignment(static_cast<text::TextAlignment>(a));
        stage.canvas.Refresh();
        const std::array<float, 4> b = DrawnBounds(label.Mesh());
        // The alignments are numbered row by row from the top left, so the remainder gives the
        // horizontal share and the quotient the vertical one. Number 5 gives h = 1 and v = 0.5:
        // right edge, middle height.
        const float h = static_cast<float>(a % 3) / 2, v = static_cast<float>(a / 3) / 2;
        const text::TextLayout& layout = label.Layout();
        // The line's box: its width and the lines' height, placed by the alignment's shares.
        const float boxLeft = rect.x + (rect.width - layout.lines[0].width) * h;
        // y grows upwards, so the box hangs from the rect's top edge and moves down by its share
        // of the free height.
        const float boxTop = rect.y + rect.height - (rect.height - layout.preferredHeight) * v;
        // The drawn shapes do not fill the line's width exactly, hence the tolerance of 3.
        // Vertically they are smaller than the line, so they are only required to lie within the
        // box.
        EXPECT_NEAR(b[0], boxLeft, 3) << a;
        EXPECT_NEAR(b[2], boxLeft + layout.lines[0].width, 3) << a;
        EXPECT_LT(b[3], boxTop) << a;
        EXPECT_GT(b[1], boxTop - layout.preferredHeight) << a;
    }
}

TEST(TextLabelTest, TheLayoutIsRedoneOnlyWhenTextSettingsOrWidthChange) {
    LabelStage stage;
    TextLabel& label = stage.label;
    label.SetText("some words to wrap");
    stage.canvas.Refresh();
    const std::uint64_t start = label.LayoutCount();
    for (int frame = 0; frame < 10; ++frame) {
        stage.canvas.Refresh();
        // Asking for the layout must return the stored one while nothing has changed.
        label.Layout();
    }
    EXPECT_EQ(label.LayoutCount(), start);
    // Colour and width are written to plain fields with no setter to announce them, so the label
    // has to notice them when the layout is next asked for. A new colour counts as a layout change
    // as well.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"text", [&] { label.SetText("other words"); }},
        {"size", [&] { label.SetSize(30); }},
        {"line spacing", [&] { label.SetLineSpacing(0.8f); }},
        {"style", [&] { label.SetStyle(text::FontStyle::Italic); }},
        {"wrap", [&] { label.SetWrap(false); }},
        {"colour", [&] { label.color = {1, 0, 0, 1}; }},
        {"width", [&] { label.Rect()->sizeDelta.x = 300; }},
    };
    // The changes build on each other on the same label; by the time the width changes, wrapping
    // is already off and the layout must still be redone.
    for (const auto& c : changes) {
        const std::uint64_t before = label.LayoutCount();
        c.change();
        label.Layout();
        label.Layout();
        // Exactly one more for two requests: the first redoes the layout, the second reuses it.
        EXPECT_EQ(label.LayoutCount(), before + 1) << c.name;
    }
}

TEST(TextLabelTest, ASizeChangeShowsInTheSameFrame) {
    // Uses a real host instead of a UiStage, because what matters here is the order of the phases
    // within a frame.
    host::testing::World world;
    host::Host& host = world.host();
    BuiltInFonts fonts;
    core::SceneObject& screen = host.Table().Create("Screen");
    screen.Add<UiRect>();
    screen.Add<Canvas>();
    core::SceneObject& object = host.Table().Create("Label", &screen);
    object.Add<UiRect>().sizeDelta = {400, 100};
    TextLabel& label = object.Add<TextLabel>();
    label.SetText("A");
    host.Step();
    const float small = DrawnBounds(label.Mesh())[3] - DrawnBounds(label.Mesh())[1];
    // The hook changes the size during the second step, and the mesh is read right after that
    // step. It passes only if the label is rebuilt later in the same frame.
    host.Attach(loop::Phase::FrameHooks, [&] {
        if (host.Frame() == 1) label.SetSize(28);
    });
    host.Step();
    const float large = DrawnBounds(label.Mesh())[3] - DrawnBounds(label.Mesh())[1];
    // The ratio of 2 rests on the label's starting size being about 14; the tolerance allows for
    // rounding of the drawn shapes.
    EXPECT_NEAR(large / small, 2, 0.15);
    EXPECT_FLOAT_EQ(label.Layout().size, 28);
}

TEST(TextLabelTest, ALabelSizesItsRowAndShowsATextInputsText) {
    LabelStage stage;
    core::SceneObject& column = stage.AddRect(stage.canvas.Owner(), "Column", {300, 1000}).Owner();
    // The column stretches its children in width but not in height, so the row gets the column's
    // 300 and takes its height from its wrapped text.
    column.Add<ColumnGroup>().expandChildren = {true, false};
    TextLabel& row = stage.AddGraphic<TextLabel>(column, "Row", {10, 10});
    row.SetSize(20);
    row.SetText("one two three four five six seven eight");
    // Runs the layout at once; no canvas refresh is needed before the row's rect is read.
    Layout::ForceRebuild(*column.Get<UiRect>());
    const text::TextLayout& layout = row.Layout();
    EXPECT_GT(layout.lines.size(), 1u);
    EXPECT_FLOAT_EQ(row.Rect()->rect().width, 300);
    EXPECT_NEAR(row.Rect()->rect().height, layout.preferredHeight, 1e-3);
    // The preferred width comes from shaping the text with a width of 0, so it does not depend on
    // the 300 the row has been given.
    EXPECT_NEAR(Layout::Preferred(*row.Rect(), Axis::Horizontal), text::Shape(row.text(), {stage.fonts.regular, {}, 20}, 0).preferredWidth, 1e-3);

    TextInput& input = stage.label.Owner().Add<TextInput>();
    // A TextLabel can itself be the text an input shows, and SetText reaches it without the input
    // being selected or activated.
    input.shownText = &stage.label;
    input.SetText("typed");
    EXPECT_EQ(stage.label.text(), "typed");
}

}  // namespace
}  // namespace engine::ui
