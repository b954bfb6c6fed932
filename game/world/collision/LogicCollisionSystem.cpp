/*
 * Runs the frame's contact tests between registered descriptors and sends ContactMessage to their
 * owners. Add files a node into one of four lists by shape and static group; on
 * ActorUpdateMessage, RunPasses regroups the boxes, tests box pairs, then takes the particles
 * through the moving and the static boxes. Both kinds of pass go through TestPair, which sends box
 * contacts at once but only measures particle hits, gathering the closest in the nearest fields
 * for ParticlePass to report. Handlers may change the lists during a pass, so a node remembers its
 * list and its last particle pass.
 */
#include "game/world/collision/LogicCollisionSystem.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "foundation/math/BoundingBox.h"
#include "foundation/math/LineSegment.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/CollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"

#include <utility>

namespace {

constexpr float kNoHit = -1.0f;
// TestPair's answer when a compound's child was recorded as the nearest hit.
constexpr float kChildRecorded = -2.0f;

// Partners: the masks meet and the partner is enabled (a disabled child takes part in no test).
bool Interacts(const ICollD& a, const ICollD& b) {
    // The first descriptor's enabled flag is not looked at here; callers check it themselves.
    return CollDMasksMeet(a, b) && b.IsEnabled() != 0;
}

// The record lives on this stack frame, so its address holds only while Receive runs; a receiver
// that needs the contact later must copy it.
void SendContact(IRVClient* to, ICollD* own, IRVClient* otherOwner, ICollD* other) {
    ContactRecord record;
    record.own = own;
    record.otherOwner = otherOwner;
    record.other = other;
    to->Receive(otherOwner, ContactMessage, reinterpret_cast<uintptr_t>(&record), 0);
}

BoundingBox Moved(const BoundingBox& box, const Vector3& by) {
    BoundingBox moved;
    Vector3Add(moved.min, box.min, by);
    Vector3Add(moved.max, box.max, by);
    return moved;
}

// Box against box, each placed by its GetTransform (an axis box by its position).
bool BoxesOverlap(const ICollD& a, const ICollD& b) {
    const BoundingBox* boxA = a.GetExtent().box;
    const BoundingBox* boxB = b.GetExtent().box;
    if (!boxA || !boxB) {
        return false;
    }
    ObjectTransform poseA;
    ObjectTransform poseB;
    a.GetTransform(poseA);
    b.GetTransform(poseB);
    // Two axis boxes need only be shifted to their positions. One oriented box is enough to call
    // for the full test, where the axis box takes part with its identity rotation.
    if (!(a.GetTypeCode() & kCollDOriented) && !(b.GetTypeCode() & kCollDOriented)) {
        return BoundingBoxOverlap(Moved(*boxA, poseA.position), Moved(*boxB, poseB.position)) != 0;
    }
    return OrientedBoxOverlap(poseA, *boxA, poseB, *boxB) != 0;
}

// The fraction at which the particle's segment meets the box, or kNoHit.
float ParticleHit(const ICollD& particle, const ICollD& box) {
    const LineSegment* segment = particle.GetExtent().segment;
    const BoundingBox* extent = box.GetExtent().box;
    if (!segment || !extent) {
        return kNoHit;
    }
    ObjectTransform pose;
    box.GetTransform(pose);
    float fraction = kNoHit;
    if (!SegmentOrientedBoxHit(*extent, pose, *segment, fraction)) {
        return kNoHit;
    }
    return fraction;
}

} // namespace

CLogicCollDescInfo::~CLogicCollDescInfo() {
    if (list_) {
        list_->Remove(this);
    }
}

CLogicCollisionSystem::CLogicCollisionSystem() {
    clientInfo_.client = this;
    clientInfo_.id = 0;
    clientInfo_.SetWindow(kWholeTrackStart, kWholeTrackEnd);
}

CLogicCollisionSystem::~CLogicCollisionSystem() {
    for (CListControl* list : {&movingBoxes_, &staticBoxes_, &staticParticles_, &otherParticles_}) {
        while (CElement* node = list->GetFirst()) {
            list->Remove(node);
            // A node may outlive the system; with its list cleared, its destructor will not reach
            // into a destroyed list.
            static_cast<CLogicCollDescInfo*>(node)->list_ = nullptr;
        }
    }
}

int32_t CLogicCollisionSystem::QueryInterface(uint32_t interfaceId, void** out) {
    return AnswerInterface(interfaceId, out, static_cast<IRVLogicCollisionSystem*>(this),
                           {IRVUnknownId, IRVClientId, IRVLogicCollisionSystemId});
}

uintptr_t CLogicCollisionSystem::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    if (message == SystemStartMessage) {
        clientInfo_.flags = kClientWantsUpdate;
        clientInfo_.clientPriority = kUpdatePriority;
        actorManager_.Join(ActorManagerId, IRVActorManagerId, this, &clientInfo_);
    } else if (message == ActorUpdateMessage) {
        RunPasses();
    }
    return 0;
}

bool CLogicCollisionSystem::IsStatic(const ICollD& descriptor) const {
    return (descriptor.GetCategory() & staticMask_) != 0;
}

void CLogicCollisionSystem::Insert(CListControl& list, CLogicCollDescInfo* node) {
    list.Insert(node, 0);
    node->list_ = &list;
}

void CLogicCollisionSystem::Add(CLogicCollDescInfo* node) {
    if (!node || !node->descriptor) {
        return;
    }
    // Adding a listed node again refiles it under its current category instead of linking it
    // twice.
    Remove(node);
    const bool isStatic = IsStatic(*node->descriptor);
    if (CollDShape(node->descriptor->GetTypeCode()) == kCollDShapeParticle) {
        Insert(isStatic ? staticParticles_ : otherParticles_, node);
    } else {
        Insert(isStatic ? staticBoxes_ : movingBoxes_, node);
    }
}

void CLogicCollisionSystem::Remove(CLogicCollDescInfo* node) {
    if (!node || !node->list_) {
        return;
    }
    node->list_->Remove(node);
    node->list_ = nullptr;
}

void CLogicCollisionSystem::RunPasses() {
    // Regrouping comes first because a category or the static mask may have changed since the box
    // was filed. The two particle calls are separate passes, so one particle can report a moving
    // and a static box in the same frame.
    Regroup();
    BoxPass();
    ParticlePass(movingBoxes_);
    ParticlePass(staticBoxes_);
}

void CLogicCollisionSystem::Regroup() {
    ForEachNode<CLogicCollDescInfo>(staticBoxes_, [this](CLogicCollDescInfo* node) {
        if (!IsStatic(*node->descriptor)) {
            staticBoxes_.Remove(node);
            Insert(movingBoxes_, node);
        }
    });
    // Boxes the first walk has just moved here are not static, so this walk leaves them in place.
    ForEachNode<CLogicCollDescInfo>(movingBoxes_, [this](CLogicCollDescInfo* node) {
        if (IsStatic(*node->descriptor)) {
            movingBoxes_.Remove(node);
            Insert(staticBoxes_, node);
        }
    });
}

void CLogicCollisionSystem::BoxPass() {
    // Only static against moving is tested, so two boxes of the same group never meet here.
    // Contacts go out from inside the inner walk, which is why the static node's list and enabled
    // flag are checked again for every partner.
    ForEachNode<CLogicCollDescInfo>(staticBoxes_, [this](CLogicCollDescInfo* a) {
        ForEachNode<CLogicCollDescInfo>(movingBoxes_, [this, a](CLogicCollDescInfo* b) {
            // A contact handler may have taken the static node out meanwhile.
            if (a->list_ != &staticBoxes_ || !a->descriptor->IsEnabled() ||
                !Interacts(*a->descriptor, *b->descriptor)) {
                return;
            }
            TestPair(a->descriptor, a->owner, b->descriptor, b->owner);
        });
    });
}

void CLogicCollisionSystem::ParticlePass(CListControl& boxes) {
    // The counter is raised before use, so the first pass is 1 and a new node, which starts at 0,
    // does not count as tested.
    ++particlePass_;
    ForEachNode<CLogicCollDescInfo>(staticParticles_, [this, &boxes](CLogicCollDescInfo* p) {
        // A node removed and added again inside a contact handler is not tested twice in one pass.
        if (p->testedPass_ == particlePass_) {
            return;
        }
        p->testedPass_ = particlePass_;
        // The nearest fields are shared with TestPair and must be cleared for each particle, or an
        // earlier particle's hit would win.
        nearestFraction_ = kNoHit;
        nearestDescriptor_ = nullptr;
        nearestOwner_ = nullptr;
        ICollD* particle = p->descriptor;
        IRVClient* particleOwner = p->owner;
        if (!particle->IsEnabled()) {
            return;
        }
        ForEachNode<CLogicCollDescInfo>(boxes, [this, particle, particleOwner](CLogicCollDescInfo* b) {
            if (!Interacts(*particle, *b->descriptor)) {
                return;
            }
            const float t = TestPair(particle, particleOwner, b->descriptor, b->owner);
            // TestPair has already stored the child's fraction and descriptor, but not the owner,
            // which is the compound's.
            if (t == kChildRecorded) {
                nearestOwner_ = b->owner;
            } else if (t != kNoHit && (nearestFraction_ == kNoHit || t < nearestFraction_)) {
                nearestFraction_ = t;
                nearestDescriptor_ = b->descriptor;
                nearestOwner_ = b->owner;
            }
        });
        // The report waits until the walk over the boxes is done, so only the closest box is told
        // and no handler runs during that walk.
        if (nearestOwner_) {
            ReportContact(particle, particleOwner, nearestDescriptor_, nearestOwner_);
        }
    });
}

float CLogicCollisionSystem::TestPair(ICollD* a, IRVClient* ownerA, ICollD* b, IRVClient* ownerB) {
    // Ordering by shape code puts a particle (1) before a box (2), so one branch serves both
    // argument orders. The owners must be swapped along with their descriptors.
    if (CollDShape(a->GetTypeCode()) > CollDShape(b->GetTypeCode())) {
        std::swap(a, b);
        std::swap(ownerA, ownerB);
    }
    const uint32_t shapeA = CollDShape(a->GetTypeCode());
    const uint32_t shapeB = CollDShape(b->GetTypeCode());
    float f = kNoHit;
    // For a compound this tests its overall box first; when that is missed, no child is looked at.
    if (shapeA == kCollDShapeParticle && shapeB == kCollDShapeBox) {
        f = ParticleHit(*a, *b);
        if (f == kNoHit) {
            return kNoHit;
        }
    } else if (shapeA == kCollDShapeBox && shapeB == kCollDShapeBox) {
        if (!BoxesOverlap(*a, *b)) {
            return kNoHit;
        }
    } else {
        return kNoHit;
    }

    const int32_t childrenA = a->GetChildCount();
    const int32_t childrenB = b->GetChildCount();
    if (childrenA == 0 && childrenB == 0) {
        if (shapeA == kCollDShapeParticle) {
            return f;
        }
        // Each side is told only if its own mask meets the other's category. With a's mask 4 and
        // b's category 4 but b's mask 0, only a's owner gets the message.
        if (ownerA && (a->GetCollideMask() & b->GetCategory())) {
            SendContact(ownerA, a, ownerB, b);
        }
        if (ownerB && (a->GetCategory() & b->GetCollideMask())) {
            SendContact(ownerB, b, ownerA, a);
        }
        return kNoHit;
    }
    // The leaf is tested against each child in turn, and the child takes part under the compound's
    // owner. The fraction at which a particle met the overall box is not used: if that was 0.2 and
    // the child is hit at 0.6, 0.6 counts.
    if (childrenA == 0 || childrenB == 0) {
        ICollD* compound = childrenA ? a : b;
        IRVClient* compoundOwner = childrenA ? ownerA : ownerB;
        ICollD* other = childrenA ? b : a;
        IRVClient* otherOwner = childrenA ? ownerB : ownerA;
        float result = kNoHit;
        // The count is read afresh each round, since a box child's contact is sent from inside
        // this loop and its handler may change it.
        for (int32_t i = 0; i < compound->GetChildCount(); ++i) {
            ICollD* child = compound->GetChild(i);
            if (!child || !Interacts(*other, *child)) {
                continue;
            }
            const float t = TestPair(other, otherOwner, child, compoundOwner);
            // Only particle hits get past this check, as box pairs always return kNoHit. A child
            // farther away than the nearest hit so far leaves the result at kNoHit, so the caller
            // keeps its record.
            if (t != kNoHit && (nearestFraction_ == kNoHit || t < nearestFraction_)) {
                nearestFraction_ = t;
                nearestDescriptor_ = child;
                result = kChildRecorded;
            }
        }
        return result;
    }
    // Two compounds meet child by child, and every touching pair sends its own contacts. Interacts
    // checks only the second child's flag, so the first is checked here.
    for (int32_t i = 0; i < childrenA; ++i) {
        ICollD* x = a->GetChild(i);
        if (!x || !x->IsEnabled()) {
            continue;
        }
        for (int32_t j = 0; j < childrenB; ++j) {
            ICollD* y = b->GetChild(j);
            if (y && Interacts(*x, *y)) {
                TestPair(x, ownerA, y, ownerB);
            }
        }
    }
    return kNoHit;
}

void CLogicCollisionSystem::ReportContact(ICollD* particle, IRVClient* particleOwner, ICollD* other,
                                          IRVClient* otherOwner) {
    // Either side may be told alone, since the pair was tested when just one of the masks met.
    if (particleOwner && (particle->GetCollideMask() & other->GetCategory())) {
        SendContact(particleOwner, particle, otherOwner, other);
    }
    if (otherOwner && (particle->GetCategory() & other->GetCollideMask())) {
        SendContact(otherOwner, other, particleOwner, particle);
    }
}
