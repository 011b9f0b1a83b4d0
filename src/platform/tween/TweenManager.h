#pragma once
// Owns the tweens and sequences of one scene and advances them at frame step 6 in scaled
// time (and a step after each of a long frame's fixed steps after its first, see Scene::Frame).
// Game code uses the Tween facade (Tween.h), which acts on the current scene's manager.
//
// Timing: a tween's clock starts at the scene time of its creation; its first update (the
// next step 6, possibly in the same frame) takes the start value, and each update after that
// adds its deltaTime. A 1 s tween started during frame 1 ends in frame 61, like a 1 s routine
// wait. A tween of duration 0 applies its end
// value at creation and completes at its first update.
//
// Storage is a pool of stable slots: callbacks may start, append or kill tweens (their own
// included) while the manager updates; slots are recycled only after the update, and a
// warm pool makes Update free of allocations.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class GameObject;
class Scene;

// The kinds of values a tween interpolates. Quaternions take the shortest way; the others
// interpolate each component linearly (by the eased progress).
enum class TweenValueKind : uint8_t { Float, Vector2, Vector3, Color, Quaternion };

template <class T>
struct TweenValueTraits;
template <>
struct TweenValueTraits<float> {
    static constexpr TweenValueKind kind = TweenValueKind::Float;
    static void Pack(float v, float* out) { out[0] = v; }
    static float Unpack(const float* in) { return in[0]; }
};
template <>
struct TweenValueTraits<Vector2> {
    static constexpr TweenValueKind kind = TweenValueKind::Vector2;
    static void Pack(Vector2 v, float* out) { out[0] = v.x; out[1] = v.y; }
    static Vector2 Unpack(const float* in) { return {in[0], in[1]}; }
};
template <>
struct TweenValueTraits<Vector3> {
    static constexpr TweenValueKind kind = TweenValueKind::Vector3;
    static void Pack(Vector3 v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
    static Vector3 Unpack(const float* in) { return {in[0], in[1], in[2]}; }
};
template <>
struct TweenValueTraits<Color> {
    static constexpr TweenValueKind kind = TweenValueKind::Color;
    static void Pack(Color v, float* out) { out[0] = v.r; out[1] = v.g; out[2] = v.b; out[3] = v.a; }
    static Color Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};
template <>
struct TweenValueTraits<Quaternion> {
    static constexpr TweenValueKind kind = TweenValueKind::Quaternion;
    static void Pack(Quaternion v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; out[3] = v.w; }
    static Quaternion Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

class TweenManager : public SceneSystem {
public:
    using PackedGetter = std::function<void(float* out)>;
    using PackedSetter = std::function<void(const float* in)>;
    static constexpr SystemSlot slot = SystemSlot::Tweens;

    // The scene's manager, made on first use.
    static TweenManager& Of(Scene& scene);

    TweenManager();
    ~TweenManager() override;

    // A tween of any property: `getter()` gives the current value, `setter(value)` writes one.
    // `target` is the key Kill(target) matches; `owner` is the object whose destruction ends
    // the tween silently (the getter and setter are never called after that).
    template <class T, class Getter, class Setter>
    TweenHandle To(Getter getter, Setter setter, T end, float duration, const void* target, GameObject* owner) {
        using Traits = TweenValueTraits<T>;
        float packed[4] = {0, 0, 0, 0};
        Traits::Pack(end, packed);
        return Create(Traits::kind,
                      PackedGetter([g = std::move(getter)](float* out) { Traits::Pack(static_cast<T>(g()), out); }),
                      PackedSetter([s = std::move(setter)](const float* in) { s(Traits::Unpack(in)); }), packed,
                      duration, target, owner);
    }
    TweenSequence Sequence();

    // Stops every tween whose target is `target` without completing it; tweens nested in a
    // sequence stop animating while the sequence plays on. Returns how many were stopped.
    int Kill(const void* target);
    // Stops every tween that animates something on `object` (its owner is that object).
    int KillOwnedBy(const GameObject* object);
    int KillAll();
    // Tweens (and sequences) still playing on that target.
    int CountOn(const void* target) const;
    int ActiveCount() const;

    void Update(float deltaTime);
    // The scene's frame: a step after each fixed step but a frame's first, then the rest of the
    // frame's time at step 6.
    void BeforeFixedStep(int stepOfFrame) override;
    void FrameStep(const TimeState& time, float caughtUp) override;

private:
    friend class TweenHandle;
    friend class TweenSequence;

    static constexpr uint32_t kNone = 0xffffffffu;

    enum class ItemKind : uint8_t { Tween, Callback };
    struct SequenceItem {
        ItemKind kind;
        float at;
        uint32_t node;  // ItemKind::Tween
        std::function<void()> callback;
    };

    struct Node {
        uint32_t generation = 1;
        bool inUse = false;
        bool isSequence = false;
        bool killed = false;
        bool completed = false;
        bool started = false;         // start value taken / sequence begun
        bool appliedAtCreation = false;
        bool nested = false;
        bool relative = false;
        bool hasOwner = false;
        bool hasLink = false;
        bool completeFired = false;   // nested: OnComplete ran in this pass of the parent
        TweenValueKind kind = TweenValueKind::Float;
        LoopType loopType = LoopType::Restart;
        Ease ease = kDefaultEase;
        int loops = 1;
        float delay = 0.0f;
        float duration = 0.0f;        // one loop; for a sequence the length of its timeline
        double createdAt = 0.0;       // scene time at creation
        bool clocked = false;         // has had its first update
        double elapsed = 0.0;         // time since creation, delay included (nested: parent's playhead)
        double playhead = 0.0;        // sequence: last position swept within one loop
        int completedLoops = 0;
        const void* target = nullptr;
        Ref<GameObject> owner;
        Ref<GameObject> link;
        uint32_t parent = kNone;
        std::function<void()> onComplete;
        PackedGetter get;
        PackedSetter set;
        float start[4] = {0, 0, 0, 0};
        float end[4] = {0, 0, 0, 0};      // as given
        float to[4] = {0, 0, 0, 0};       // resolved (relative applied)
        std::vector<SequenceItem> items;  // sorted by `at`, stable
        float lastPlacement = 0.0f;       // where Join places
    };

    TweenHandle Create(TweenValueKind kind, PackedGetter get, PackedSetter set, const float* end, float duration,
                       const void* target, GameObject* owner);
    uint32_t Allocate();
    void Free(uint32_t slot);
    Node* Resolve(uint32_t slot, uint32_t generation);
    const Node* Resolve(uint32_t slot, uint32_t generation) const;
    Node& node(uint32_t slot) { return *nodes_[slot]; }
    const Node& node(uint32_t slot) const { return *nodes_[slot]; }

    static int ComponentCount(TweenValueKind kind);
    bool Alive(const Node& n) const;
    bool Playing(const Node& n) const { return n.inUse && !n.killed && !n.completed; }
    int LoopCount(const Node& n) const;  // nested forever counts as once; < 0 forever
    double Span(const Node& n) const;    // delay + every loop; < 0 forever

    void Capture(Node& n);
    void ResolveEnd(Node& n);
    void Apply(Node& n, float progress);
    void Unapply(Node& n);
    void Goto(uint32_t slot, double position, bool jumped);
    void GotoTweener(Node& n, double position);
    void GotoSequence(uint32_t slot, double position, bool jumped);
    void Sweep(uint32_t slot, double from, double to, bool jumped);
    void Rewind(uint32_t slot);
    void KillTree(uint32_t slot);
    void Place(uint32_t sequence, SequenceItem item);
    int KillMatching(uint32_t slot, const void* target, const GameObject* owner, bool byOwner);
    void Recycle();
    double Now() const;

    // Handle operations.
    bool IsActive(uint32_t slot, uint32_t generation) const;
    void SetEase(uint32_t slot, uint32_t generation, Ease ease);
    void SetLoops(uint32_t slot, uint32_t generation, int loops, LoopType type);
    void SetDelay(uint32_t slot, uint32_t generation, float seconds);
    void SetRelative(uint32_t slot, uint32_t generation, bool relative);
    void SetLink(uint32_t slot, uint32_t generation, GameObject* object);
    void SetTarget(uint32_t slot, uint32_t generation, const void* target);
    void SetOnComplete(uint32_t slot, uint32_t generation, std::function<void()> callback);
    void KillHandle(uint32_t slot, uint32_t generation);
    void Append(uint32_t slot, uint32_t generation, TweenHandle tween, int where, float at);
    void AppendInterval(uint32_t slot, uint32_t generation, float seconds, bool prepend);
    void AddCallback(uint32_t slot, uint32_t generation, std::function<void()> callback, bool append, float at);

    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> roots_;     // playing on their own, in creation order
    double clock_ = 0.0;  // used when no scene is current
};

}  // namespace platform
