// The physics world on Bullet. This file is the only place that includes Bullet and the only place
// that converts between glm and Bullet types.
#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/ray_memo.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

namespace {

// ---------------------------------------------------------------- glm <-> Bullet

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform ToBt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// ---------------------------------------------------------------- collision filtering

// Ray and contact queries carry the query bit; every object accepts it.
constexpr int kQuery = 1;
constexpr int kStatic = 1 << 6;
constexpr int kDynamic = 1 << 7;
constexpr int kKinematic = 1 << 8;
constexpr int kTrigger = 1 << 9;       // a trigger on an object without a body
constexpr int kBodyTrigger = 1 << 10;  // a trigger riding on a body

// Symmetric: Bullet pairs two objects when each one's group is in the other's mask.
int MaskOf(int group) {
    switch (group) {
        case kStatic:
            return kQuery | kDynamic | kBodyTrigger;
        case kDynamic:
            return kQuery | kStatic | kDynamic | kKinematic | kTrigger | kBodyTrigger;
        case kKinematic:
            return kQuery | kDynamic | kTrigger | kBodyTrigger;
        case kTrigger:
            return kQuery | kDynamic | kKinematic | kBodyTrigger;
        case kBodyTrigger:
            return kQuery | kStatic | kDynamic | kKinematic | kTrigger | kBodyTrigger;
        default:
            return kQuery;
    }
}

constexpr float kMinExtent = 1e-4f;

// Below this speed (units or radians per second) for Bullet's deactivation time a body falls asleep.
// Far under any speed the game sets, so a set speed never fades into sleep.
constexpr float kSleepSpeed = 0.05f;

// Whether two vectors of floats hold the same bits.
template <class T>
bool SameBits(const T& a, const T& b) {
    using Words = std::array<std::uint32_t, sizeof(T) / sizeof(std::uint32_t)>;
    return std::bit_cast<Words>(a) == std::bit_cast<Words>(b);
}

float MaxAbs(const glm::vec3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Whether a sphere and a box touch, as GJK between their cores would tell (the sphere's core is its
// centre and its margin its radius; the box's core is the box shrunk by its margin): the centre
// within both margins of the core box. A big fight tests hundreds of monsters inside a volume every
// step, and the answer is plain but for a centre near that rounded surface, where nothing is said
// and GJK decides.
std::optional<bool> PlainSphereInBox(const btCollisionObject& sphere, const btSphereShape& ball,
                                     const btCollisionObject& box, const btBoxShape& shape) {
    const btVector3 half = shape.getHalfExtentsWithoutMargin();
    if (!(half.x() > 0 && half.y() > 0 && half.z() > 0)) return std::nullopt;
    const btVector3 local = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    const btVector3 out(std::max(std::fabs(local.x()) - half.x(), btScalar(0)),
                        std::max(std::fabs(local.y()) - half.y(), btScalar(0)),
                        std::max(std::fabs(local.z()) - half.z(), btScalar(0)));
    const btScalar distance = out.length();
    const btScalar reach = ball.getMargin() + shape.getMargin();
    // GJK stops within a ten-thousandth of the size; the band is ten times as wide.
    const btScalar band = btScalar(1e-3) * (1 + reach + half.length() + local.length());
    if (distance < reach - band) return true;
    if (distance > reach + band) return false;
    return std::nullopt;
}

// Trigger pairs by their two part ids, in one flat block: the enter search of a big fight looks up
// and files thousands of pairs a step, and a tree of them allocated a node for each.
template <class Value>
class PairTable {
public:
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    void clear() {
        for (Slot& s : slots_) s.used = false;
        size_ = 0;
    }
    const Value* find(const Key& key) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    bool contains(const Key& key) const { return find(key) != nullptr; }
    // Files `value` under `key`, unless the key is there already.
    void insert(const Key& key, const Value& value) {
        if ((size_ + 1) * 2 > slots_.size()) Grow();
        for (std::size_t i = Home(key);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& s = slots_[i];
            if (s.used && s.key == key) return;
            if (!s.used) {
                s = {key, value, true};
                ++size_;
                return;
            }
        }
    }
    // Keeps only the pairs for which `keep(key)` holds.
    template <class Keep>
    void Filter(Keep keep) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size(), Slot{});
        size_ = 0;
        for (const Slot& s : old) {
            if (s.used && keep(s.key)) insert(s.key, s.value);
        }
    }
    void swap(PairTable& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(size_, other.size_);
    }

private:
    struct Slot {
        Key key{0, 0};
        Value value{};
        bool used = false;
    };

    std::size_t Home(const Key& key) const {
        std::uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ (key.second + 0x632BE59BD9B4E019ull);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & (slots_.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
        size_ = 0;
        for (const Slot& s : old) {
            if (s.used) insert(s.key, s.value);
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

// What a pair table holds when only the pair counts.
struct Present {};

}  // namespace

// ---------------------------------------------------------------- the world's bookkeeping

struct PhysicsWorld::Impl {
    struct Entry;

    // One Bullet object: a body (all solid colliders of an object with a Rigidbody), a static
    // collider, or a trigger volume.
    struct Part {
        std::uint64_t id = 0;
        Entry* entry = nullptr;
        Collider* collider = nullptr;  // static and trigger parts; the first collider for a body
        bool isTrigger = false;
        bool isBody = false;
        btTransform local;  // the part's placement relative to its object (centre offsets)
        std::unique_ptr<btCollisionObject> object;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the last one is the object's shape
        std::unique_ptr<btTriangleMesh> mesh;
        std::vector<float> heights;  // the heightfield shape reads these in place
        // A height grid's samples across and along, and the height its shape is centred on.
        int columns = 0;
        int rows = 0;
        float middle = 0;
        std::vector<Collider*> colliders;  // compound children, in order (bodies)
        bool asleep = false;               // a body found asleep after the last step
        // Renewed whenever the part is built or moved: two parts whose marks are the ones of their
        // last enter test stand as they stood then, and touch as they touched.
        std::uint64_t placed = 0;
    };

    struct BodySettings {
        float mass = 0;
        bool isKinematic = false;
        bool useGravity = false;
        bool freezeRotation = false;
        float drag = 0;
        float angularDrag = 0;
        bool operator==(const BodySettings&) const = default;
    };

    struct Link {
        const GameObject* object = nullptr;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };

    // What every step reads of each entry comes first, in its first two cache lines: the island's
    // hundreds of entries are each looked at every step and nearly all found unchanged.
    struct Entry {
        GameObject* object = nullptr;
        Rigidbody* body = nullptr;
        bool built = false;
        std::vector<Collider*> colliders;  // registered, in registration order
        // The object and its parents with their local values as the parts were last placed: while
        // none of them changed, the world pose is the same and need not be worked out again.
        std::vector<Link> chain;
        // What the built parts were made from, to notice changes.
        std::vector<std::pair<Collider::Dimensions, bool>> dims;  // per collider: dimensions, enabled
        glm::vec3 scale{1.0f};
        BodySettings settings;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint64_t id = 0;  // also the id of its body part
        std::unordered_map<const Collider*, std::uint64_t> colliderIds;
        std::vector<std::unique_ptr<Part>> parts;
    };

    struct PairEvent {
        std::uint64_t triggerSerial;
        std::uint64_t otherSerial;
        std::pair<std::uint64_t, std::uint64_t> key;
        ObjectRef trigger;
        ObjectRef other;
    };

    Impl() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        dispatcher.setNearCallback(NearPair);
        // Only what is awake, or was moved by hand (PlaceParts), needs its bounds renewed.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, PhysicsWorld::kGravity, 0));
    }

    ~Impl() {
        for (auto& [object, entry] : entries) {
            for (Collider* c : entry->colliders) c->world_ = nullptr;
            if (entry->body != nullptr) entry->body->world_ = nullptr;
            TearDown(*entry);
        }
    }

    Entry& EntryFor(GameObject& object) {
        auto& slot = entries[&object];
        if (!slot) {
            slot = std::make_unique<Entry>();
            slot->id = nextId++;
            slot->object = &object;
            const auto at =
                std::upper_bound(ordered.begin(), ordered.end(), object.serial(),
                                 [](std::uint64_t s, const Entry* x) { return s < x->object->serial(); });
            ordered.insert(at, slot.get());
        }
        return *slot;
    }

    Entry* FindEntry(const GameObject& object) const {
        const auto it = entries.find(&object);
        return it != entries.end() ? it->second.get() : nullptr;
    }

    void MarkDirty(Entry& e) {
        TearDown(e);
        e.built = false;
        needsSync = true;
    }

    void DropIfEmpty(Entry& e) {
        if (e.body == nullptr && e.colliders.empty()) {
            TearDown(e);
            ordered.erase(std::find(ordered.begin(), ordered.end(), &e));
            entries.erase(e.object);
        }
    }

    // Removes every pair that involves the part with this id.
    void ForgetPairs(std::uint64_t id) {
        touching.Filter([id](const auto& key) { return key.first != id && key.second != id; });
    }

    Part* BodyPart(const Entry& e) const {
        for (const auto& p : e.parts) {
            if (p->isBody) return p.get();
        }
        return nullptr;
    }

    // Takes the entry's Bullet objects out of the world; a body's velocity goes back to its component.
    void TearDown(Entry& e) {
        for (auto& p : e.parts) {
            if (p->isBody && e.body != nullptr) {
                auto* rb = static_cast<btRigidBody*>(p->object.get());
                e.body->velocity_ = ToGlm(rb->getLinearVelocity());
                e.body->angularVelocity_ = ToGlm(rb->getAngularVelocity());
            }
            if (p->isBody) {
                world.removeRigidBody(static_cast<btRigidBody*>(p->object.get()));
            } else {
                if (!p->isTrigger) ++staticRevision;
                world.removeCollisionObject(p->object.get());
            }
        }
        if (!e.parts.empty()) triggersChanged = true;
        e.parts.clear();
        e.built = false;
    }

    // The shape of one collider at the object's scale, and its placement relative to the object.
    bool MakeShape(Part& part, Collider& c, const glm::vec3& scale, btTransform& local) {
        const glm::vec3 s = glm::abs(scale);
        glm::vec3 offset = c.center * scale;
        std::unique_ptr<btCollisionShape> shape;
        switch (c.shape()) {
            case Collider::Shape::Box: {
                const auto& box = static_cast<const BoxCollider&>(c);
                const glm::vec3 half = glm::max(glm::abs(box.size) * s * 0.5f, glm::vec3(kMinExtent));
                shape = std::make_unique<btBoxShape>(ToBt(half));
                break;
            }
            case Collider::Shape::Sphere: {
                const auto& sphere = static_cast<const SphereCollider&>(c);
                shape = std::make_unique<btSphereShape>(
                    std::max(kMinExtent, std::fabs(sphere.radius) * MaxAbs(s)));
                break;
            }
            case Collider::Shape::Capsule: {
                const auto& capsule = static_cast<const CapsuleCollider&>(c);
                const int axis = std::clamp(capsule.direction, 0, 2);
                const float across = axis == 0   ? std::max(s.y, s.z)
                                     : axis == 1 ? std::max(s.x, s.z)
                                                 : std::max(s.x, s.y);
                const float radius = std::max(kMinExtent, std::fabs(capsule.radius) * across);
                const float length = std::fabs(capsule.height) * s[axis];
                const float cylinder = std::max(0.0f, length - 2.0f * radius);
                if (axis == 0) {
                    shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
                } else if (axis == 1) {
                    shape = std::make_unique<btCapsuleShape>(radius, cylinder);
                } else {
                    shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
                }
                break;
            }
            case Collider::Shape::Heightfield: {
                const auto& field = static_cast<const HeightfieldCollider&>(c);
                if (!field.valid()) return false;
                part.heights.assign(
                    field.heights.begin(),
                    field.heights.begin() + static_cast<long>(field.resolutionX) * field.resolutionZ);
                const auto [lo, hi] = std::minmax_element(part.heights.begin(), part.heights.end());
                float minH = *lo;
                float maxH = *hi;
                if (maxH - minH < 1e-3f) maxH = minH + 1e-3f;  // Bullet needs a non-empty height range
                auto hf = std::make_unique<btHeightfieldTerrainShape>(
                    field.resolutionX, field.resolutionZ, part.heights.data(), minH, maxH, 1, false);
                part.columns = field.resolutionX;
                part.rows = field.resolutionZ;
                part.middle = (minH + maxH) * 0.5f;
                const glm::vec3 cell{field.size.x * s.x / static_cast<float>(field.resolutionX - 1),
                                     field.size.y * s.y,
                                     field.size.z * s.z / static_cast<float>(field.resolutionZ - 1)};
                hf->setLocalScaling(ToBt(cell));
                // Bullet centres the shape on its bounding box; the grid's first sample belongs at the
                // object's origin plus `center`, at its own height.
                offset += glm::vec3(field.size.x * s.x * 0.5f, (minH + maxH) * 0.5f * cell.y,
                                    field.size.z * s.z * 0.5f);
                shape = std::move(hf);
                break;
            }
            case Collider::Shape::Mesh: {
                const auto& meshCollider = static_cast<const MeshCollider&>(c);
                auto mesh = std::make_unique<btTriangleMesh>();
                const auto& v = meshCollider.vertices;
                const auto& t = meshCollider.triangles;
                const int n = static_cast<int>(v.size());
                for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
                    if (t[i] < 0 || t[i] >= n || t[i + 1] < 0 || t[i + 1] >= n || t[i + 2] < 0 ||
                        t[i + 2] >= n)
                        continue;
                    mesh->addTriangle(ToBt(v[static_cast<std::size_t>(t[i])] * scale),
                                      ToBt(v[static_cast<std::size_t>(t[i + 1])] * scale),
                                      ToBt(v[static_cast<std::size_t>(t[i + 2])] * scale));
                }
                if (mesh->getNumTriangles() == 0) return false;
                shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
                part.mesh = std::move(mesh);
                break;
            }
        }
        local = btTransform(btQuaternion::getIdentity(), ToBt(offset));
        part.shapes.push_back(std::move(shape));
        return true;
    }

    Part& NewPart(Entry& e, std::uint64_t id) {
        e.parts.push_back(std::make_unique<Part>());
        Part& p = *e.parts.back();
        p.id = id;
        p.entry = &e;
        p.placed = ++placements;
        triggersChanged = true;
        return p;
    }

    // Whether a sphere stands clear of a height grid by more than any contact reaches: every sample of
    // the grid cells under its reach lies lower than its bottom less the contact distances. A fight's
    // monsters walk a little above the ground, and testing each one against the grid's triangles
    // under it every step finds nothing.
    static bool ClearOfGrid(const btCollisionObject& ball, const btCollisionObject& ground) {
        if (ball.getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
            ground.getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) {
            return false;
        }
        const auto* part = static_cast<const Part*>(ground.getUserPointer());
        if (part == nullptr || part->columns < 2 || part->rows < 2) return false;
        const auto& sphere = *static_cast<const btSphereShape*>(ball.getCollisionShape());
        const btCollisionShape& grid = *ground.getCollisionShape();
        const btVector3 cell = grid.getLocalScaling();
        if (!(cell.x() > 0 && cell.y() > 0 && cell.z() > 0)) return false;
        const btVector3 at = ground.getWorldTransform().invXform(ball.getWorldTransform().getOrigin());
        if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || !std::isfinite(at.z())) return false;
        // The radius (a sphere's margin), the grid's margin, a contact's breaking distance twice, and
        // a hundredth to spare.
        const btScalar reach =
            sphere.getRadius() + grid.getMargin() + 2 * gContactBreakingThreshold + btScalar(0.01);
        const btScalar halfWidth = static_cast<btScalar>(part->columns - 1) / 2;
        const btScalar halfLength = static_cast<btScalar>(part->rows - 1) / 2;
        const int x0 = std::max(0, static_cast<int>(std::floor((at.x() - reach) / cell.x() + halfWidth)));
        const int x1 =
            std::min(part->columns - 1, static_cast<int>(std::ceil((at.x() + reach) / cell.x() + halfWidth)));
        const int z0 = std::max(0, static_cast<int>(std::floor((at.z() - reach) / cell.z() + halfLength)));
        const int z1 =
            std::min(part->rows - 1, static_cast<int>(std::ceil((at.z() + reach) / cell.z() + halfLength)));
        float highest = -std::numeric_limits<float>::infinity();
        for (int z = z0; z <= z1; ++z) {
            const float* row = part->heights.data() + static_cast<std::size_t>(z) * part->columns;
            for (int x = x0; x <= x1; ++x) highest = std::max(highest, row[x]);
        }
        // Beside the grid altogether, or above all of it under its reach.
        return at.y() - reach > (highest - part->middle) * cell.y();
    }

    // The step's own contact search, as Bullet's, but for trigger pairs (their enters are found after
    // the bodies moved, FindEnters, and a trigger never pushes anything) and for a sphere plainly
    // clear of a height grid it has no contact with: its pair and algorithm are kept as Bullet keeps
    // them, only the search of the triangles below is left out.
    static void NearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                         const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!a->hasContactResponse() || !b->hasContactResponse()) return;
        const bool clear = info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE &&
                           (ClearOfGrid(*a, *b) || ClearOfGrid(*b, *a));
        if (!clear || !dispatcher.needsCollision(a, b)) {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
        if (pair.m_algorithm == nullptr) {
            pair.m_algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (pair.m_algorithm == nullptr) return;
        // Points kept from an earlier touch must be renewed or dropped by the algorithm itself.
        thread_local btManifoldArray kept;
        kept.resize(0);
        pair.m_algorithm->getAllContactManifolds(kept);
        for (int i = 0; i < kept.size(); ++i) {
            if (kept[i]->getNumContacts() > 0) {
                btManifoldResult result(&wa, &wb);
                pair.m_algorithm->processCollision(&wa, &wb, info, &result);
                return;
            }
        }
    }

    // Keeps the local values of the entry's object and its parents as they are now.
    static void TakeChain(Entry& e) {
        e.chain.clear();
        for (const GameObject* o = e.object; o != nullptr; o = o->parent()) {
            const Transform& t = o->transform();
            e.chain.push_back({o, t.localPosition, t.localRotation, t.localScale});
        }
    }

    // Whether the object and its parents are the ones, with the local values, of TakeChain: then
    // its world pose did not change. Comparing the local values costs a fraction of composing the
    // world pose through every parent, for each of the island's colliders, every step.
    // The values are compared as stored, bit for bit: a handful of word compares instead of ten
    // float compares per object, for every collider of the island twice a frame. (Only a sign of
    // zero put in by hand can tell the two apart, and then the world pose is worked out and found
    // the same.)
    static bool ChainUnchanged(const Entry& e) {
        std::size_t i = 0;
        for (const GameObject* o = e.object; o != nullptr; o = o->parent(), ++i) {
            if (i >= e.chain.size()) return false;
            const Link& l = e.chain[i];
            const Transform& t = o->transform();
            if (l.object != o || !SameBits(l.position, t.localPosition) ||
                !SameBits(l.rotation, t.localRotation) || !SameBits(l.scale, t.localScale)) {
                return false;
            }
        }
        return i == e.chain.size();
    }

    void Build(Entry& e) {
        TearDown(e);
        Transform& t = e.object->transform();
        e.position = t.position();
        e.rotation = t.rotation();
        e.scale = t.lossyScale();
        const btTransform world0 = ToBt(e.position, e.rotation);
        e.dims.clear();
        for (Collider* c : e.colliders) e.dims.emplace_back(c->dimensions(), c->isTrigger);

        // The body: a lone solid collider is the body's own shape, placed at its centre offset;
        // several go into one compound shape. Bullet's compound dispatch costs a good deal more than
        // a plain sphere or capsule meeting another.
        if (e.body != nullptr) {
            Rigidbody& rb = *e.body;
            e.settings = {rb.mass, rb.isKinematic, rb.useGravity, rb.freezeRotation, rb.drag, rb.angularDrag};
            Part& p = NewPart(e, e.id);
            p.isBody = true;
            p.local.setIdentity();
            std::vector<std::pair<Collider*, btTransform>> solid;
            for (Collider* c : e.colliders) {
                if (c->isTrigger || c->shape() == Collider::Shape::Heightfield ||
                    c->shape() == Collider::Shape::Mesh) {
                    continue;  // grounds and meshes are static only
                }
                btTransform local;
                if (MakeShape(p, *c, e.scale, local)) solid.emplace_back(c, local);
            }
            btCollisionShape* shape = nullptr;
            if (solid.size() == 1) {
                p.local = solid.front().second;
                p.colliders.push_back(solid.front().first);
                shape = p.shapes.back().get();
            } else {
                auto compound = std::make_unique<btCompoundShape>();
                for (std::size_t i = 0; i < solid.size(); ++i) {
                    compound->addChildShape(solid[i].second, p.shapes[i].get());
                    p.colliders.push_back(solid[i].first);
                }
                shape = compound.get();
                p.shapes.push_back(std::move(compound));
            }
            p.collider = p.colliders.empty() ? nullptr : p.colliders.front();
            const bool kinematic = rb.isKinematic;
            const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            if (!kinematic) {
                if (!solid.empty()) {
                    shape->calculateLocalInertia(mass, inertia);
                } else {
                    inertia = btVector3(mass, mass, mass);
                }
            }
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
            info.m_startWorldTransform = world0 * p.local;
            info.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
            info.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
            info.m_linearSleepingThreshold = kSleepSpeed;
            info.m_angularSleepingThreshold = kSleepSpeed;
            auto body = std::make_unique<btRigidBody>(info);
            // A kinematic body follows its object by hand every step and must push whatever it
            // meets; dynamic bodies fall asleep at rest and wake when the game sets a speed.
            if (kinematic) {
                body->setActivationState(DISABLE_DEACTIVATION);
                body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            if (rb.freezeRotation) body->setAngularFactor(0);
            if (!rb.useGravity) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setUserPointer(&p);
            const int group = kinematic ? kKinematic : kDynamic;
            world.addRigidBody(body.get(), group, MaskOf(group));
            if (!rb.useGravity) body->setGravity(btVector3(0, 0, 0));
            body->setLinearVelocity(ToBt(rb.velocity_));
            body->setAngularVelocity(rb.freezeRotation ? btVector3(0, 0, 0) : ToBt(rb.angularVelocity_));
            p.object = std::move(body);
        }

        // Static colliders (no body) and triggers: one Bullet object each.
        for (Collider* c : e.colliders) {
            if (!c->isTrigger && e.body != nullptr) continue;
            Part& p = NewPart(e, e.colliderIds.at(c));
            p.collider = c;
            p.isTrigger = c->isTrigger;
            if (!MakeShape(p, *c, e.scale, p.local)) {
                e.parts.pop_back();
                continue;
            }
            std::unique_ptr<btCollisionObject> object;
            if (p.isTrigger) {
                // The ghost keeps its own list of candidate pairs with their collision algorithms, so
                // that the enter search after the step neither runs the broadphase again nor builds
                // an algorithm per test.
                object = std::make_unique<btPairCachingGhostObject>();
                object->setCollisionFlags(object->getCollisionFlags() |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
                object->setActivationState(DISABLE_DEACTIVATION);
            } else {
                object = std::make_unique<btCollisionObject>();
                object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
                // Asleep, Bullet leaves its bounds alone each step; moving it by hand updates them.
                object->setActivationState(ISLAND_SLEEPING);
            }
            object->setCollisionShape(p.shapes.back().get());
            object->setWorldTransform(world0 * p.local);
            object->setUserPointer(&p);
            const int group = p.isTrigger ? (e.body != nullptr ? kBodyTrigger : kTrigger) : kStatic;
            if (group == kStatic) ++staticRevision;
            world.addCollisionObject(object.get(), group, MaskOf(group));
            p.object = std::move(object);
        }
        e.built = true;
    }

    bool Changed(const Entry& e, const glm::vec3& scale) const {
        if (scale != e.scale) return true;
        if (e.body != nullptr) {
            const Rigidbody& rb = *e.body;
            const BodySettings now{rb.mass,           rb.isKinematic, rb.useGravity,
                                   rb.freezeRotation, rb.drag,        rb.angularDrag};
            if (!(now == e.settings)) return true;
        }
        if (e.dims.size() != e.colliders.size()) return true;
        for (std::size_t i = 0; i < e.colliders.size(); ++i) {
            if (e.dims[i].first != e.colliders[i]->dimensions() ||
                e.dims[i].second != e.colliders[i]->isTrigger) {
                return true;
            }
        }
        return false;
    }

    // Puts every part of the entry at the object's current transform.
    void PlaceParts(Entry& e) {
        const btTransform world0 = ToBt(e.position, e.rotation);
        for (auto& p : e.parts) {
            if (p->isBody) {
                auto* rb = static_cast<btRigidBody*>(p->object.get());
                if (rb->isKinematicObject()) {
                    // The previous placement stays as the interpolation transform, so Bullet derives
                    // the kinematic velocity that pushes dynamic bodies.
                    rb->setWorldTransform(world0 * p->local);
                } else {
                    rb->setCenterOfMassTransform(world0 * p->local);
                    // A body its agent walks stays asleep; one under gravity must fall from where
                    // it was put.
                    if (e.body != nullptr && e.body->useGravity) rb->activate();
                }
            } else {
                if (!p->isTrigger) ++staticRevision;
                p->object->setWorldTransform(world0 * p->local);
            }
            p->placed = ++placements;
            world.updateSingleAabb(p->object.get());
        }
    }

    // Steps 1 and 2: build what changed and follow the objects' transforms.
    void Sync() {
        needsSync = false;
        const std::size_t n = ordered.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The island's colliders lie all over memory, and nearly all of them are only compared:
            // the entries a few ahead are fetched while this one is looked at.
            if (i + 8 < n) {
                __builtin_prefetch(ordered[i + 8]);
                __builtin_prefetch(reinterpret_cast<const char*>(ordered[i + 8]) + 64);
            }
            if (i + 4 < n) {
                const Entry& ahead = *ordered[i + 4];
                __builtin_prefetch(ahead.chain.data());
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.chain.data()) + 64);
                __builtin_prefetch(ahead.dims.data());
                __builtin_prefetch(&ahead.object->transform());
                if (!ahead.colliders.empty()) __builtin_prefetch(ahead.colliders.front());
            }
            Entry& e = *ordered[i];
            if (!e.built) {
                Build(e);
                TakeChain(e);
                continue;
            }
            if (ChainUnchanged(e)) {
                // Same place and scale; a collider or the body may still have been reshaped.
                if (Changed(e, e.scale)) Build(e);
                continue;
            }
            Transform& t = e.object->transform();
            const glm::vec3 scale = t.lossyScale();
            if (Changed(e, scale)) {
                Build(e);
                TakeChain(e);
                continue;
            }
            const glm::vec3 position = t.position();
            const glm::quat rotation = t.rotation();
            if (position != e.position || rotation != e.rotation) {
                e.position = position;
                e.rotation = rotation;
                PlaceParts(e);
            }
            TakeChain(e);
        }
    }

    // Step 4: dynamic bodies move their objects; triggers riding on them follow.
    void WriteBack() {
        for (Entry* entry : ordered) {
            Entry& e = *entry;
            if (e.body == nullptr) continue;
            Part* body = BodyPart(e);
            if (body == nullptr) continue;
            auto* rb = static_cast<btRigidBody*>(body->object.get());
            if (rb->isKinematicObject()) continue;
            // A body asleep since before this step did not move; its object may have, by hand, and
            // keeps that. The step it fell asleep in still moved it.
            const bool wasAsleep = body->asleep;
            body->asleep = !rb->isActive();
            if (wasAsleep && body->asleep) continue;
            const btTransform tr = rb->getWorldTransform() * body->local.inverse();
            Transform& t = e.object->transform();
            t.SetPosition(ToGlm(tr.getOrigin()));
            t.SetRotation(ToGlm(tr.getRotation()));
            // Kept as read back, so that only a later change by the game counts as a teleport.
            e.position = t.position();
            e.rotation = t.rotation();
            TakeChain(e);
            body->placed = ++placements;
            for (auto& p : e.parts) {
                if (p->isBody) continue;
                p->placed = ++placements;
                p->object->setWorldTransform(tr * p->local);
                world.updateSingleAabb(p->object.get());
            }
        }
    }

    // Whether the ghost and the other object touch now, at their current transforms: by GJK for two
    // convex shapes, else by their cached algorithm tested afresh (old contact points dropped first).
    // Only a true overlap counts; a box's bounding margin never does.
    bool Touching(btBroadphasePair& pair) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        const btCollisionShape* shapeA = a->getCollisionShape();
        const btCollisionShape* shapeB = b->getCollisionShape();
        if (shapeA->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
            shapeB->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (auto plain = PlainSphereInBox(*a, *static_cast<const btSphereShape*>(shapeA), *b,
                                              *static_cast<const btBoxShape*>(shapeB)))
                return *plain;
        } else if (shapeB->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                   shapeA->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (auto plain = PlainSphereInBox(*b, *static_cast<const btSphereShape*>(shapeB), *a,
                                              *static_cast<const btBoxShape*>(shapeA)))
                return *plain;
        }
        if (shapeA->isConvex() && shapeB->isConvex()) {
            // Two convex shapes: GJK alone tells whether they touch. The contact algorithm would go
            // on to measure how deep (EPA), for every monster standing inside a large volume.
            const auto* convexA = static_cast<const btConvexShape*>(shapeA);
            const auto* convexB = static_cast<const btConvexShape*>(shapeB);
            btVector3 guess = b->getWorldTransform().getOrigin() - a->getWorldTransform().getOrigin();
            if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
            btGjkEpaSolver2::sResults r;
            if (btGjkEpaSolver2::Distance(convexA, a->getWorldTransform(), convexB, b->getWorldTransform(),
                                          guess, r)) {
                // Between the shapes' cores: the margins are their rounded surfaces.
                return r.distance <= convexA->getMargin() + convexB->getMargin();
            }
            if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
        }
        const btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
        const btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
        if (pair.m_algorithm == nullptr) {
            pair.m_algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        }
        if (pair.m_algorithm == nullptr) return false;
        manifolds.clear();
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        btManifoldResult result(&wa, &wb);
        pair.m_algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
        manifolds.clear();
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            const btPersistentManifold& m = *manifolds[i];
            for (int k = 0; k < m.getNumContacts(); ++k) {
                if (m.getContactPoint(k).getDistance() <= 0) return true;
            }
        }
        return false;
    }

    // The trigger parts in the entries' creation order, gathered again after any part was built or
    // taken down.
    const std::vector<Part*>& Triggers() {
        if (triggersChanged) {
            triggers.clear();
            for (Entry* entry : ordered) {
                for (auto& p : entry->parts) {
                    if (p->isTrigger) triggers.push_back(p.get());
                }
            }
            triggersChanged = false;
        }
        return triggers;
    }

    // Step 5: the exact overlaps of every trigger now, and the ones that are new since the last step.
    std::vector<PairEvent> FindEnters() {
        // Bounds of what moved in the step; Bullet's broadphase adds each new candidate pair to the
        // ghosts as the bounds change, and candidates that no longer overlap simply test apart.
        world.updateAabbs();
        PairTable<Present>& now = touchingScratch;
        PairTable<Test>& tested = testsScratch;
        now.clear();
        tested.clear();
        std::vector<PairEvent> events;
        for (Part* p : Triggers()) {
            auto* ghost = static_cast<btPairCachingGhostObject*>(p->object.get());
            btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
            // In the ghost's own order of candidates, which depends on where they sit in memory:
            // the events are sorted by creation order below.
            for (int i = 0; i < pairs.size(); ++i) {
                btBroadphasePair& pair = pairs[i];
                auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
                auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
                btCollisionObject* otherObject = a == ghost ? b : a;
                auto* other = static_cast<Part*>(otherObject->getUserPointer());
                if (other == nullptr || other->entry == p->entry) continue;
                // Two triggers meet once, whichever of them looks.
                auto key = std::make_pair(p->id, other->id);
                if (other->isTrigger && other->id < p->id) std::swap(key.first, key.second);
                if (tested.contains(key)) continue;
                // A pair where neither part moved since its last test (a monster asleep in a
                // station's volume, a post beside a checkpoint) keeps that answer.
                Test test{p->placed, other->placed, false};
                const Test* last = lastTests.find(key);
                if (last != nullptr && last->placedA == test.placedA && last->placedB == test.placedB) {
                    test.touching = last->touching;
                } else {
                    test.touching = Touching(pair);
                }
                tested.insert(key, test);
                if (!test.touching) continue;
                now.insert(key, {});
                if (touching.contains(key)) continue;
                GameObject* ga = p->entry->object;
                GameObject* gb = other->entry->object;
                if (key.first != p->id) std::swap(ga, gb);
                events.push_back({ga->serial(), gb->serial(), key, ObjectRef(ga), ObjectRef(gb)});
            }
        }
        // The scratch tables keep their room for the next step.
        touching.swap(now);
        lastTests.swap(tested);
        std::sort(events.begin(), events.end(), [](const PairEvent& x, const PairEvent& y) {
            return std::tie(x.triggerSerial, x.otherSerial, x.key) <
                   std::tie(y.triggerSerial, y.otherSerial, y.key);
        });
        return events;
    }

    static void Deliver(const ObjectRef& to, const ObjectRef& other) {
        GameObject* target = to.get();
        if (target == nullptr) return;
        auto live = [&] {
            return to.get() == target && other && !target->isDestroying() && target->activeInHierarchy();
        };
        // By index: a callback may add components to the object.
        for (std::size_t i = 0; live() && i < target->components().size(); ++i) {
            Component* c = target->components()[i].get();
            if (!c->IsBehaviour()) continue;
            auto* b = static_cast<Behaviour*>(c);
            if (b->isActiveAndEnabled()) b->OnTriggerEnter(*other);
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btGhostPairCallback ghostCallback;
    btDiscreteDynamicsWorld world;
    btManifoldArray manifolds;  // scratch of the enter search

    // Kept in creation order of the objects, not by address: the order in which bodies join the
    // Bullet world and move decides the order of its contact pairs, and so the outcome of a seeded
    // run, which must not depend on where the allocator put the objects.
    struct ByCreation {
        bool operator()(const GameObject* a, const GameObject* b) const { return a->serial() < b->serial(); }
    };
    std::map<const GameObject*, std::unique_ptr<Entry>, ByCreation> entries;
    // The same entries in the same order, walked each step far faster than the map.
    std::vector<Entry*> ordered;
    PairTable<Present> touching;  // (trigger part, other part) now overlapping
    // The last enter test of each candidate pair, with the parts' placement marks at the time.
    struct Test {
        std::uint64_t placedA = 0;
        std::uint64_t placedB = 0;
        bool touching = false;
    };
    PairTable<Test> lastTests;
    // The tables the next enter search fills, swapped with the two above when it ends.
    PairTable<Present> touchingScratch;
    PairTable<Test> testsScratch;
    std::vector<Part*> triggers;
    bool triggersChanged = true;
    std::uint64_t placements = 0;
    std::uint64_t nextId = 1;
    // Something joined, left or may have moved since the colliders last followed their objects.
    bool needsSync = true;
    // Counts every static collider built, moved or taken away: the rays kept in rayMemo hold while
    // it stands.
    std::uint64_t staticRevision = 0;
    RayMemo rayMemo;

    // Whether a collider of `groups` that is not static has bounds across the segment: only such a
    // one can have come before a kept ray's static end.
    bool AnythingMovableAcross(const btVector3& from, const btVector3& to, int groups) {
        struct Across : btBroadphaseRayCallback {
            int groups = 0;
            bool found = false;
            bool process(const btBroadphaseProxy* proxy) override {
                if ((proxy->m_collisionFilterGroup & groups & ~kStatic) != 0 &&
                    (proxy->m_collisionFilterMask & kQuery) != 0) {
                    found = true;
                }
                return true;
            }
        } across;
        btVector3 dir = to - from;
        const btScalar length = dir.length();
        if (length > 0) dir /= length;
        // As Bullet's own ray test prepares its walk of the bounds.
        for (int i = 0; i < 3; ++i) {
            across.m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            across.m_signs[i] = across.m_rayDirectionInverse[i] < 0 ? 1 : 0;
        }
        across.m_lambda_max = dir.dot(to - from);
        across.groups = groups;
        broadphase.rayTest(from, to, across);
        return across.found;
    }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    PhysicsWorld& world = engine.SetService(std::make_shared<PhysicsWorld>());
    engine.AddService(&world);
    return world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::BeginFrame(Engine&) {
    impl_->needsSync = true;
}

void PhysicsWorld::PhysicsStep(Engine&, float dt) {
    impl_->Sync();
    // One Bullet step of exactly dt: no sub-stepping, no interpolation.
    impl_->world.stepSimulation(dt, 0);
    ++stepCount_;
    impl_->WriteBack();
    const std::vector<Impl::PairEvent> events = impl_->FindEnters();
    for (const auto& ev : events) {
        // A callback before this one may have switched a collider of the pair off.
        if (!impl_->touching.contains(ev.key)) continue;
        // Both sides of one enter hear it, each if its object is still live.
        Impl::Deliver(ev.trigger, ev.other);
        Impl::Deliver(ev.other, ev.trigger);
    }
    // The rays of the rest of the frame see the world as the step left it: following every collider
    // of the island again for the first ray after the step doubled the frame's cost of following.
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, bool hitTriggers) {
    // Forty monsters each casting for their destinations would otherwise follow every collider of
    // an island once per ray.
    if (impl_->needsSync) impl_->Sync();
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / len;
    float reach = maxDistance;
    if (!std::isfinite(reach)) {
        // Far enough to leave the world's bounds, short enough to keep the hit point precise.
        btVector3 lo;
        btVector3 hi;
        impl_->broadphase.getBroadphaseAabb(lo, hi);
        const glm::vec3 a = ToGlm(lo);
        const glm::vec3 b = ToGlm(hi);
        float far = 0.0f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{(i & 1) ? a.x : b.x, (i & 2) ? a.y : b.y, (i & 4) ? a.z : b.z};
            far = std::max(far, glm::length(corner - origin));
        }
        reach = far + 1.0f;
    }
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    const int groups = kStatic | kDynamic | kKinematic | (hitTriggers ? (kTrigger | kBodyTrigger) : 0);
    // The same ray ended on a static collider before, the static world is as it was, and nothing that
    // moves stands across the ray up to that end: the ray ends there again.
    const RayMemo::Key key = RayMemo::KeyOf(origin, dir, reach, groups);
    if (const RayMemo::Answer* known = impl_->rayMemo.Find(key, impl_->staticRevision)) {
        // A little past the end, so that a collider touching the end counts as across.
        const glm::vec3 past = origin + dir * (known->hit.distance * 1.001f + 0.01f);
        if (!impl_->AnythingMovableAcross(from, ToBt(past), groups)) {
            if (hit != nullptr) *hit = known->hit;
            return true;
        }
    }
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = kQuery;
    result.m_collisionFilterMask = groups;
    impl_->world.rayTest(from, to, result);
    if (!result.hasHit()) return false;
    const auto* part = static_cast<const Impl::Part*>(result.m_collisionObject->getUserPointer());
    RaycastHit found;
    found.distance = result.m_closestHitFraction * reach;
    found.point = origin + dir * found.distance;
    found.normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    found.object = part != nullptr ? part->entry->object : nullptr;
    found.collider = part != nullptr ? part->collider : nullptr;
    if (part != nullptr && result.m_collisionObject->getBroadphaseHandle()->m_collisionFilterGroup == kStatic)
        impl_->rayMemo.Keep(key, {found, impl_->staticRevision});
    if (hit != nullptr) *hit = found;
    return true;
}

glm::vec3 PhysicsWorld::gravity() const {
    return ToGlm(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    impl_->world.setGravity(ToBt(g));
    for (auto& [object, entry] : impl_->entries) {
        if (entry->body != nullptr && !entry->body->useGravity) {
            if (Impl::Part* p = impl_->BodyPart(*entry))
                static_cast<btRigidBody*>(p->object.get())->setGravity({0, 0, 0});
        }
    }
}

std::size_t PhysicsWorld::bodyCount() const {
    std::size_t n = 0;
    for (const auto& [object, entry] : impl_->entries) n += impl_->BodyPart(*entry) != nullptr ? 1 : 0;
    return n;
}

std::size_t PhysicsWorld::staticCount() const {
    std::size_t n = 0;
    for (const auto& [object, entry] : impl_->entries) {
        for (const auto& p : entry->parts) n += (!p->isBody && !p->isTrigger) ? 1 : 0;
    }
    return n;
}

std::size_t PhysicsWorld::triggerCount() const {
    std::size_t n = 0;
    for (const auto& [object, entry] : impl_->entries) {
        for (const auto& p : entry->parts) n += p->isTrigger ? 1 : 0;
    }
    return n;
}

void PhysicsWorld::Register(Collider& collider) {
    Impl::Entry& e = impl_->EntryFor(collider.gameObject());
    if (std::find(e.colliders.begin(), e.colliders.end(), &collider) != e.colliders.end()) return;
    e.colliders.push_back(&collider);
    e.colliderIds[&collider] = impl_->nextId++;
    collider.world_ = this;
    impl_->MarkDirty(e);
}

void PhysicsWorld::Unregister(Collider& collider) {
    collider.world_ = nullptr;
    Impl::Entry* e = impl_->FindEntry(collider.gameObject());
    if (e == nullptr) return;
    const auto it = std::find(e->colliders.begin(), e->colliders.end(), &collider);
    if (it == e->colliders.end()) return;
    e->colliders.erase(it);
    impl_->ForgetPairs(e->colliderIds.at(&collider));
    e->colliderIds.erase(&collider);
    // A body without solid colliders left keeps existing, but touches nothing any more.
    if (e->body != nullptr && std::none_of(e->colliders.begin(), e->colliders.end(),
                                           [](const Collider* c) { return !c->isTrigger; })) {
        impl_->ForgetPairs(e->id);
    }
    impl_->MarkDirty(*e);
    impl_->DropIfEmpty(*e);
}

void PhysicsWorld::Register(Rigidbody& body) {
    Impl::Entry& e = impl_->EntryFor(body.gameObject());
    if (e.body == &body) return;
    e.body = &body;
    body.world_ = this;
    impl_->MarkDirty(e);
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    body.world_ = nullptr;
    Impl::Entry* e = impl_->FindEntry(body.gameObject());
    if (e == nullptr || e->body != &body) return;
    impl_->TearDown(*e);  // keeps the body's velocity in the component
    e->body = nullptr;
    impl_->ForgetPairs(e->id);
    impl_->MarkDirty(*e);
    impl_->DropIfEmpty(*e);
}

glm::vec3 PhysicsWorld::VelocityOf(const Rigidbody& body, bool angular) const {
    const Impl::Entry* e = impl_->FindEntry(body.gameObject());
    if (e != nullptr) {
        if (const Impl::Part* p = impl_->BodyPart(*e)) {
            const auto* rb = static_cast<const btRigidBody*>(p->object.get());
            return ToGlm(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
        }
    }
    return angular ? body.angularVelocity_ : body.velocity_;
}

void PhysicsWorld::SetVelocityOf(Rigidbody& body, const glm::vec3& v, bool angular) {
    (angular ? body.angularVelocity_ : body.velocity_) = v;
    const Impl::Entry* e = impl_->FindEntry(body.gameObject());
    if (e == nullptr) return;
    if (const Impl::Part* p = impl_->BodyPart(*e)) {
        auto* rb = static_cast<btRigidBody*>(p->object.get());
        if (angular) {
            rb->setAngularVelocity(body.freezeRotation ? btVector3(0, 0, 0) : ToBt(v));
        } else {
            rb->setLinearVelocity(ToBt(v));
        }
        // A set speed (a knock-back, a run) wakes the body; the fading speeds of a body coming to
        // rest leave it asleep.
        if (glm::length(v) > kSleepSpeed) rb->activate();
    }
}

}  // namespace engine
