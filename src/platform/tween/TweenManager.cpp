/*
 * Keeps tweens and sequences as nodes in a pool of reusable slots and moves them along with scene
 * time. Top-level nodes sit in roots_; placing one in a sequence marks it nested, and from then on
 * its sequence drives it. Each update turns elapsed time into a position: a tween computes its
 * value straight from that position, while a sequence sweeps its items from the old playhead to
 * the new one. User callbacks run in the middle of this, so a kill only marks nodes, and slots are
 * freed in Recycle at the end of the update.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
// Float durations such as 0.2f sit a hair above their decimal value and frame sums a hair
// below; a tween is over when it is within this of its end.
constexpr double kTimeSlack = 1e-5;
// A loop far shorter than a frame would otherwise be swept thousands of times in one update.
constexpr int64_t kMaxLoopsPerUpdate = 1000;
}  // namespace

TweenManager::TweenManager() {
    nodes_.reserve(64);
    free_.reserve(64);
    roots_.reserve(64);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Of(Scene& scene) { return scene.System<TweenManager>(); }

// Step 0 of a frame adds nothing; each later step advances the tweens by one fixed step. FrameStep
// adds what is left of the frame: with a delta of 0.05 and 0.04 caught up, 0.01.
void TweenManager::BeforeFixedStep(int stepOfFrame) {
    if (stepOfFrame > 0) Update(Time::fixedDeltaTime);
}

void TweenManager::FrameStep(const TimeState& time, float caughtUp) { Update(time.deltaTime - caughtUp); }

uint32_t TweenManager::Allocate() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(nodes_.size());
        nodes_.push_back(std::make_unique<Node>());
    }
    Node& n = node(slot);
    // The generation outlives the reset below. Starting it over would let a handle from an earlier
    // use of the slot match the new tween.
    uint32_t generation = n.generation;
    std::vector<SequenceItem> items = std::move(n.items);  // keep the capacity
    items.clear();
    n = Node{};
    n.generation = generation;
    n.items = std::move(items);
    n.inUse = true;
    n.createdAt = Now();
    return slot;
}

void TweenManager::Free(uint32_t slot) {
    Node& n = node(slot);
    if (!n.inUse) return;
    for (auto& item : n.items)
        if (item.kind == ItemKind::Tween) Free(item.node);
    n.items.clear();
    n.inUse = false;
    ++n.generation;
    // Drop the captures now: they may hold the last reference to something.
    n.get = nullptr;
    n.set = nullptr;
    n.onComplete = nullptr;
    n.owner.reset();
    n.link.reset();
    free_.push_back(slot);
}

TweenManager::Node* TweenManager::Resolve(uint32_t slot, uint32_t generation) {
    if (slot >= nodes_.size()) return nullptr;
    Node& n = node(slot);
    return n.inUse && n.generation == generation ? &n : nullptr;
}

const TweenManager::Node* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= nodes_.size()) return nullptr;
    const Node& n = node(slot);
    return n.inUse && n.generation == generation ? &n : nullptr;
}

int TweenManager::ComponentCount(TweenValueKind kind) {
    switch (kind) {
        case TweenValueKind::Float: return 1;
        case TweenValueKind::Vector2: return 2;
        case TweenValueKind::Vector3: return 3;
        case TweenValueKind::Color:
        case TweenValueKind::Quaternion: return 4;
    }
    return 4;
}

TweenHandle TweenManager::Create(TweenValueKind kind, PackedGetter get, PackedSetter set, const float* end,
                                 float duration, const void* target, GameObject* owner) {
    uint32_t slot = Allocate();
    Node& n = node(slot);
    n.kind = kind;
    n.get = std::move(get);
    n.set = std::move(set);
    std::copy(end, end + 4, n.end);
    n.duration = std::max(duration, 0.0f);
    n.target = target;
    if (owner) {
        n.owner = Ref<GameObject>(owner);
        n.hasOwner = true;
    }
    roots_.push_back(slot);
    // A zero duration writes the end value right away, without waiting for an update. The node
    // stays in roots_, so an OnComplete chained afterwards still runs in the next update.
    // appliedAtCreation lets SetDelay and Append take the value back and SetRelative write a new
    // one.
    if (n.duration <= 0.0f && Alive(n)) {
        Capture(n);
        Apply(n, 1.0f);
        n.appliedAtCreation = true;
    }
    return TweenHandle(this, slot, n.generation);
}

TweenSequence TweenManager::Sequence() {
    uint32_t slot = Allocate();
    Node& n = node(slot);
    n.isSequence = true;
    roots_.push_back(slot);
    return TweenSequence(this, slot, n.generation);
}

bool TweenManager::Alive(const Node& n) const {
    // hasOwner is kept apart from the reference because an empty reference alone can't tell a
    // destroyed owner from one that was never given.
    if (n.hasOwner && !n.owner) return false;
    if (n.hasLink && !n.link) return false;
    if (n.isSequence)
        for (const auto& item : n.items)
            if (item.kind == ItemKind::Tween && Playing(node(item.node)) && !Alive(node(item.node))) return false;
    return true;
}

int TweenManager::LoopCount(const Node& n) const {
    // Keeps the span of a nested node finite, which Sweep needs to clamp against: a nested tween
    // set to -1 plays once, one set to 3 plays three times, and a nested sequence makes one pass.
    if (n.nested && (n.isSequence || n.loops < 0)) return 1;
    if (n.loops < 0) return -1;
    return std::max(n.loops, 1);
}

// Total length including the delay, or -1 for endless: delay 0.5, duration 0.25 and 4 loops give
// 1.5.
double TweenManager::Span(const Node& n) const {
    if (n.duration <= 0.0f) return n.delay;  // an instant tween plays once whatever its loops
    int loops = LoopCount(n);
    if (loops < 0) return -1.0;
    return static_cast<double>(n.delay) + static_cast<double>(n.duration) * loops;
}

void TweenManager::Capture(Node& n) {
    n.get(n.start);
    n.started = true;
    ResolveEnd(n);
}

// Derives n.to from start and end, leaving end as given so that relative can be switched later:
// start 2 and end 3 give 5 when relative, 3 when not.
void TweenManager::ResolveEnd(Node& n) {
    if (!n.relative) {
        std::copy(n.end, n.end + 4, n.to);
    } else if (n.kind == TweenValueKind::Quaternion) {
        Quaternion q = TweenValueTraits<Quaternion>::Unpack(n.start) * TweenValueTraits<Quaternion>::Unpack(n.end);
        TweenValueTraits<Quaternion>::Pack(q, n.to);
    } else {
        for (int i = 0; i < 4; ++i) n.to[i] = n.start[i] + n.end[i];
    }
}

void TweenManager::Apply(Node& n, float progress) {
    float e = Easing::Evaluate(n.ease, progress);
    float v[4];
    if (e == 0.0f) {
        std::copy(n.start, n.start + 4, v);
    } else if (e == 1.0f) {
        std::copy(n.to, n.to + 4, v);
    } else if (n.kind == TweenValueKind::Quaternion) {
        // Unclamped because overshooting curves give e outside 0 to 1. The branch for plain
        // numbers extrapolates the same way: from 2 to 6 with e = 1.25 writes 7.
        Quaternion q = Quaternion::SlerpUnclamped(TweenValueTraits<Quaternion>::Unpack(n.start),
                                                  TweenValueTraits<Quaternion>::Unpack(n.to), e);
        TweenValueTraits<Quaternion>::Pack(q, v);
    } else {
        int count = ComponentCount(n.kind);
        for (int i = 0; i < 4; ++i) v[i] = i < count ? n.start[i] + (n.to[i] - n.start[i]) * e : 0.0f;
    }
    n.set(v);
}

void TweenManager::Unapply(Node& n) {
    if (!n.started) return;
    if (Alive(n)) n.set(n.start);
    // Forgetting the start makes the tween read it afresh when it really begins.
    n.started = false;
    n.appliedAtCreation = false;
}

void TweenManager::Goto(uint32_t slot, double position, bool jumped) {
    Node& n = node(slot);
    if (n.nested) n.elapsed = position;
    if (n.isSequence)
        GotoSequence(slot, position, jumped);
    else
        GotoTweener(n, position);
}

void TweenManager::GotoTweener(Node& n, double position) {
    double local = position - n.delay;
    if (local < 0.0) {
        if (n.started) Apply(n, 0.0f);  // a yoyo-ing parent went back past this tween's start
        return;
    }
    if (!n.started) Capture(n);
    double d = n.duration;
    if (d <= 0.0) {
        n.completedLoops = 1;
        Apply(n, 1.0f);
        return;
    }
    int loops = LoopCount(n);
    int64_t loop;
    double fraction;
    // Without this case the exact end would floor to a loop past the last one with fraction 0, and
    // a Restart tween would finish on its start value. With duration 0.5 and 3 loops, 1.25 is loop
    // 2 at 0.5, and 1.5 is loop 2 at 1.0.
    if (loops > 0 && local >= d * loops) {
        loop = loops - 1;
        fraction = 1.0;
        n.completedLoops = loops;
    } else {
        loop = static_cast<int64_t>(std::floor(local / d));
        fraction = std::clamp((local - static_cast<double>(loop) * d) / d, 0.0, 1.0);
        n.completedLoops = static_cast<int>(std::min<int64_t>(loop, 1 << 30));
    }
    // Odd loops run backward, so a Yoyo tween with 2 loops ends at progress 0, on its start value.
    bool backward = n.loopType == LoopType::Yoyo && (loop & 1) != 0;
    Apply(n, static_cast<float>(backward ? 1.0 - fraction : fraction));
}

void TweenManager::GotoSequence(uint32_t slot, double position, bool jumped) {
    Node& n = node(slot);
    double local = position - n.delay;
    if (local < 0.0) {
        if (!n.started) return;
        local = 0.0;
    }
    if (!n.started) {
        n.started = true;
        n.playhead = 0.0;
        n.completedLoops = 0;
        jumped = true;
    }
    double d = n.duration;
    if (d <= 0.0) {  // callbacks and instant tweens only: one pass
        if (jumped) Sweep(slot, 0.0, 0.0, true);
        return;
    }
    int loops = LoopCount(n);
    // Loop index and position within it: with d = 2 and 3 loops, 3.5 is loop 1 at 1.5, which
    // itemPosition turns into 0.5 for Yoyo. The cap below makes 6.0 loop 2 at 2.0 rather than loop
    // 3 at 0.
    int64_t target = static_cast<int64_t>(std::floor((local + kTimeSlack) / d));
    if (loops > 0 && target > loops - 1) target = loops - 1;
    double targetPosition = std::clamp(local - static_cast<double>(target) * d, 0.0, d);
    auto itemPosition = [&](int64_t loop, double x) {
        return n.loopType == LoopType::Yoyo && (loop & 1) != 0 ? d - x : x;
    };
    int64_t current = n.completedLoops;
    if (target - current > kMaxLoopsPerUpdate) {
        // Skips ahead but keeps the parity of the loop index, so a Yoyo sequence goes on in the
        // right direction: from loop 0, target 5000 resumes at 4998 and 5001 at 5000. Callbacks in
        // the skipped loops don't run.
        current = target - 2 + ((target - current) & 1);
        n.playhead = 0.0;
    }
    while (current < target) {
        Sweep(slot, itemPosition(current, n.playhead), itemPosition(current, d), jumped);
        if (!Playing(n)) return;
        ++current;
        n.completedLoops = static_cast<int>(std::min<int64_t>(current, 1 << 30));
        n.playhead = 0.0;
        for (auto& item : n.items)
            if (item.kind == ItemKind::Tween) node(item.node).completeFired = false;
        // Restart leaps from the end to 0, so jumped lets callbacks at the very start fire again.
        // Yoyo only turns round, and a callback at the turning point has just run.
        jumped = n.loopType == LoopType::Restart;
        if (jumped) Rewind(slot);
    }
    Sweep(slot, itemPosition(current, n.playhead), itemPosition(current, targetPosition), jumped);
    n.playhead = targetPosition;
}

// Plays the items the playhead passes between `from` and `to` (positions on the timeline;
// `to` < `from` when a yoyo loop runs backward). Tweens in the swept range are set to the
// playhead (clamped to their own span); callbacks run once when passed.
void TweenManager::Sweep(uint32_t slot, double from, double to, bool jumped) {
    Node& n = node(slot);
    // A callback may kill the sequence or destroy (even at once) what it animates.
    auto halted = [&] {
        if (!Playing(n)) return true;
        if (Alive(n)) return false;
        KillTree(slot);
        return true;
    };
    bool forward = to >= from;
    double lo = std::min(from, to), hi = std::max(from, to);
    size_t count = n.items.size();
    for (size_t k = 0; k < count; ++k) {
        const SequenceItem& item = n.items[forward ? k : count - 1 - k];
        double at = item.at;
        // A sweep covers its end but not its start, so neighbouring sweeps in one direction share
        // no callback: moving from 1.0 to 1.5 fires one at 1.5, and the next sweep from 1.5 leaves
        // it out. jumped adds the start, since no earlier sweep ended there.
        if (item.kind == ItemKind::Callback) {
            // Shifted by the slack so that a callback a hair ahead of the frame fires now, once.
            bool passed = forward ? ((at > from + kTimeSlack || (jumped && at >= from - kTimeSlack)) && at <= to + kTimeSlack)
                                  : (at >= to - kTimeSlack && at < from - kTimeSlack);
            if (passed && item.callback) {
                item.callback();
                if (halted()) return;
            }
            continue;
        }
        Node& c = node(item.node);
        if (!Playing(c)) continue;  // killed on its own: the sequence plays on without it
        double span = Span(c);
        if (at + span < lo || at > hi) continue;
        if (!forward && !c.started) continue;
        // Clamping makes a tween that the frame jumped over land on its end: placed at 1.0 with
        // span 0.5, it gets 0.25 for a playhead of 1.25 and 0.5 for 2.0.
        double local = std::clamp(to - at, 0.0, span);
        if (span - local < kTimeSlack) local = span;
        Goto(item.node, local, jumped);
        if (c.isSequence ? halted() : !Playing(n)) return;
        // The flag is needed because a sweep that starts exactly where this tween ends visits it
        // again. GotoSequence clears it for each new loop.
        if (forward && local >= span && !c.completeFired) {
            c.completeFired = true;
            if (c.onComplete) {
                c.onComplete();
                if (halted()) return;
            }
        }
    }
}

// Back to the start values, last item first, for a Restart loop.
void TweenManager::Rewind(uint32_t slot) {
    Node& n = node(slot);
    // Last first, so that of several tweens on one property the earliest writes its start last: y
    // going 0 to 1 and then 1 to 3 is set to 1, then to 0. started stays true, so later loops
    // reuse the captured values.
    for (size_t k = n.items.size(); k-- > 0;) {
        const SequenceItem& item = n.items[k];
        if (item.kind != ItemKind::Tween) continue;
        Node& c = node(item.node);
        if (!Playing(c) || !c.started) continue;
        if (c.isSequence) {
            Rewind(item.node);
            c.playhead = 0.0;
            c.completedLoops = 0;
        } else {
            Apply(c, 0.0f);
        }
    }
}

void TweenManager::KillTree(uint32_t slot) {
    Node& n = node(slot);
    // Only marks: the kill may come from one of this node's own callbacks, whose function object
    // and items must survive until the sweep has unwound.
    n.killed = true;
    for (auto& item : n.items)
        if (item.kind == ItemKind::Tween) KillTree(item.node);
}

double TweenManager::Now() const { return Scene::HasCurrent() ? Scene::Current().time().time : clock_; }

void TweenManager::Update(float deltaTime) {
    double dt = std::max(deltaTime, 0.0f);
    clock_ += dt;
    double now = Now();
    // Tweens started by callbacks during this update wait for the next one.
    size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        uint32_t slot = roots_[i];
        Node& n = node(slot);
        if (!Playing(n) || n.nested) continue;
        if (!Alive(n)) {  // its object was destroyed: end silently
            KillTree(slot);
            continue;
        }
        if (n.clocked) {
            n.elapsed += dt;
        } else {  // only the part of this frame after its creation counts
            // With now at 10.0, a dt of 0.5 and creation at 9.75, the first update counts 0.25.
            n.elapsed = std::clamp(now - n.createdAt, 0.0, dt);
            n.clocked = true;
        }
        double span = Span(n);
        bool done = span >= 0.0 && n.elapsed >= span - kTimeSlack;
        if (done) n.elapsed = std::max(n.elapsed, span);
        Goto(slot, done ? span : n.elapsed, !n.started);
        if (!Playing(n) || !done) continue;
        // Set before the callback so that the handle already counts as ended inside it.
        n.completed = true;
        if (n.loops > 0) n.completedLoops = n.loops;
        if (n.onComplete) n.onComplete();
    }
    Recycle();
}

void TweenManager::Recycle() {
    size_t kept = 0;
    for (uint32_t slot : roots_) {
        Node& n = node(slot);
        // Free leaves nested set, so a child whose sequence was freed earlier in this pass is also
        // just dropped from the list.
        if (n.nested) continue;  // its sequence owns it now
        if (!Playing(n)) {
            Free(slot);
            continue;
        }
        roots_[kept++] = slot;
    }
    roots_.resize(kept);
}

int TweenManager::KillMatching(uint32_t slot, const void* target, const GameObject* owner, bool byOwner) {
    Node& n = node(slot);
    if (!Playing(n)) return 0;
    bool match = byOwner ? (n.hasOwner && n.owner.get() == owner) : (target && n.target == target);
    // A match takes its whole subtree but counts as one. Without a match the search goes on into
    // the items, so a plain sequence with three matching tweens returns 3.
    if (match) {
        KillTree(slot);
        return 1;
    }
    int killed = 0;
    for (auto& item : n.items)
        if (item.kind == ItemKind::Tween) killed += KillMatching(item.node, target, owner, byOwner);
    return killed;
}

int TweenManager::Kill(const void* target) {
    if (!target) return 0;
    int killed = 0;
    for (uint32_t slot : roots_)
        if (!node(slot).nested) killed += KillMatching(slot, target, nullptr, false);
    return killed;
}

int TweenManager::KillOwnedBy(const GameObject* object) {
    if (!object) return 0;
    int killed = 0;
    for (uint32_t slot : roots_)
        if (!node(slot).nested) killed += KillMatching(slot, nullptr, object, true);
    return killed;
}

int TweenManager::KillAll() {
    int killed = 0;
    for (uint32_t slot : roots_) {
        Node& n = node(slot);
        if (n.nested || !Playing(n)) continue;
        KillTree(slot);
        ++killed;
    }
    return killed;
}

int TweenManager::CountOn(const void* target) const {
    if (!target) return 0;
    int count = 0;
    auto visit = [&](auto& self, const Node& n) -> void {
        if (!Playing(n) || !Alive(n)) return;
        if (n.target == target) ++count;
        for (auto& item : n.items)
            if (item.kind == ItemKind::Tween) self(self, node(item.node));
    };
    for (uint32_t slot : roots_)
        if (!node(slot).nested) visit(visit, node(slot));
    return count;
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (uint32_t slot : roots_) {
        const Node& n = node(slot);
        if (!n.nested && Playing(n) && Alive(n)) ++count;
    }
    return count;
}

// ---- handle operations ----

bool TweenManager::IsActive(uint32_t slot, uint32_t generation) const {
    const Node* n = Resolve(slot, generation);
    if (!n) return false;
    // Climbs to the root because completing a sequence marks only the sequence itself; its nested
    // tweens go inactive through their parent. Until then a nested tween that reached its end
    // stays active, as another loop may play it again.
    for (const Node* p = n; p; p = p->parent == kNone ? nullptr : &node(p->parent))
        if (!Playing(*p) || !Alive(*p)) return false;
    return true;
}

void TweenManager::SetEase(uint32_t slot, uint32_t generation, Ease ease) {
    if (Node* n = Resolve(slot, generation)) n->ease = ease;
}

void TweenManager::SetLoops(uint32_t slot, uint32_t generation, int loops, LoopType type) {
    Node* n = Resolve(slot, generation);
    if (!n) return;
    n->loops = loops == 0 ? 1 : loops;
    n->loopType = type;
    // Lengthens the sequence to fit, without moving later items: for a tween at 1.0 with duration
    // 0.5, 3 loops reach 2.5. The duration never shrinks here.
    if (n->parent != kNone) {
        Node& p = node(n->parent);
        for (auto& item : p.items)
            if (item.kind == ItemKind::Tween && item.node == slot)
                p.duration = std::max(p.duration, item.at + static_cast<float>(Span(*n)));
    }
}

void TweenManager::SetDelay(uint32_t slot, uint32_t generation, float seconds) {
    Node* n = Resolve(slot, generation);
    if (!n) return;
    seconds = std::max(seconds, 0.0f);
    if (n->appliedAtCreation && seconds > 0.0f) Unapply(*n);  // an instant tween now waits
    n->delay = seconds;
    if (n->parent != kNone) {
        Node& p = node(n->parent);
        for (auto& item : p.items)
            if (item.kind == ItemKind::Tween && item.node == slot)
                p.duration = std::max(p.duration, item.at + static_cast<float>(Span(*n)));
    }
}

void TweenManager::SetRelative(uint32_t slot, uint32_t generation, bool relative) {
    Node* n = Resolve(slot, generation);
    if (!n || n->isSequence) return;
    n->relative = relative;
    if (!n->started) return;
    ResolveEnd(*n);
    // An instant tween has already written its end: from 2 with end 3 it wrote 3, and turning
    // relative writes 5.
    if (n->appliedAtCreation && Alive(*n)) Apply(*n, 1.0f);
}

void TweenManager::SetLink(uint32_t slot, uint32_t generation, GameObject* object) {
    Node* n = Resolve(slot, generation);
    if (!n) return;
    n->link = Ref<GameObject>(object);
    n->hasLink = object != nullptr;
}

void TweenManager::SetTarget(uint32_t slot, uint32_t generation, const void* target) {
    if (Node* n = Resolve(slot, generation)) n->target = target;
}

void TweenManager::SetOnComplete(uint32_t slot, uint32_t generation, std::function<void()> callback) {
    if (Node* n = Resolve(slot, generation)) n->onComplete = std::move(callback);
}

void TweenManager::KillHandle(uint32_t slot, uint32_t generation) {
    if (Node* n = Resolve(slot, generation); n && Playing(*n)) KillTree(slot);
}

void TweenManager::Place(uint32_t sequence, SequenceItem item) {
    Node& s = node(sequence);
    float end = item.at;
    if (item.kind == ItemKind::Tween) end += static_cast<float>(Span(node(item.node)));
    // upper_bound puts an item after others at the same time, so equal times play in the order
    // they were placed. Sweep relies on the list being sorted.
    auto at = std::upper_bound(s.items.begin(), s.items.end(), item.at,
                               [](float value, const SequenceItem& other) { return value < other.at; });
    s.lastPlacement = item.at;
    s.items.insert(at, std::move(item));
    s.duration = std::max(s.duration, end);
}

// where: 0 append, 1 join, 2 insert at `at`.
void TweenManager::Append(uint32_t slot, uint32_t generation, TweenHandle tween, int where, float at) {
    Node* s = Resolve(slot, generation);
    if (!s || !s->isSequence || !Playing(*s)) return;
    if (s->started) {
        Log::Warning("Tween: a sequence that has started playing takes no more tweens");
        return;
    }
    // A slot number means nothing in another scene's manager, so a handle from there is refused.
    Node* c = tween.manager_ == this ? Resolve(tween.slot_, tween.generation_) : nullptr;
    if (!c || c == s || c->nested || !Playing(*c)) {
        Log::Warning("Tween: only a live tween that plays on its own can be placed in a sequence");
        return;
    }
    for (const Node* p = s; p; p = p->parent == kNone ? nullptr : &node(p->parent))
        if (p == c) {
            Log::Warning("Tween: a sequence can't be placed inside itself");
            return;
        }
    if (c->started) {
        if (!c->appliedAtCreation) {
            Log::Warning("Tween: a tween that has started playing can't be placed in a sequence");
            return;
        }
        Unapply(*c);  // an instant tween waits for its place in the sequence
    }
    // Has to be set before Place, which asks for the span: an endless tween that isn't marked
    // nested yet would report -1.
    c->nested = true;
    c->parent = slot;
    // Append A of 0.25, then Join B of 0.5, and both start at 0; the next Append lands at 0.5,
    // after the longer one.
    float position = where == 0 ? s->duration : (where == 1 ? s->lastPlacement : std::max(at, 0.0f));
    Place(slot, SequenceItem{ItemKind::Tween, position, tween.slot_, {}});
}

void TweenManager::AppendInterval(uint32_t slot, uint32_t generation, float seconds, bool prepend) {
    Node* s = Resolve(slot, generation);
    if (!s || !s->isSequence || s->started) return;
    seconds = std::max(seconds, 0.0f);
    if (prepend) {
        for (auto& item : s->items) item.at += seconds;
        s->lastPlacement += seconds;
    } else {
        // Intervals aren't items, just extra duration. A Join after one lands where the interval
        // began.
        s->lastPlacement = s->duration;
    }
    s->duration += seconds;
}

void TweenManager::AddCallback(uint32_t slot, uint32_t generation, std::function<void()> callback, bool append,
                               float at) {
    Node* s = Resolve(slot, generation);
    if (!s || !s->isSequence || !Playing(*s)) return;
    if (s->started) {
        Log::Warning("Tween: a sequence that has started playing takes no more callbacks");
        return;
    }
    // A callback has no length, but one inserted at 3.0 in a sequence of 2.0 stretches it to 3.0.
    Place(slot, SequenceItem{ItemKind::Callback, append ? s->duration : std::max(at, 0.0f), kNone, std::move(callback)});
}

}  // namespace platform
