/*
 * Holds the GLSL programs as raw strings, each starting directly with its #version line because
 * GLSL wants that directive first. A vertex stage hands its results to the fragment stage through
 * out and in variables matched by name and type, so a change to one must be made in its partner
 * too. The streak fragment has no vertex stage of its own and reads the outputs of the overlay
 * one. Attribute names are shared but their meaning is not: aPaint holds tint weights, texture
 * weight and bone number for scene meshes, but drawing modes for billboards and overlays. Lighting
 * is worked out per vertex for the scene, while water, sky and text do their costly work per
 * pixel.
 */
#include "platform/render/Shaders.h"

namespace platform::render::shaders {

// SKINNED (the posed figures) and the plain instanced path are two programs built from this source.
const char* const kSceneVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec4 aPaint;
in mat4 aModel;
in vec4 aTint;
in vec4 aTint2;
in vec4 aParams;   // x phase, y animation amount, z spin (degrees per second), w bob height
uniform mat4 uViewProj;
uniform float uTime;
#ifdef SKINNED
uniform vec4 uBones[33];  // 11 bones, 3 rows each
#else
uniform vec4 uAnim;       // x mode (1 cheer, 2 flap, 3 sway), y frequency
#endif
uniform vec4 uUvTransform;  // xy scale, zw offset
uniform int uLit;
uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec2 uFog;          // start, end
uniform float uSmoothness;
out vec2 vUv;
out vec4 vBase;       // vertex colour times the tints that apply
out vec4 vLight;      // rgb: light falling on the surface, a: fog
out vec3 vSpecular;
out float vTextured;  // how much the texture applies
out vec3 vToCamera;

void main() {
    vec3 p = aPosition;
    vec3 n = aNormal;
    int bone = int(aPaint.w * 255.0 + 0.5);
#ifdef SKINNED
    vec4 r0 = uBones[bone * 3], r1 = uBones[bone * 3 + 1], r2 = uBones[bone * 3 + 2];
    vec4 hp = vec4(p, 1.0);
    p = vec3(dot(r0, hp), dot(r1, hp), dot(r2, hp));
    vec4 hn = vec4(n, 0.0);
    n = vec3(dot(r0, hn), dot(r1, hn), dot(r2, hn));
#else
    int mode = int(uAnim.x + 0.5);
    if (mode != 0) {
        float s = sin(uTime * uAnim.y + aParams.x);
        if (mode == 1) {  // cheering: hop, arms (bone 1) pump
            p.y += max(0.0, s) * 0.25 * aParams.y;
            if (bone == 1) p.y += (0.5 + 0.5 * sin(uTime * uAnim.y * 2.0 + aParams.x)) * 0.35 * aParams.y;
        } else if (mode == 2) {  // wings (bone 1) flap
            if (bone == 1) p.y += s * abs(p.x) * 0.7;
        } else if (mode == 3) {  // swaying tops
            p.x += s * max(p.y, 0.0) * max(p.y, 0.0) * 0.004 * aParams.y;
        }
    }
    if (aParams.z != 0.0) {
        float a = radians(uTime * aParams.z + aParams.x * 57.0);
        float c = cos(a), si = sin(a);
        p = vec3(c * p.x + si * p.z, p.y, -si * p.x + c * p.z);
        n = vec3(c * n.x + si * n.z, n.y, -si * n.x + c * n.z);
    }
    if (aParams.w != 0.0) p.y += aParams.w * sin(uTime * 2.0 + aParams.x);
#endif
    vec4 world = aModel * vec4(p, 1.0);
    // Lighting per vertex: the models are flat-shaded low-poly shapes, so a face lights evenly,
    // and software GL draws far faster with the work out of the pixels.
    vec3 toCamera = uCameraPos - world.xyz;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);
    vec3 light = vec3(1.0);
    vec3 specular = vec3(0.0);
    if (uLit == 1) {
        vec3 nn = normalize(mat3(aModel) * n);
        if (dot(nn, v) < 0.0) nn = -nn;
        float wrap = max(dot(nn, uLightDir) * 0.8 + 0.2, 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, nn.y * 0.5 + 0.5);
        float facing = 1.0 - max(dot(nn, v), 0.0);
        light = ambient + uLightColor * wrap + uAmbientSky * (facing * facing * facing * 0.18);
        vec3 h = normalize(uLightDir + v);
        specular = uLightColor * (pow(max(dot(nn, h), 0.0), 8.0 + 56.0 * uSmoothness) * uSmoothness * 0.6);
    }
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
    vLight = vec4(light, fog * fog * (3.0 - 2.0 * fog));
    vToCamera = toCamera;
    vSpecular = specular;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vec4 base = aColor;
    base.rgb *= mix(vec3(1.0), aTint.rgb, aPaint.x);
    base.rgb *= mix(vec3(1.0), aTint2.rgb, aPaint.y);
    base.a *= mix(1.0, aTint.a, aPaint.x);
    vBase = base;
    vTextured = aPaint.z;
    gl_Position = uViewProj * world;
}
)";

// Textures and near fading are applied here to the colour lit per vertex. vTextured blends the
// texture in: 0 leaves the vertex colour alone, 1 multiplies fully. The eye distance is taken from
// the interpolated vector, since the distance itself does not vary linearly across a face. With
// uNearFade at (2, 4), a fragment 3 away gives near = 0.5 and keeps half its alpha. Subtracting
// vToCamera.y from the camera's height gives back world height for the overhead test, and min()
// lets the stronger fade win. Fog comes last, so it covers highlights and emission too.
const char* const kSceneFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vBase;
in vec4 vLight;
in vec3 vSpecular;
in float vTextured;
in vec3 vToCamera;
uniform sampler2D uTexture;
uniform vec2 uNearFade;  // scenery closer to the camera than x is gone, beyond y whole (y 0: off)
uniform vec4 uOverhead;  // above height x (world y) it is gone closer than y, whole beyond z
uniform float uFadeCut;  // fading fragments less opaque than this are dropped
uniform vec3 uCameraPos;
uniform int uHasTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uFogColor;
out vec4 fragColor;

void main() {
    vec4 base = vBase * uColor;
    if (uHasTexture == 1) {
        vec4 t = texture(uTexture, vUv);
        base.rgb *= mix(vec3(1.0), t.rgb, vTextured);
        base.a *= mix(1.0, t.a, vTextured);
    }
    if (base.a < 0.02) discard;
    if (uNearFade.y > 0.0) {
        float dist = length(vToCamera);
        float near = clamp((dist - uNearFade.x) / max(uNearFade.y - uNearFade.x, 0.01), 0.0, 1.0);
        // What stands overhead at the camera's height (a gate's crossbar) goes before it can
        // sweep across the view.
        float high = smoothstep(uOverhead.x - 0.5, uOverhead.x + 0.5, uCameraPos.y - vToCamera.y);
        near = min(near, mix(1.0, clamp((dist - uOverhead.y) / max(uOverhead.z - uOverhead.y, 0.01), 0.0, 1.0), high));
        // Drawn blended (see DrawFadingModels): the depth pass keeps only what is more than half
        // there, the colour pass all but what is gone.
        base.a *= near * near * (3.0 - 2.0 * near);
        if (base.a < uFadeCut) discard;
    }
    vec3 color = base.rgb * vLight.rgb + vSpecular + uEmission;
    fragColor = vec4(mix(color, uFogColor, vLight.a), base.a);
}
)";

// Waves are sampled at world x and z, so the pattern stays in place when the grid's centre moves.
// Clamping to uSeaRect folds outside vertices onto the border, where their triangles shrink to
// nothing. At aPosition.x = 0.25 and radius 240, t is 0.5 and the cell about 10.4. The shortest
// wave, about 11 long, is flat from a cell of 6.6, while the longest, about 30, still keeps over
// nine tenths of its height. A plain mesh has cell 0 and gets full waves. vNormal is left
// unnormalised because the fragment stage rescales it.
const char* const kWaterVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;
in vec2 aUv;
in mat4 aModel;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uWaveHeight;
uniform vec4 uGrid;     // the sea grid: xy centre (world x, z), z radius (0: draw the mesh as it is), w sea level
uniform vec4 uSeaRect;  // the sea's extent: min x, min z, max x, max z
out vec3 vWorld;
out vec3 vNormal;
out float vEyeDepth;

// How much of a wave of this wavelength a grid of this cell size can carry: a wave sampled at
// fewer than two vertices a wavelength folds into slow bands running across the sea, so it
// flattens out before that.
float Carried(float wavelength, float cell) {
    return 1.0 - smoothstep(wavelength * 0.3, wavelength * 0.6, cell);
}

// Three travelling waves; returns height and its slope.
vec3 Waves(vec2 p, float cell) {
    vec2 d0 = normalize(vec2(1.0, 0.35)), d1 = normalize(vec2(-0.4, 1.0)), d2 = normalize(vec2(0.8, -0.7));
    float k0 = 0.21, k1 = 0.33, k2 = 0.57;
    float a0 = 0.55 * Carried(6.2832 / k0, cell), a1 = 0.3 * Carried(6.2832 / k1, cell), a2 = 0.15 * Carried(6.2832 / k2, cell);
    float s0 = dot(d0, p) * k0 + uTime * 1.1, s1 = dot(d1, p) * k1 + uTime * 1.5, s2 = dot(d2, p) * k2 + uTime * 2.1;
    float h = a0 * sin(s0) + a1 * sin(s1) + a2 * sin(s2);
    vec2 g = d0 * (a0 * k0 * cos(s0)) + d1 * (a1 * k1 * cos(s1)) + d2 * (a2 * k2 * cos(s2));
    return vec3(h, g) * uWaveHeight;
}

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    float cell = 0.0;
    if (uGrid.z > 0.0) {
        vec2 xz = clamp(uGrid.xy + aPosition.xz * uGrid.z, uSeaRect.xy, uSeaRect.zw);
        world = vec4(xz.x, uGrid.w, xz.y, 1.0);
        // The grid's points sit at t|t| (t in steps of 1/24, the renderer's kSeaGridHalfCells),
        // so the spacing around a point grows with the square root of its distance.
        float t = sqrt(max(abs(aPosition.x), abs(aPosition.z)));
        cell = uGrid.z * (2.0 * t + 1.0 / 24.0) / 24.0;
    }
    vec3 w = Waves(world.xz, cell);
    world.y += w.x;
    vWorld = world.xyz;
    vNormal = vec3(-w.y, 1.0, -w.z);
    gl_Position = uViewProj * world;
    vEyeDepth = gl_Position.w;
}
)";

// Colour, foam and opacity depend on how much water lies in front of the scene behind it.
// LinearDepth turns stored depth back into eye distance, giving near for 0 and far for 1, so uClip
// must match the projection that wrote the depth. The result can then be compared with vEyeDepth,
// and max() stops nearer scenery from giving negative thickness. At thickness 2 the shallow term
// is about 0.41, and foam is gone from 1.6 onwards. Ripple stays within 0 to 1, so fading it
// towards 0.5 leaves no tilt. Fog is mixed after foam so that distant foam fades as well.
const char* const kWaterFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in float vEyeDepth;
uniform sampler2D uSceneDepth;
uniform vec2 uViewport;
uniform vec2 uClip;          // near, far
uniform vec2 uFog;
uniform float uTime;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uDeep;
uniform vec3 uShallow;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyTop;
uniform vec3 uFogColor;
uniform vec4 uColor;
out vec4 fragColor;

float LinearDepth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
// Cheap ripple patterns from crossed sines (software GL pays for every instruction here).
float Ripple(vec2 p, float t) {
    return 0.5 + 0.25 * sin(dot(p, vec2(1.7, 0.9)) + t) * sin(dot(p, vec2(-0.8, 1.3)) - t * 1.3)
               + 0.25 * sin(dot(p, vec2(2.9, -2.1)) + t * 1.9);
}

void main() {
    vec2 screen = gl_FragCoord.xy / uViewport;
    float sceneDepth = LinearDepth(texture(uSceneDepth, screen).r);
    float thickness = max(sceneDepth - vEyeDepth, 0.0);  // eye depth interpolates exactly

    vec3 toEye = uCameraPos - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / dist;
    // The sea a pixel covers: where it spans a good part of a ripple (or, farther, of a wave) the
    // pattern would only alias into bands, so it calms down to flat water there. Seen at a low
    // angle the ripples squeeze into stripes along the horizon even before that: calm them too.
    vec2 span = fwidth(vWorld.xz);
    float footprint = max(span.x, span.y);
    float rippled = (1.0 - smoothstep(0.25, 1.0, footprint)) * smoothstep(0.05, 0.3, v.y);
    float waved = 1.0 - smoothstep(2.0, 8.0, footprint);
    // small ripples on top of the big waves
    vec2 q = vWorld.xz * 0.6;
    float r1 = 0.5 + (Ripple(q, uTime * 1.2) - 0.5) * rippled;
    float r2 = 0.5 + 0.5 * sin(q.y * 1.9 - q.x * 0.7 + uTime * 1.7) * rippled;
    vec3 n = normalize(vec3(vNormal.x * waved, 1.0, vNormal.z * waved) + vec3(r1 - 0.5, 0.0, r2 - 0.5) * 0.35);

    // Distance terms per pixel: the grid's far cells are tens of metres wide, and fog stepping
    // linearly across them draws their rings on the sea.
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
    fog = fog * fog * (3.0 - 2.0 * fog);
    float nearSea = 1.0 - clamp(dist / 200.0, 0.0, 1.0);
    float crestNear = 1.0 - clamp(dist / 150.0, 0.0, 1.0);

    float shallow = exp(-thickness * 0.45);
    vec3 water = mix(uDeep, uShallow, shallow * 0.8 + 0.2 * nearSea);
    water *= uColor.rgb;
    float f1 = 1.0 - max(dot(n, v), 0.0);
    float f2 = f1 * f1;
    float fresnel = 0.04 + 0.96 * f2 * f2 * f1;
    vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(reflect(-v, n).y, 0.0, 1.0));
    vec3 color = mix(water, sky, fresnel * 0.7);
    vec3 h = normalize(uLightDir + v);
    color += uLightColor * pow(max(dot(n, h), 0.0), 180.0) * 1.4;

    // foam hugging whatever stands in the water (the road, rocks, islands), broken up by noise
    float edge = 1.0 - smoothstep(0.0, 1.6, thickness);
    float broken = r1 * 0.6 + r2 * 0.4;
    float foam = smoothstep(0.35, 0.75, edge * (0.55 + broken * 0.7));
    float crest = smoothstep(0.72, 0.95, r1 * r2 * 1.8) * 0.25 * crestNear;
    color = mix(color, vec3(0.97, 0.99, 1.0), clamp(foam + crest, 0.0, 1.0));

    color = mix(color, uFogColor, fog);
    float alpha = mix(0.82, 1.0, max(fresnel, foam)) * uColor.a;
    fragColor = vec4(color, alpha);
}
)";

// The positions are already in clip space, so x and y pass straight through. Each corner is
// unprojected at the far and the near plane, and the difference is a view direction free of the
// camera's position. Both points need their own division by w, because an inverse projection gives
// homogeneous coordinates. The direction keeps its length here and is normalised per pixel. Depth
// comes out as exactly 1, so over a buffer cleared to 1 the depth test must accept equal values.
const char* const kSkyVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec4 farPoint = uInvViewProj * vec4(aPosition.xy, 1.0, 1.0);
    vec4 nearPoint = uInvViewProj * vec4(aPosition.xy, -1.0, 1.0);
    vDir = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(aPosition.xy, 1.0, 1.0);  // at the far plane: only open pixels pass
}
)";

// The exponent 0.55 makes the gradient leave the horizon colour quickly: at up = 0.25 the mix is
// already about 0.47 towards the top colour. Haze adds 60 percent fog colour at the horizon and is
// gone once up reaches 1/12. The sun is two powers of the same cosine, a tight disc and a wide
// glow. Five degrees off the light they add about 0.26 and 0.11 of its colour. uLightDir must have
// unit length, or the powers blow up or vanish.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    float up = clamp(d.y, -1.0, 1.0);
    vec3 color = mix(uSkyHorizon, uSkyTop, pow(clamp(up, 0.0, 1.0), 0.55));
    color = mix(color, uFogColor, clamp(1.0 - up * 12.0, 0.0, 1.0) * 0.6);
    if (up < 0.0) color = uFogColor;
    float sun = max(dot(d, uLightDir), 0.0);
    color += uLightColor * (pow(sun, 400.0) * 1.2 + pow(sun, 12.0) * 0.12);
    fragColor = vec4(color, 1.0);
}
)";

// There is no model matrix here: corners must arrive already placed and turned in world space.
// aNormal plays no part in lighting and carries the outline colour instead, so the corners of a
// quad need equal aNormal and aPaint values for interpolation to leave them unchanged. The
// distance for fog is measured at the corners and interpolated between them.
const char* const kBillboardVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
in vec4 aPaint;     // x: 1 for SDF text; y: outline width; z: outline alpha
in vec3 aNormal;    // text: outline colour
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vUv;
out vec4 vColor;
out vec4 vMode;
out vec3 vOutline;
out float vDist;
void main() {
    vUv = aUv;
    vOutline = aNormal;
    vColor = aColor;
    vMode = aPaint;
    vDist = length(uCameraPos - aPosition);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// For text the texture holds a distance field whose glyph edge lies at 0.5. fwidth makes the
// smooth step about as wide as the pixel's own change in distance, and the floor of 0.02 keeps
// magnified text from getting a hard edge. An outline width of 0.12 moves the outer edge to 0.38,
// while fill picks between outline and text colour. Fog works in two ways: at fog 0.6, uFogAmount
// 1 tints the colour and keeps alpha, whereas 0 keeps the colour and leaves 0.4 of the alpha.
// Mixing fog colour into an additive draw would brighten the scene.
const char* const kBillboardFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vMode;
in vec3 vOutline;
in float vDist;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uFogAmount;  // 0 for additive draws, which fade instead
out vec4 fragColor;
void main() {
    vec4 c;
    if (vMode.x > 0.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d), 0.02);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float edge = 0.5 - vMode.y;
        float outline = smoothstep(edge - w, edge + w, d) * vMode.z;
        c.a = max(fill, outline) * vColor.a;
        c.rgb = mix(vOutline, vColor.rgb, fill);
    } else {
        c = texture(uTexture, vUv) * vColor;
    }
    if (c.a < 0.01) discard;
    float fog = clamp((vDist - uFog.x) / max(uFog.y - uFog.x, 1.0), 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor, fog * uFogAmount);
    c.a *= 1.0 - fog * (1.0 - uFogAmount);
    fragColor = c;
}
)";

// Pixels become clip coordinates with y flipped: on a 1280 by 720 screen, (320, 180) lands at
// (-0.5, 0.5). uScreen must therefore be the size the positions were laid out for. Depth is a
// constant 0, so overlapping elements depend on draw order. Mode and rectangle data should be
// equal on all corners of a quad, because they are interpolated like the rest.
const char* const kOverlayVertex = R"(#version 300 es
precision highp float;
in vec3 aPosition;   // pixels, y down
in vec2 aUv;
in vec4 aColor;
in vec4 aPaint;      // x: mode (0 texture, 1 SDF text, 2 rounded rect), y, z, w: per mode
in vec3 aNormal;     // rounded rect: half size in pixels (xy), corner radius (z)
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vMode;
out vec3 vRect;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aPaint;
    vRect = aNormal;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Mode and parameters arrive as bytes scaled to 0..1, so the mode is multiplied back by 255 and
// rounded. A text growth byte of 30 lowers the edge from 0.5 to about 0.38. The rectangle uses a
// signed distance, negative inside: with half size (50, 20) and radius 10, the point (50, 0) gives
// q = (10, -10) and distance 0, hence half coverage. The corner (50, 20) gives about 4.1 and is
// cut away. A blur byte of 0 still gets 0.75 pixels, which smooths the edge.
const char* const kOverlayFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vMode;
in vec3 vRect;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    int mode = int(vMode.x * 255.0 + 0.5);
    vec4 c;
    if (mode == 1) {           // SDF text; y: grows the glyph (outlines), z: softness (shadows)
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.01) + vMode.z * 0.25;
        float edge = 0.5 - vMode.y;
        float a = smoothstep(edge - w, edge + w, d);
        c = vec4(vColor.rgb, vColor.a * a);
    } else if (mode == 2) {    // rounded rectangle; uv is the position from its centre in pixels, z: blur
        vec2 q = abs(vUv) - vRect.xy + vRect.z;
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRect.z;
        float blur = max(vMode.z * 255.0, 0.75);
        float a = 1.0 - smoothstep(-blur, blur, dist);
        c = vec4(vColor.rgb, vColor.a * a);
    } else {
        c = texture(uTexture, vUv) * vColor;
    }
    if (c.a < 0.003) discard;
    fragColor = c;
}
)";

// Needs vUv running 0 to 1 across the screen, with r scaled so that 1 is the middle of the top and
// bottom edges. The angle is cut into about 251 lanes, and hashing the lane number gives each a
// seed that stays the same from frame to frame. Lanes with a seed under 0.55 stay empty. In the
// others pos runs from 0 to 1 and repeats, carrying a streak 0.35 long out to 1.6. The mask keeps
// the centre clear up to 0.35, and uAmount 0 makes everything transparent.
const char* const kStreakFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vMode;
in vec3 vRect;
uniform float uTime;
uniform float uAmount;
uniform vec2 uScreen;
out vec4 fragColor;
float Hash(float x) { return fract(sin(x * 91.345) * 47453.5453); }
void main() {
    // streaks fly outward from the centre of the screen
    vec2 p = (vUv - 0.5) * vec2(uScreen.x / uScreen.y, 1.0) * 2.0;
    float r = length(p);
    float a = atan(p.y, p.x);
    float lane = floor(a * 40.0);
    float seed = Hash(lane);
    float speed = 1.5 + seed * 2.0;
    float pos = fract(uTime * speed + seed * 7.0);
    float along = r - pos * 1.6;
    float streak = smoothstep(0.0, 0.08, along) * (1.0 - smoothstep(0.08, 0.35, along));
    float width = 1.0 - smoothstep(0.0, 0.35, abs(fract(a * 40.0) - 0.5));
    float mask = smoothstep(0.35, 0.85, r) * step(0.55, seed);
    float alpha = streak * width * mask * uAmount * 0.55;
    fragColor = vec4(1.0, 1.0, 1.0, alpha);
}
)";

}  // namespace platform::render::shaders
