/*
 * Builds one fixed scene for looking at the renderer: sea, road, pillars, runners and a marker are
 * always there, while props, particles, a UI panel and screen effects depend on the options. Model
 * places a named model and hands back its object, so that the caller can parent, rescale or
 * recolour it. RoadMesh and StripeTexture make the road's shape and picture in code. Nothing is
 * drawn at random, so the same options ask for the same layout each time. Heights hang together:
 * the road's top is at y = 0.3 and the water at y = -1.5.
 */
#include "RenderTestScene.h"

#include <cmath>
#include <string>
#include <string_view>

#include "content/GameModels.h"
#include "content/ProceduralArt.h"
#include "content/RunnerAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/services/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/visual/Camera.h"
#include "platform/visual/Environment.h"
#include "platform/visual/Light.h"
#include "platform/visual/Material.h"
#include "platform/visual/MeshRenderer.h"
#include "platform/visual/ModelRenderer.h"
#include "platform/visual/ParticleSystem.h"
#include "platform/visual/ScreenEffects.h"
#include "platform/visual/SpriteRenderer.h"
#include "platform/visual/TextRenderer.h"

namespace rendertest {
using namespace platform;

namespace {

// The kind serves twice, as the object's name and as the model to draw. What the arguments cannot
// say, such as a second tint, a parent or a different scale for each axis, the caller sets on the
// object returned.
GameObject* Model(Scene& s, const char* kind, Vector3 at, Color tint = Color::white(), float yaw = 0, float scale = 1,
                  int variant = 0) {
    GameObject* o = s.CreateGameObject(kind);
    o->transform().SetPosition(at);
    o->transform().SetEulerAngles({0, yaw, 0});
    o->transform().SetLocalScale({scale, scale, scale});
    auto* m = o->AddComponent<ModelRenderer>();
    m->model = kind;
    m->tint = tint;
    m->variant = variant;
    return o;
}

// A straight road 10 m wide from z = -20 to 400: surface, then the left and right kerbs.
MeshPtr RoadMesh() {
    // 61 rows of 6 vertices, 7 m apart, make 60 segments.
    auto mesh = std::make_shared<Mesh>();
    const int rows = 60;
    // x = -5 and x = 5 appear twice because kerb and surface meet there: each side needs its own
    // vertex to carry its own texture coordinates.
    const float xs[6] = {-5.6f, -5.0f, -5.0f, 5.0f, 5.0f, 5.6f};
    for (int r = 0; r <= rows; ++r) {
        // The product is a float before the division, so no row is lost to integer rounding: row 1
        // lies at -20 + 420 / 60 = -13.
        float z = -20.0f + 420.0f * r / rows;
        for (int k = 0; k < 6; ++k) {
            // The outer edges are 5 cm lower than the road, so the kerbs slope outwards.
            mesh->vertices.push_back({xs[k], k == 0 || k == 5 ? 0.25f : 0.3f, z});
            // On the surface u goes from 0 at x = -5 to 1 at x = 5, and v grows by 1 every 10 m,
            // from -2 to 40. One copy of the texture therefore covers 10 by 10 m and repeats along
            // the road.
            mesh->uv.push_back({k < 3 ? (k == 1 ? 1.0f : 0.0f) : (xs[k] + 5.0f) / 10.0f, z / 10.0f});
        }
    }
    std::vector<uint32_t> surface, left, right;
    for (int r = 0; r < rows; ++r) {
        // Joins columns a and b of row r to the same columns of the next row, 6 vertices on. For r
        // = 2 the surface (2, 3) gives 14, 15, 20 and 21, as triangles 14-20-15 and 15-20-21. Both
        // wind the same way, as the sea's do; swapping two indices would turn a triangle's face
        // down.
        auto quad = [&](std::vector<uint32_t>& out, uint32_t a, uint32_t b) {
            uint32_t i0 = static_cast<uint32_t>(r * 6) + a, i1 = static_cast<uint32_t>(r * 6) + b;
            uint32_t j0 = i0 + 6, j1 = i1 + 6;
            out.insert(out.end(), {i0, j0, i1, i1, j0, j1});
        };
        quad(left, 0, 1);
        quad(surface, 2, 3);
        quad(right, 4, 5);
    }
    // The submesh numbers must keep the order of the road's material list: surface, left kerb,
    // right kerb.
    mesh->SetTriangles(surface, 0);
    mesh->SetTriangles(left, 1);
    mesh->SetTriangles(right, 2);
    // Normals come from the triangles, so this has to follow all three SetTriangles calls.
    mesh->RecalculateNormals();
    return mesh;
}

TexturePtr StripeTexture() {
    auto t = std::make_shared<Texture>("roadStripes", 64, 64, Color32{120, 124, 134, 255});
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The dash is 3 texels wide (x = 31 to 33) and is painted in rows 0 to 15 and 32 to
            // 47. With 64 texels to 10 m, that is a line about 0.47 m wide with dashes and gaps of
            // 2.5 m.
            bool line = (x > 30 && x < 34 && (y / 16) % 2 == 0);
            // A repeating grain in place of random noise, so that the picture is the same on each
            // run: n stays between 118 and 126, for example 118 + 20 % 9 = 120 at (1, 1). Even n +
            // 12 is at most 138 and fits a byte.
            uint8_t n = static_cast<uint8_t>(118 + ((x * 7 + y * 13) % 9));
            t->SetPixel(x, y, line ? Color32{245, 245, 245, 255} : Color32{n, static_cast<uint8_t>(n + 4), static_cast<uint8_t>(n + 12), 255});
        }
    return t;
}

}  // namespace

void BuildRenderTestScene(Scene& s, const RenderTestOptions& options) {
    // Both registrations stay ahead of the rest, which asks for models, textures and effects by
    // name.
    content::RegisterArt();
    content::RegisterRenderContent();
    GameObject* cam = s.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // The position is set before LookAt, because the direction to the target depends on where the
    // camera stands.
    cam->transform().SetPosition(options.close ? Vector3{-7, 3.5f, -2} : Vector3{0, 7, -16});
    cam->transform().LookAt(options.close ? Vector3{-2, 1.0f, 10} : Vector3{0, 1.5f, 12});
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 60;
    // The sea reaches 1500 m from the origin, so straight ahead it runs on past this distance and
    // its edge does not show.
    camera->farClipPlane = 1200;
    if (options.streaks) cam->AddComponent<ScreenEffects>();

    GameObject* sun = s.CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    s.CreateGameObject("Environment")->AddComponent<Environment>();

    // the sea
    GameObject* sea = s.CreateGameObject("Water");
    auto quad = std::make_shared<Mesh>();
    // The water's height is in the vertices, not in the object's position. Buoys, island and
    // lighthouse below use the same -1.5 as their base.
    quad->vertices = {{-1500, -1.5f, -1500}, {1500, -1.5f, -1500}, {1500, -1.5f, 1500}, {-1500, -1.5f, 1500}};
    quad->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
    quad->RecalculateNormals();
    sea->AddComponent<MeshFilter>()->mesh = quad;
    sea->AddComponent<MeshRenderer>()->SetMaterial(Material::Make("Water", Color::white(), ShaderKind::Water));

    // the road with its three materials and a tiled texture
    GameObject* road = s.CreateGameObject("Road");
    road->AddComponent<MeshFilter>()->mesh = RoadMesh();
    auto* rr = road->AddComponent<MeshRenderer>();
    rr->isStatic = true;
    auto surface = Material::Make("RoadSurface", Color::white());
    surface->mainTexture = StripeTexture();
    surface->mainTextureScale = {1, 1};
    // One material for each submesh, in the order RoadMesh numbered them.
    rr->materials = {surface, Material::Make("KerbLeft", Color::Hex(0xe8483c)), Material::Make("KerbRight", Color::Hex(0xe8483c))};

    // pillars under the road, so the sea's foam has something to hug
    for (int i = 0; i < 6; ++i) {
        GameObject* p = s.CreateGameObject("Pillar");
        auto box = std::make_shared<Mesh>();
        const float h = 0.6f;
        box->vertices = {{-h, -4, -h}, {h, -4, -h}, {h, 0.2f, -h}, {-h, 0.2f, -h}, {-h, -4, h}, {h, -4, h}, {h, 0.2f, h}, {-h, 0.2f, h}};
        // Only the four sides, two triangles each. Top and bottom are left open: the top at 0.2 is
        // under the road's surface at 0.3, and the bottom at -4 is well under the water.
        box->SetTriangles({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 7, 3, 0, 4, 7, 1, 2, 6, 1, 6, 5}, 0);
        box->RecalculateNormals();
        // Even pillars stand on the left, odd ones on the right, every 30 m from z = 15 to 165.
        p->transform().SetPosition({i % 2 ? 4.0f : -4.0f, 0, 15.0f + 30.0f * i});
        p->AddComponent<MeshFilter>()->mesh = box;
        auto* pr = p->AddComponent<MeshRenderer>();
        pr->isStatic = true;
        pr->SetMaterial(Material::Make("Pillar", Color::Hex(0xd8d2c4)));
    }

    // sixteen runners in four rows, each in a different state
    const char* states[] = {"Run", "Idle", "Run", "Dancing", "Run", "Falling", "Run", "Upset"};
    auto bodies = Resources::LoadTextures("Textures/bodies");
    auto flags = Resources::LoadSprites("Textures/flags");
    for (int i = 0; i < 16; ++i) {
        // Column from the remainder, row from the integer quotient: runner 5 stands in column 1 of
        // row 1, at x = -1.2 and z = 7.
        float x = -3.6f + (i % 4) * 2.4f;
        float z = 2.0f + (i / 4) * 5.0f;
        GameObject* runner = Model(s, "runner", {x, 0.3f, z}, Color::white(), 0, 1.4f);
        auto* model = runner->GetComponent<ModelRenderer>();
        // The textures go round again when there are fewer than sixteen. The check for an empty
        // list also keeps the remainder from dividing by zero.
        if (!bodies.empty()) model->texture = bodies[static_cast<size_t>(i) % bodies.size()];
        model->secondaryTint = Color::Hex(i % 2 ? 0x2a9df4 : 0xffd23f);
        auto* anim = runner->AddComponent<Animator>(content::RunnerAnimator());
        std::string_view state = states[i % 8];
        // The flags are set to agree with the state that Play starts below. Idle and Upset have no
        // flag here, so for them all three are false.
        anim->SetBool("IsRunning", state == "Run");
        anim->SetBool("IsDancing", state == "Dancing");
        anim->SetBool("IsFalling", state == "Falling");
        // Speeds rise from 1.0 to 2.5, so the running ones do not move in step.
        anim->SetFloat("RunSpeed", 1.0f + 0.1f * i);
        anim->Play(state);
        GameObject* label = s.CreateGameObject("name", runner);
        // Local to a runner scaled by 1.4, so the name floats 2.25 * 1.4 = 3.15 m above the feet.
        // The flag hangs on the name and moves with it.
        label->transform().SetLocalPosition({0, 2.25f, 0});
        auto* text = label->AddComponent<TextRenderer>();
        text->text = i == 0 ? "You" : "Runner " + std::to_string(i + 1);
        text->characterSize = 0.3f;
        text->faceCamera = true;
        if (!flags.empty()) {
            GameObject* flag = s.CreateGameObject("flag", label);
            flag->transform().SetLocalPosition({-0.0f, 0.35f, 0});
            auto* sr = flag->AddComponent<SpriteRenderer>();
            sr->sprite = flags[static_cast<size_t>(i) % flags.size()];
            sr->size = {0.5f, 0.34f};
        }
        // Model places things in the world, so the shadow is parented first and then given its
        // local place and scale. Setting them before SetParent would leave the result to how
        // parenting treats them.
        GameObject* shadow = Model(s, "shadow", {0, 0, 0});
        shadow->transform().SetParent(&runner->transform(), false);
        // Lifted a little off the road, or the two surfaces would fight over the same depth.
        shadow->transform().SetLocalPosition({0, 0.01f, 0});
        shadow->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // A single crown is enough to show one worn: it goes to the second runner of the second
        // row, who is in the Falling state.
        if (i == 5) {
            GameObject* crown = Model(s, "crown", {0, 0, 0}, Color::white());
            crown->transform().SetParent(&runner->transform(), false);
            crown->transform().SetLocalPosition({0, 2.0f, 0});
        }
    }

    // "100m" lying on the road
    GameObject* marker = s.CreateGameObject("marker");
    // 2 cm above the road's surface, for the same reason as the shadows; the turn by 90 degrees
    // below lays the upright text flat.
    marker->transform().SetPosition({0, 0.32f, 30});
    marker->transform().SetEulerAngles({90, 0, 0});
    auto* text = marker->AddComponent<TextRenderer>();
    text->text = "100m";
    text->characterSize = 1.6f;
    text->color = Color(1, 1, 1, 0.85f);

    if (options.props) {
        Model(s, "smallTrampoline", {-2.5f, 0.3f, 30}, Color::Hex(0x2a9df4));
        Model(s, "bigTrampoline", {12, -1.2f, 60}, Color::Hex(0xff4d6d), 0, 1.0f)->GetComponent<ModelRenderer>()->secondaryTint = Color::white();
        // A wall of three by three, with x from -1 to 1 and y from 0.8 to 2.8 in steps of 1 m.
        for (int i = 0; i < 9; ++i) Model(s, "wallBox", {-1.0f + (i % 3), 0.8f + (i / 3), 40}, Color::Hex(0xffb000));
        Model(s, "obstacle", {3, 0.3f, 26}, Color::Hex(0xe8483c));
        Model(s, "movingObstacle", {-3, 0.3f, 50}, Color::Hex(0x9b5de5), 0, 1, 0);
        Model(s, "powerup", {1.5f, 0.3f, 24}, Color::Hex(0xffd400));
        Model(s, "balloon", {6.5f, 0.3f, 22}, Color::Hex(0xff4d6d));
        Model(s, "balloon", {-6.5f, 0.3f, 28}, Color::Hex(0x3ddc84));
        Model(s, "startGate", {0, 0.3f, 70}, Color::Hex(0x2a9df4));
        Model(s, "finishGate", {0, 0.3f, 120}, Color::Hex(0xe8483c));
        Model(s, "finishLine", {0, 0.3f, 120});
        Model(s, "buoy", {9, -1.5f, 20});
        Model(s, "buoy", {-10, -1.5f, 34}, Color::white(), 0, 1, 1);
        // The scale for each axis replaces the uniform one that Model has just set; the island
        // below does the same.
        Model(s, "waterRock", {-14, -4.0f, 40}, Color::white(), 30, 1.0f)->transform().SetLocalScale({4.5f, 7.0f, 4.5f});
        Model(s, "island", {-60, -1.5f, 160}, Color::Hex(0xf2dca0), 0, 1.0f, 1)->transform().SetLocalScale({26.0f, 2.5f, 20.0f});
        Model(s, "palm", {-58, -0.6f, 158}, Color::white(), 0, 1.0f);
        Model(s, "palm", {-66, -0.6f, 164}, Color::white(), 40, 1.2f, 1);
        Model(s, "lighthouse", {70, -1.5f, 220});
        Model(s, "rock", {62, -1.5f, 200}, Color::white(), 0, 2.0f, 2);
        Model(s, "dolphin", {-16, -0.8f, 60}, Color::white(), 20, 1.0f);
        Model(s, "gull", {5, 12, 40}, Color::white(), -30, 1.5f);
        Model(s, "gull", {8, 13, 44}, Color::white(), -20, 1.5f);
        Model(s, "podium", {20, -1.0f, 90}, Color::Hex(0x2a9df4), -30);
        Model(s, "mysteryThing", {-20, -1.0f, 90}, Color::Hex(0x00c2c7));
        GameObject* crowd = s.CreateGameObject("crowd");
        crowd->AddComponent<Animator>(AnimatorGraphs::Prop("Cheer", 1.0f));
        for (int i = 0; i < 40; ++i) {
            // Ten rows of four: each column is 0.9 m further out and 0.3 m higher, like the steps
            // of a stand. The index is passed as the variant, so each fan asks for a different
            // one.
            GameObject* fan = Model(s, "spectator", {8.5f + (i % 4) * 0.9f, 0.3f + (i % 4) * 0.3f, 60.0f + (i / 4) * 1.0f}, Color::white(), -90, 1, i);
            // The fans are placed in world coordinates before they are parented, hence true here
            // where the runner's shadow and crown pass false.
            fan->transform().SetParent(&crowd->transform(), true);
        }
    }

    if (options.particles) {
        GameObject* c = s.CreateGameObject("confetti");
        c->transform().SetPosition({0, 4, 60});
        auto* ps = c->AddComponent<ParticleSystem>();
        ps->effect = "confetti";
        // All three effects loop and start by themselves, so there is something to see whenever a
        // picture is taken.
        ps->loop = true;
        ps->playOnAwake = true;
        ps->rate = 30;
        GameObject* splash = s.CreateGameObject("splash");
        splash->transform().SetPosition({-7, -1.4f, 18});
        auto* sp = splash->AddComponent<ParticleSystem>();
        sp->effect = "splash";
        sp->loop = true;
        sp->rate = 25;
        sp->playOnAwake = true;
        GameObject* ripples = s.CreateGameObject("ripples");
        // Same spot as the splash, and 5 cm above the water so that the rings are not hidden by
        // it.
        ripples->transform().SetPosition({-7, -1.45f, 18});
        auto* rp = ripples->AddComponent<ParticleSystem>();
        rp->effect = "ripples";
        rp->loop = true;
        rp->rate = 2;
        rp->playOnAwake = true;
    }

    if (options.ui) {
        GameObject* canvasObject = s.CreateGameObject("Canvas");
        // Throughout the UI each object gets its RectTransform before the canvas, image or label
        // that goes with it.
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        GameObject* panel = s.CreateGameObject("Panel", canvasObject);
        auto* prt = panel->AddComponent<RectTransform>();
        // With both anchors at one point, sizeDelta is the panel's own size. It hangs by the
        // middle of its top edge, 60 units below the top of the canvas.
        prt->anchorMin = prt->anchorMax = {0.5f, 1.0f};
        prt->pivot = {0.5f, 1.0f};
        prt->anchoredPosition = {0, -60};
        prt->sizeDelta = {900, 220};
        auto* pimg = panel->AddComponent<Image>();
        pimg->sprite = Resources::LoadSprite("Textures/ui/roundedRect");
        pimg->color = Color(0.08f, 0.12f, 0.22f, 0.75f);
        GameObject* title = s.CreateGameObject("Title", panel);
        auto* trt = title->AddComponent<RectTransform>();
        trt->Stretch(30, 30, 90, 20);
        auto* label = title->AddComponent<Label>();
        // The tag colours only the race number; the rest keeps the label's own colour.
        label->SetText("RACE <color=#FFD23F>1</color> of 5");
        label->fontSize = 84;
        label->bold = true;
        GameObject* sub = s.CreateGameObject("Subtitle", panel);
        auto* srt = sub->AddComponent<RectTransform>();
        srt->Stretch(30, 30, 20, 130);
        auto* sl = sub->AddComponent<Label>();
        sl->SetText("Drag to steer, hit the trampolines!");
        sl->fontSize = 44;
        sl->color = Color(0.85f, 0.9f, 1.0f, 1.0f);
        GameObject* button = s.CreateGameObject("StartButton", canvasObject);
        auto* brt = button->AddComponent<RectTransform>();
        // The panel's layout turned over: fixed by the bottom edge, 160 units up.
        brt->anchorMin = brt->anchorMax = {0.5f, 0.0f};
        brt->pivot = {0.5f, 0.0f};
        brt->anchoredPosition = {0, 160};
        brt->sizeDelta = {620, 170};
        auto* bimg = button->AddComponent<Image>();
        bimg->sprite = Resources::LoadSprite("Textures/ui/roundedRect");
        bimg->color = Color::Hex(0x3ddc84);
        button->AddComponent<Button>();
        GameObject* blabel = s.CreateGameObject("Text", button);
        blabel->AddComponent<RectTransform>()->Stretch();
        auto* bl = blabel->AddComponent<Label>();
        bl->SetText("START");
        bl->fontSize = 80;
        bl->bold = true;
        GameObject* ring = s.CreateGameObject("Loading", canvasObject);
        auto* rrt = ring->AddComponent<RectTransform>();
        rrt->anchorMin = rrt->anchorMax = {1.0f, 0.0f};
        rrt->pivot = {1.0f, 0.0f};
        // 420 units up keeps the ring clear of the button, whose top is at 160 + 170 = 330.
        rrt->anchoredPosition = {-40, 420};
        rrt->sizeDelta = {140, 140};
        auto* rimg = ring->AddComponent<Image>();
        rimg->color = Color::Hex(0xffd23f);
        rimg->type = ImageType::Filled;
        rimg->fillMethod = FillMethod::Radial360;
        // 0.7 of a full turn: 252 of 360 degrees are drawn.
        rimg->SetFillAmount(0.7f);
    }
}

}  // namespace rendertest
