#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// The number the drawing side knows a shader property by: one per distinct name for the process,
// the same number each time the name is asked for. Main thread.
int PropertyId(std::string_view name);
// The name of property `id` ("" for a number no name was given).
const std::string& PropertyName(int id);

// Render queues: lower queues draw first; opaque ones up to kOpaqueLast, transparent ones after.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueOpaqueLast = 2500;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;
inline constexpr int kQueueMax = 5000;

// A range of render queues, both ends included.
struct QueueRange {
    int lowest = 0;
    int highest = kQueueMax;
    bool Contains(int queue) const { return queue >= lowest && queue <= highest; }
    static QueueRange All() { return {0, kQueueMax}; }
    static QueueRange Opaque() { return {0, kQueueOpaqueLast}; }
    static QueueRange Transparent() { return {kQueueOpaqueLast + 1, kQueueMax}; }
};

enum class CompareFunction { Always, Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual };
enum class StencilOp { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert };
enum class BlendMode { Opaque, Alpha, Additive, Premultiplied };

// The stencil test and write of a pass; off: the pass neither tests nor writes the stencil.
struct StencilState {
    bool enabled = false;
    int reference = 0;
    CompareFunction compare = CompareFunction::Always;
    StencilOp pass = StencilOp::Keep;
    int readMask = 255;
    int writeMask = 255;
    friend bool operator==(const StencilState&, const StencilState&) = default;
};

// One pass of a shader: the tag pipelines ask for it by, its stencil, its blending and whether it
// writes colour (a pass that does not writes only depth and stencil, a hair behind the surface it
// draws, so that surface drawn again by another mesh still shows).
struct ShaderPass {
    std::string tag;
    StencilState stencil;
    BlendMode blend = BlendMode::Opaque;
    bool writeColor = true;
};

// A shader as the drawing side describes it: a name, its passes by tag, the render queue its
// materials draw in unless they name another, the keywords it declares and its tags (such as
// "RenderType", which a camera's replacement shader matches on). Shaders come from "shader" assets
// (a JSON object, see FromJson) or are made in code. Main thread.
class Shader {
public:
    std::string name;
    std::vector<ShaderPass> passes;
    int queue = kQueueGeometry;
    std::vector<std::string> keywords;
    std::map<std::string, std::string, std::less<>> tags;

    // The pass tagged `tag`, or null.
    const ShaderPass* FindPass(std::string_view tag) const;
    // The value of tag `tag` ("" when it has none).
    std::string_view Tag(std::string_view tag) const;

    // A shader from the JSON text of a "shader" asset: {"name", "queue" (0 to 5000, default 2000),
    // "passes": [{"tag", "blend": "opaque" | "alpha" | "additive" | "premultiplied", "stencil":
    // {"ref" (0 to 255), "compare", "pass", "readMask", "writeMask"}, "writeColor": true | false
    // (default true)}], "keywords": [texts], "tags":
    // {name: text}}. Throws RenderError naming `file` and the member for anything else.
    static std::shared_ptr<Shader> FromJson(std::string_view text, std::string_view file = "shader");

    // What materials without a shader draw with: "Hidden/Fallback", one opaque "SRPDefaultUnlit" pass.
    static const Shader& Fallback();
    // The shader of the sprites' and the UI's default materials: "Sprites/Default" and "UI/Default",
    // one alpha-blended "SRPDefaultUnlit" pass, transparent queue.
    static const Shader& SpriteDefault();
    static const Shader& UiDefault();
    // What draws depth only (occluders that must not show): "Hidden/DepthOnly", one opaque
    // "SRPDefaultUnlit" pass that writes no colour, geometry queue.
    static const Shader& DepthOnly();

    // Switches the global keyword `name` on or off for every draw (the drawing side adds the global
    // keywords that are on to each material's own).
    static void SetGlobalKeyword(std::string_view name, bool on);
    static bool IsGlobalKeywordOn(std::string_view name);
    // The global keywords that are on, sorted.
    static const std::vector<std::string>& GlobalKeywords();
    // Switches every global keyword off (for tests and a host's start).
    static void ClearGlobalKeywords();
};

}  // namespace engine::render
