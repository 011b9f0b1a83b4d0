// Draws real frames (under Xvfb with Mesa's software GL) and checks that the sky, the road, the
// sea and a runner come out in their colours where the fixed camera puts them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "platform/app/App.h"
#include "platform/app/Screenshot.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/Shader.h"
#include "platform/services/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ScreenCover.h"

namespace {
using namespace platform;

// These tests draw, so a run without a display fails them; ctest gives them a private Xvfb.
bool HaveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }
constexpr const char* kNoDisplay = "no display: run under scripts/private-xvfb.sh (ctest does)";

struct Pixel {
    int r, g, b;
};

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    Pixel At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Runs the app for a few frames and keeps the last one.
Frame Render(Scene& scene, int frames = 3, std::string* log = nullptr, float renderScale = 1.0f, int sceneSamples = 0) {
    Frame f;
    AppOptions o;
    o.renderScale = renderScale;
    o.sceneSamples = sceneSamples;
    o.width = rendertest::kTestWidth;
    o.height = rendertest::kTestHeight;
    o.maxFrames = frames;
    o.benchRenderFrames = 0;
    o.audio = false;
    o.screenshots = {};
    AppHooks hooks;
    hooks.onFrameRendered = [&](Scene&) {
        f.width = o.width;
        f.height = o.height;
        ReadFramePixels(f.width, f.height, f.rgba);
    };
    if (log) Log::SetSink([log](LogLevel, std::string_view m) { log->append(m).append("\n"); });
    int code = RunApp(scene, o, hooks);
    if (log) Log::SetSink({});
    EXPECT_EQ(code, 0);
    return f;
}

// Both contexts: ES 3 (the phone's) and desktop 3.3 core, where the shaders' version line is
// rewritten.
class RenderContextTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RenderContextTest, SkyRoadSeaAndRunnerWhereTheCameraPutsThem) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    setenv("SPLASHDASH_GL", GetParam(), 1);
    Scene scene;
    rendertest::BuildRenderTestScene(scene, {false, false, false, false});
    // One runner in plain red right where the camera looks.
    GameObject* red = scene.CreateGameObject("red");
    red->transform().SetPosition({0, 0.3f, 12});
    red->transform().SetLocalScale({1.4f, 1.4f, 1.4f});
    auto* m = red->AddComponent<ModelRenderer>();
    m->model = "runner";
    m->tint = Color(1, 0, 0);
    Frame f = Render(scene);
    ASSERT_FALSE(f.rgba.empty());

    Pixel sky = f.At(270, 20);
    EXPECT_GT(sky.b, 150);
    EXPECT_GT(sky.b, sky.r + 30) << sky.r << "," << sky.g << "," << sky.b;

    Pixel road = f.At(200, 940);  // the road right under the camera, beside its centre line: grey
    EXPECT_NEAR(road.r, road.g, 30);
    EXPECT_NEAR(road.g, road.b, 40);
    EXPECT_GT(road.r, 60);
    EXPECT_LT(road.r, 220);

    Pixel sea = f.At(20, 700);  // beside the road: the sea, blue-green
    EXPECT_GT(sea.b, sea.r + 20) << sea.r << "," << sea.g << "," << sea.b;

    Pixel runner = f.At(270, 480);  // the red runner's shorts at the centre of the view
    EXPECT_GT(runner.r, 110) << runner.r << "," << runner.g << "," << runner.b;
    EXPECT_LT(runner.g, runner.r / 2);
    EXPECT_LT(runner.b, runner.r / 2);
    unsetenv("SPLASHDASH_GL");
}

INSTANTIATE_TEST_SUITE_P(Contexts, RenderContextTest, ::testing::Values("es", "core"));

TEST(RenderPixelTest, FullTestSceneDrawsItsUiAndBoxesUnknownKindsOnce) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    Scene scene;
    rendertest::BuildRenderTestScene(scene);
    std::string log;
    Frame f = Render(scene, 4, &log);
    ASSERT_FALSE(f.rgba.empty());
    // The unknown kind is drawn as a box and named once.
    size_t first = log.find("mysteryThing");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("mysteryThing", first + 1), std::string::npos);
    // The UI's green start button near the bottom.
    Pixel button = f.At(270, 960 - 80 - 30);
    EXPECT_GT(button.g, 150) << button.r << "," << button.g << "," << button.b;
    EXPECT_GT(button.g, button.r + 60);
}

// A prop halfway through its fade between the camera and what it follows is see-through
// evenly, pixel by pixel, at full and at half render scale: no screen-door pattern.
class RenderFadeTest : public ::testing::TestWithParam<float> {};

TEST_P(RenderFadeTest, APropBetweenTheCameraAndItsFocusFadesEvenly) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    auto build = [](Scene& scene, bool following) {
        rendertest::BuildRenderTestScene(scene, {false, false, false, false});
        Camera* camera = scene.FindWithTag("MainCamera")->GetComponent<Camera>();
        Vector3 eye = camera->transform().Position();
        GameObject* focus = scene.CreateGameObject("focus");
        // Ahead and a little below the camera, so only the fade by distance applies, not the one
        // for what stands overhead.
        focus->transform().SetPosition({0, 6.0f, 12});
        if (following) camera->focus = focus;
        // A red crate against the sky, its front face halfway into the fade (which runs from
        // three quarters of the focus distance to all of it).
        const float scale = 3.0f, halfDepth = 0.45f * scale;
        float d = (focus->transform().Position() - eye).magnitude();
        float at = 0.875f * d + halfDepth;
        const float up = 10.0f * Mathf::Deg2Rad;
        GameObject* crate = scene.CreateGameObject("crate");
        crate->transform().SetPosition(eye + Vector3{0, std::sin(up), std::cos(up)} * at);
        crate->transform().SetLocalScale({scale, scale, scale});
        auto* m = crate->AddComponent<ModelRenderer>();
        m->model = "wallBox";
        m->tint = Color(1, 0, 0);
    };
    const int cx = 270, cy = 159;  // the crate's face on screen: 21 degrees above the view's centre
    Scene opaqueScene, fadingScene;
    build(opaqueScene, false);
    build(fadingScene, true);
    Frame opaque = Render(opaqueScene, 3, nullptr, GetParam());
    Frame fading = Render(fadingScene, 3, nullptr, GetParam());
    ASSERT_FALSE(opaque.rgba.empty());
    ASSERT_FALSE(fading.rgba.empty());
    Pixel crate = opaque.At(cx, cy), sky = fading.At(40, cy);
    ASSERT_GT(crate.r, crate.b + 60) << crate.r << "," << crate.g << "," << crate.b;
    ASSERT_GT(sky.b, crate.b + 60) << sky.r << "," << sky.g << "," << sky.b;
    int lo = 255, hi = 0;
    for (int y = cy - 4; y < cy + 4; ++y)
        for (int x = cx - 4; x < cx + 4; ++x) {
            Pixel p = fading.At(x, y);
            lo = std::min(lo, p.b);
            hi = std::max(hi, p.b);
        }
    // Every pixel a mix of crate and sky, none of them one or the other.
    EXPECT_GT(lo, crate.b + 20) << "the crate shows whole at some pixels";
    EXPECT_LT(hi, sky.b - 20) << "the crate is gone at some pixels";
    EXPECT_LT(hi - lo, 16) << "the fade is uneven from pixel to pixel";
}

INSTANTIATE_TEST_SUITE_P(RenderScales, RenderFadeTest, ::testing::Values(1.0f, 0.5f));
// With four samples a pixel the crate's slanted edges against the sky come out in shades
// between the two, and nothing else of the frame changes: the resolve keeps the picture.
TEST(RenderPixelTest, FourSamplesSoftenTheEdgesOnly) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    auto build = [](Scene& scene) {
        rendertest::BuildRenderTestScene(scene, {false, false, false, false});
        const Vector3 eye = scene.FindWithTag("MainCamera")->transform().Position();
        GameObject* crate = scene.CreateGameObject("crate");
        crate->transform().SetPosition(eye + Vector3{0, 2.5f, 12});
        crate->transform().SetEulerAngles({0, 0, 20});  // slanted edges cross the pixel rows
        crate->transform().SetLocalScale({2, 2, 2});
        auto* m = crate->AddComponent<ModelRenderer>();
        m->model = "wallBox";
        m->tint = Color(1, 0, 0);
    };
    Scene single, multi;
    build(single);
    build(multi);
    Frame one = Render(single, 3, nullptr, 1.0f, 1);
    Frame four = Render(multi, 3, nullptr, 1.0f, 4);
    ASSERT_FALSE(one.rgba.empty());
    ASSERT_FALSE(four.rgba.empty());
    // Above the horizon only the crate stands against the sky (below it the far sea's ripples
    // change with the samples too). Pixels part crate, part sky are a red well under the
    // crate's and a blue well under the sky's.
    const int horizon = 280;
    int apart = 0, blendedOne = 0, blendedFour = 0;
    auto blended = [](Pixel p) { return p.r > 100 && p.b > 110 && p.b < 200 && p.r > p.g + 25; };
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < one.width; ++x) {
            Pixel p = one.At(x, y), q = four.At(x, y);
            apart += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 3;
            blendedOne += blended(p);
            blendedFour += blended(q);
        }
    EXPECT_GT(apart, 40) << "four samples changed nothing";
    EXPECT_LT(apart, 4000) << "four samples changed more than the crate's edges";
    EXPECT_GT(blendedFour, blendedOne + 20) << blendedOne << " " << blendedFour;
}

// Takes the full-screen cover away after a number of frames, as the loading overlay goes.
class LiftCover : public Component {
public:
    GameObject* cover = nullptr;
    int frames = 0;
    void Update() override {
        if (--frames == 0) cover->SetActive(false);
    }
};

// A hidden window with an ES 3 context, to drive the renderer one frame at a time.
struct HiddenGlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool Open(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("warm-up", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        return context && SDL_GL_MakeCurrent(window, context) == 0 && render::LoadGl(SDL_GL_GetProcAddress);
    }
    ~HiddenGlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

struct CoveredRun {
    std::vector<Frame> frames;
    std::vector<int> uploads;  // per frame
};

// The test scene under an opaque cover for its first `coveredFrames` frames of 1/60 s, the
// cover marked waiting or not.
CoveredRun RenderUnderCover(bool waiting, int coveredFrames, int frames, int sceneSamples) {
    CoveredRun run;
    HiddenGlWindow gl;
    if (!gl.Open(rendertest::kTestWidth, rendertest::kTestHeight)) {
        ADD_FAILURE() << "no GL context: " << SDL_GetError();
        return run;
    }
    Screen::SetSize(rendertest::kTestWidth, rendertest::kTestHeight);
    Scene scene;
    rendertest::BuildRenderTestScene(scene);
    GameObject* root = scene.CreateGameObject("CoverCanvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = 10;
    GameObject* cover = scene.CreateGameObject("Cover", root);
    cover->AddComponent<RectTransform>()->Stretch();
    auto* image = cover->AddComponent<Image>();
    image->sprite = Resources::LoadSprite("Textures/ui/white");
    image->color = Color(0.05f, 0.33f, 0.62f, 1.0f);
    cover->AddComponent<ScreenCover>()->waiting = waiting;
    auto* lift = scene.CreateGameObject("Lift")->AddComponent<LiftCover>();
    lift->cover = cover;
    lift->frames = coveredFrames;

    render::Renderer renderer;
    if (!renderer.Init(rendertest::kTestWidth, rendertest::kTestHeight)) {
        ADD_FAILURE() << "the renderer did not start";
        return run;
    }
    renderer.sceneSamples = sceneSamples;
    // Both runs' text from the same atlas places, however the glyph worker was timed.
    renderer.font().FinishBaking();
    for (int i = 0; i < frames; ++i) {
        scene.Frame(1.0f / 60.0f);
        renderer.Render(scene);
        Frame& f = run.frames.emplace_back();
        f.width = rendertest::kTestWidth;
        f.height = rendertest::kTestHeight;
        ReadFramePixels(f.width, f.height, f.rgba);
        run.uploads.push_back(renderer.stats().uploads);
    }
    return run;
}

// Pixels whose colour differs by more than a rounding step.
int PixelsApart(const Frame& a, const Frame& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            Pixel p = a.At(x, y), q = b.At(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 3;
        }
    return n;
}

// Behind a waiting cover the renderer prepares the scene (textures and meshes uploaded, static
// batches built) so the frame in which the cover lifts has nothing left to send; nothing of
// it shows, under the cover or in the frames after it.
// The same with one sample a pixel and with four (the warm-up's target is multisampled too).
class RenderWarmupTest : public ::testing::TestWithParam<int> {};

TEST_P(RenderWarmupTest, TheFrameTheCoverLiftsFindsTheSceneUploadedAndLooksTheSame) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    const int covered = 20, frames = 24;
    CoveredRun warmed = RenderUnderCover(true, covered, frames, GetParam());
    CoveredRun plain = RenderUnderCover(false, covered, frames, GetParam());
    ASSERT_EQ(warmed.frames.size(), static_cast<size_t>(frames));
    ASSERT_EQ(plain.frames.size(), static_cast<size_t>(frames));
    const size_t lifted = covered - 1;  // the frame whose Update took the cover away
    EXPECT_EQ(warmed.uploads[lifted], 0);
    EXPECT_GT(plain.uploads[lifted], 0);
    for (size_t i = 0; i < static_cast<size_t>(frames); ++i)
        EXPECT_EQ(PixelsApart(warmed.frames[i], plain.frames[i]), 0) << "frame " << i;
    // Under the cover its colour, even where the warm-up's own target was shown; then the sky.
    Pixel corner = warmed.frames[lifted - 1].At(2, rendertest::kTestHeight - 3), sky = warmed.frames[lifted].At(270, 20);
    EXPECT_LT(std::abs(corner.r - 13) + std::abs(corner.g - 84) + std::abs(corner.b - 158), 6) << corner.r << "," << corner.g << "," << corner.b;
    EXPECT_GT(sky.b, 150);
}

INSTANTIATE_TEST_SUITE_P(SceneSamples, RenderWarmupTest, ::testing::Values(1, 4));

// The test scene drawn frame after frame at the render scale `scaleAt(frame)` gives.
std::vector<Frame> RenderAtScales(int frames, const std::function<float(int)>& scaleAt) {
    std::vector<Frame> out;
    HiddenGlWindow gl;
    if (!gl.Open(rendertest::kTestWidth, rendertest::kTestHeight)) {
        ADD_FAILURE() << "no GL context: " << SDL_GetError();
        return out;
    }
    Screen::SetSize(rendertest::kTestWidth, rendertest::kTestHeight);
    Scene scene;
    rendertest::BuildRenderTestScene(scene, {false, true, false, false});
    render::Renderer renderer;
    if (!renderer.Init(rendertest::kTestWidth, rendertest::kTestHeight)) {
        ADD_FAILURE() << "the renderer did not start";
        return out;
    }
    renderer.font().FinishBaking();
    for (int i = 0; i < frames; ++i) {
        renderer.renderScale = scaleAt(i);
        scene.Frame(1.0f / 60.0f);
        renderer.Render(scene);
        Frame& f = out.emplace_back();
        f.width = rendertest::kTestWidth;
        f.height = rendertest::kTestHeight;
        ReadFramePixels(f.width, f.height, f.rgba);
    }
    return out;
}

// A lower render scale is drawn into the corner of the buffers the higher one left (no new
// ones mid-race): the frames come out as they do at that scale from the start, the sea's
// foam (which reads the scene's depth) included, and no line of the older, larger frame shows
// along the top and right edges. A few pixels may differ where the upscale's filter blends in
// the scene beyond the picture's edge (alone it repeats the edge) or a triangle's edge falls a
// rounding step apart: drawn over the old frame's texels, the edges came out 1344 apart.
TEST(RenderPixelTest, ALowerScaleInTheBuffersOfAHigherLooksAsItDoesAlone) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    const int frames = 6;
    std::vector<Frame> stepped = RenderAtScales(frames, [](int frame) { return frame < 3 ? 1.0f : 0.5f; });
    std::vector<Frame> alone = RenderAtScales(frames, [](int) { return 0.5f; });
    ASSERT_EQ(stepped.size(), static_cast<size_t>(frames));
    ASSERT_EQ(alone.size(), static_cast<size_t>(frames));
    EXPECT_GT(PixelsApart(stepped[2], alone[2]), 1000) << "the two scales look alike";
    for (int i = 3; i < frames; ++i) EXPECT_LT(PixelsApart(stepped[i], alone[i]), 100) << "frame " << i;
}

// New buffers only when the scene outgrows them; Refit sizes them anew, never under the scene.
TEST(SceneTargetTest, KeepsItsBuffersForASmallerSceneUntilRefit) {
    ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    HiddenGlWindow gl;
    ASSERT_TRUE(gl.Open(64, 64)) << SDL_GetError();
    render::SceneTarget target;
    struct Step {
        int width, height;  // drawn (Ensure) or the buffers asked for (Refit)
        bool refit;
        int bufferWidth, bufferHeight;
    };
    const Step steps[] = {
        {100, 80, false, 100, 80}, {50, 40, false, 100, 80}, {100, 80, false, 100, 80}, {120, 60, false, 120, 60},
        {50, 40, false, 120, 60},  {60, 50, true, 60, 50},   {10, 10, true, 50, 40},
    };
    for (const Step& s : steps) {
        if (s.refit) target.Refit(s.width, s.height);
        else target.Ensure(s.width, s.height);
        EXPECT_EQ(target.bufferWidth(), s.bufferWidth) << s.width << "x" << s.height << (s.refit ? " refit" : "");
        EXPECT_EQ(target.bufferHeight(), s.bufferHeight) << s.width << "x" << s.height << (s.refit ? " refit" : "");
    }
    EXPECT_EQ(target.width(), 50);
    EXPECT_EQ(target.height(), 40);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(RenderShaderTest, VersionLineFollowsTheContext) {
    const std::string es = "#version 300 es\nprecision highp float;\n";
    EXPECT_EQ(render::AdaptShaderSource(es, false), es);
    EXPECT_EQ(render::AdaptShaderSource(es, true), "#version 330 core\nprecision highp float;\n");
}

TEST(AppArgumentsTest, ScreenshotArgument) {
    struct Case {
        const char* text;
        bool ok;
        float time;
        const char* file;
    } cases[] = {
        {"2.5:shot.png", true, 2.5f, "shot.png"}, {"0:a/b.png", true, 0.0f, "a/b.png"},
        {"shot.png", false, 0, ""},               {":shot.png", false, 0, ""},
        {"3:", false, 0, ""},                     {"-1:x.png", false, 0, ""},
        {"abc:x.png", false, 0, ""},              {"nan:x.png", false, 0, ""},
    };
    Log::SetSink([](LogLevel, std::string_view) {});
    for (const Case& c : cases) {
        std::pair<float, std::string> out;
        EXPECT_EQ(ParseScreenshotArgument(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(out.first, c.time);
            EXPECT_EQ(out.second, c.file);
        }
    }
    Log::SetSink({});
}

}  // namespace
