// Contact and trigger events: after each fixed step the touching collider pairs are read from
// Bullet's contact manifolds, compared with the previous step's, and the pairs that began
// touching go out in collider creation order. Nothing is called from inside Bullet.
#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace platform {

using detail::ColliderState;
using detail::FromBt;

namespace {

// Bullet keeps contacts a little apart from touching (its breaking threshold); a pair counts
// as touching within this gap.
constexpr float touchDistance = 0.01f;

Vector3 BodyVelocity(const ColliderState* c) {
    return c->body ? FromBt(c->body->velocityBeforeStep) : Vector3{};
}

// Calls `hook` on every component of `object` while the pair still stands. Components of a
// disabled behaviour hear it too, so a handler may switch itself back on; inactive objects don't.
template <class Hook>
void DeliverTo(const Ref<GameObject>& target, const Ref<Collider>& self, const Ref<Collider>& other, Hook&& hook) {
    for (size_t i = 0;; ++i) {
        GameObject* o = target.get();
        if (!o || !o->activeInHierarchy() || !self || !other) return;
        const auto& components = o->components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (!c->destroyed()) hook(*c);
    }
}

// The body's object when it is not the collider's own; each object hears an event once.
Ref<GameObject> BodyObjectOf(const Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    return rb && rb->gameObject() != c.gameObject() ? Ref<GameObject>(rb->gameObject()) : Ref<GameObject>();
}

}  // namespace

void PhysicsWorld::Impl::CollectPairs() {
    current.swap(triggerTouches);  // the trigger pairs the step found touching
    triggerTouches.clear();
    contacts.clear();
    uint32_t order = 0;
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            if (pt.getDistance() > touchDistance) continue;
            ColliderState* c0 = detail::ColliderAt(manifold->getBody0(), pt.m_index0);
            ColliderState* c1 = detail::ColliderAt(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->world || !c1->world) continue;
            bool trigger = c0->isTrigger() || c1->isTrigger();
            if (trigger ? (!c0->body && !c1->body) : (!c0->dynamic() && !c1->dynamic())) continue;
            if (!LayersMeet(c0->layerBits, c1->layerBits)) continue;
            bool swap = c1->owner.creationIndex() < c0->owner.creationIndex();
            ColliderState* a = swap ? c1 : c0;
            ColliderState* b = swap ? c0 : c1;
            uint64_t ka = a->owner.creationIndex(), kb = b->owner.creationIndex();
            current.push_back({ka, kb, a, b, trigger});
            if (!trigger) {
                // Bullet's normal points from body 1 toward body 0.
                Vector3 n = FromBt(pt.m_normalWorldOnB);
                Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                contacts.push_back({ka, kb, order++, point, swap ? -n : n, pt.getDistance(), pt.getAppliedImpulse()});
            }
        }
    }
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    std::sort(contacts.begin(), contacts.end(), [](const Contact& x, const Contact& y) {
        if (x.keyA != y.keyA) return x.keyA < y.keyA;
        if (x.keyB != y.keyB) return x.keyB < y.keyB;
        return x.order < y.order;
    });

    events.clear();
    size_t p = 0;
    size_t ci = 0;
    for (const Pair& pair : current) {
        while (p < previous.size() && previous[p] < pair) ++p;
        if (p < previous.size() && previous[p] == pair) continue;
        Event e{&pair.a->owner, &pair.b->owner, pair.trigger, 0, 0, BodyVelocity(pair.a), BodyVelocity(pair.b)};
        if (!pair.trigger) {
            while (ci < contacts.size() && (contacts[ci].keyA < pair.keyA ||
                                            (contacts[ci].keyA == pair.keyA && contacts[ci].keyB < pair.keyB)))
                ++ci;
            e.firstContact = static_cast<uint32_t>(ci);
            size_t end = ci;
            while (end < contacts.size() && contacts[end].keyA == pair.keyA && contacts[end].keyB == pair.keyB) ++end;
            e.contactCount = static_cast<uint32_t>(end - ci);
        }
        events.push_back(std::move(e));
    }
    previous.swap(current);
}

bool PhysicsWorld::Impl::Touching(const ColliderState& c, uint32_t layerMask) const {
    for (const Pair& p : previous) {
        if (p.trigger) continue;
        const ColliderState* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
        if (other && (other->layerBits & layerMask)) return true;
    }
    return false;
}

void PhysicsWorld::Impl::Dispatch() {
    // Handlers may disable or destroy anything, the colliders of the pair included; the
    // handles make every later call of that pair a no-op.
    for (size_t i = 0; i < events.size(); ++i) {
        Event& e = events[i];
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? e.a : e.b;
            const Ref<Collider>& other = side == 0 ? e.b : e.a;
            if (!self || !other) break;
            Ref<GameObject> own(self->gameObject());
            Ref<GameObject> bodyObject = BodyObjectOf(*self);
            if (e.trigger) {
                auto hook = [&](Component& c) { c.OnTriggerEnter(*other); };
                DeliverTo(own, self, other, hook);
                DeliverTo(bodyObject, self, other, hook);
                continue;
            }
            float sign = side == 0 ? 1.0f : -1.0f;
            Collision& col = collision;
            Rigidbody* otherBody = other->attachedRigidbody();
            col.collider = other.get();
            col.rigidbody = otherBody;
            col.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
            col.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            col.contacts.clear();
            Vector3 impulse;
            for (uint32_t k = 0; k < e.contactCount; ++k) {
                const Contact& ct = contacts[e.firstContact + k];
                col.contacts.push_back({ct.point, ct.normal * sign, ct.separation});
                impulse += ct.normal * (ct.impulse * sign);
            }
            col.impulse = impulse;
            auto hook = [&](Component& c) { c.OnCollisionEnter(col); };
            DeliverTo(own, self, other, hook);
            DeliverTo(bodyObject, self, other, hook);
        }
    }
    events.clear();
}

}  // namespace platform
