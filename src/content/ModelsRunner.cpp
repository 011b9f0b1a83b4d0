// The runner: a chunky low-poly athlete on the engine's figure skeleton (FigurePose.h). Clothes carry the body
// texture times the tint; hair and shoes take the secondary tint.
#include "content/GameModels.h"
#include "platform/render/FigurePose.h"

namespace content {

using namespace platform;
using namespace platform::render;

namespace {

// `far`: the same figure with fewer facets and no face, for runners a few dozen pixels tall.
void BuildRunnerShape(MeshBuilder& b, Model& model, bool far) {
    model.skinned = true;
    const int round = far ? 5 : 8, neck = far ? 4 : 6, sphere = far ? 0 : 1;
    const Color skin = Color::Hex(0xf2c39b);
    const Color dark = Color::Hex(0x2a2230);
    auto part = [&](int bone, Color c, Paint p) {
        b.bone = bone;
        b.color = c;
        b.paint = p;
    };
    // shorts and hips
    part(BoneHips, Color::white(), Paint::TintAndTexture());
    b.Box({0, 0.93f, 0}, {0.36f, 0.22f, 0.24f});
    // torso, a little wider at the shoulders
    b.scale = {1, 1, 0.68f};
    b.Cylinder({0, 1.02f, 0}, 0.48f, 0.18f, 0.23f, round);
    b.scale = {1, 1, 1};
    // number panel on the back stays in the texture; a collar in the secondary tint
    if (!far) {
        part(BoneSpine, Color::white(), Paint::Tint2());
        b.scale = {1, 1, 0.7f};
        b.Cylinder({0, 1.49f, 0}, 0.03f, 0.12f, 0.11f, round, false);
        b.scale = {1, 1, 1};
    }
    // head, hair, eyes, nose
    part(BoneHead, skin, Paint::None());
    b.Cylinder({0, 1.5f, 0}, 0.07f, 0.06f, 0.06f, neck);
    b.Sphere({0, 1.68f, 0.0f}, {0.165f, 0.175f, 0.165f}, sphere);
    if (!far) b.Box({0, 1.66f, 0.165f}, {0.04f, 0.05f, 0.04f});
    part(BoneHead, Color::Hex(0x5a3a22), Paint::Tint2());
    b.Sphere({0, 1.74f, -0.02f}, {0.175f, 0.12f, 0.175f}, sphere);
    if (!far) {
        part(BoneHead, dark, Paint::None());
        b.Box({-0.06f, 1.69f, 0.155f}, {0.035f, 0.045f, 0.02f});
        b.Box({0.06f, 1.69f, 0.155f}, {0.035f, 0.045f, 0.02f});
    }
    // arms: sleeves in the clothes, forearms and hands in skin
    for (int side = -1; side <= 1; side += 2) {
        int upper = side < 0 ? BoneUpperArmL : BoneUpperArmR;
        int lower = side < 0 ? BoneLowerArmL : BoneLowerArmR;
        float x = 0.25f * side;
        part(upper, Color::white(), Paint::TintAndTexture());
        b.Beam({x, 1.47f, 0}, {x, 1.16f, 0}, 0.12f);
        part(lower, skin, Paint::None());
        b.Beam({x, 1.18f, 0}, {x, 0.92f, 0}, 0.095f);
        b.Box({x, 0.87f, 0}, {0.09f, 0.1f, 0.1f});
        // legs: thighs in the shorts, shins in skin, shoes in the secondary tint with a white sole
        int thigh = side < 0 ? BoneThighL : BoneThighR;
        int shin = side < 0 ? BoneShinL : BoneShinR;
        float lx = 0.11f * side;
        part(thigh, Color::white(), Paint::TintAndTexture());
        b.Beam({lx, 0.95f, 0}, {lx, 0.5f, 0}, 0.15f);
        part(shin, skin, Paint::None());
        b.Beam({lx, 0.52f, 0}, {lx, 0.1f, 0}, 0.12f);
        part(shin, Color::Hex(0xe8483c), Paint::Tint2());
        b.Box({lx, 0.07f, 0.05f}, {0.13f, 0.11f, 0.27f});
        part(shin, Color::white(), Paint::None());
        if (!far) b.Box({lx, 0.01f, 0.05f}, {0.14f, 0.03f, 0.28f});
    }
}

}  // namespace

void BuildRunner(MeshBuilder& b, int, Model& model) {
    BuildRunnerShape(b, model, false);
    // Under about 50 pixels tall the plainer figure does.
    model.farKind = "runnerFar";
    model.farPixels = 48.0f;
}

void BuildRunnerFar(MeshBuilder& b, int, Model& model) { BuildRunnerShape(b, model, true); }

}  // namespace content
