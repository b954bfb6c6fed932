// One level frame of the game world: 200 scheduled actors, 100 collision descriptors in the logic collision
// pass (half of them static) and 20 bodies sweeping a flat ground quadtree, run through the whole frame
// loop. The time is microseconds per frame; the counter gives heap allocations per steady frame (goal: 0).
#include "core/component/AbsClient.h"
#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/scope/ScopeMessages.h"
#include "core/scope/ScopeRegistrar.h"
#include "game/front/registrar/GameRegistrar.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/collision/AxisBoxCollD.h"
#include "game/world/collision/LogicCollDescInfo.h"
#include "game/world/collision/LogicCollisionSystem.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/physics/BodyState.h"
#include "game/world/physics/PhysicCollDElement.h"
#include "game/world/physics/PhysicCollisionSystem.h"
#include "tests/game/FlatGround.h"
#include "tests/support/EngineHarness.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <new>

namespace {

// Runs from program start and is not reset: GameFrame loads it on both sides of the timed loop and
// uses the difference, so the allocations of setup and warm-up drop out.
std::atomic<size_t> allocations{0};

} // namespace

// Out of line, so that the compiler never pairs an inlined free with a new expression.
[[gnu::noinline]] void* operator new(size_t size) {
    // Relaxed order is enough, as the counter is only a total and no other data is handed between
    // threads through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for a lack of memory below, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

// Has to be replaced together with operator new: the memory comes from malloc, so free must
// release it.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}

// The sized form, which a delete expression may pick; free needs no size, so both forms end the
// same way.
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kActorCount = 200;
constexpr int kDescriptorCount = 100;
constexpr int kBodyCount = 20;
constexpr float kGroundHalfSize = 4000.0f;
constexpr BoundingBox kBox{{-20.0f, -20.0f, 0.0f}, {20.0f, 20.0f, 40.0f}};

// A scheduled actor that moves on a circle and, for the first kDescriptorCount, owns a box descriptor.
class FrameActor final : public CAbsClient {
public:
    // Actors stand in rows of 20, 30 units apart: index 45 is column 5 of row 2, at (150, 60). The
    // boxes are 40 units wide, so those of neighbours overlap by 10 at the start and the logic
    // pass has contacts to find.
    explicit FrameActor(int index) : index_(index) {
        info.SetWindow(kWholeTrackStart, kWholeTrackEnd);
        position = {static_cast<float>(index % 20) * 30.0f, static_cast<float>(index / 20) * 30.0f, 0.0f};
        descriptor.Set(&position, &kBox);
        // The node points back into this same object, so an actor must not be copied or moved once
        // it is built.
        node.descriptor = &descriptor;
        node.owner = this;
    }

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        switch (message) {
        case ActorUpdateMessage:
            // p1 carries the address of a float, the step to add. The index shifts the phase, so
            // actors do not sway together, and one update moves x by at most 0.5.
            phase_ += *reinterpret_cast<const float*>(p1);
            position.x += std::sin(phase_ + static_cast<float>(index_)) * 0.5f;
            break;
        case ContactMessage:
            ++contacts;
            break;
        default:
            break;
        }
        return 0;
    }

    CActorManagerClientInfo info;
    Vector3 position;
    CAxisBoxCollD descriptor;
    CLogicCollDescInfo node;
    // Grows over the actor's whole life, warm-up included; GameFrame compares two sums of it.
    size_t contacts = 0;

private:
    int index_;
    float phase_ = 0.0f;
};

// A body walking a circle on the ground: each frame it asks for the next point and takes the resolved one.
class FrameBody final : public CAbsClient {
public:
    // Static, because Descriptor hands its address to the base class.
    static constexpr BoundingBox kBodyBox{{-5.0f, -5.0f, 0.0f}, {5.0f, 5.0f, 40.0f}};

    // Bodies start on a circle of radius 500, 0.3 radians apart. The last of 20 is at 5.7 radians,
    // short of a full turn of about 6.28, so no two start at one point; neighbours are about 149
    // units apart and their boxes 10 wide.
    explicit FrameBody(int index) : angle_(static_cast<float>(index) * 0.3f), descriptor_(this) {
        state.headHeight = 40.0f;
        state.stepHeight = 10.0f;
        state.ceilingZ = kNoCeiling;
        current = {std::cos(angle_) * 500.0f, std::sin(angle_) * 500.0f, 0.0f};
        // Equal points at the start, so there is no movement to sweep until the first update.
        wanted = current;
        element.descriptor = &descriptor_;
        element.owner = this;
        info.SetWindow(kWholeTrackStart, kWholeTrackEnd);
        info.flags = kClientWantsUpdate;
    }

    uintptr_t Receive(IRVUnknown*, uint32_t message, uintptr_t p1, uintptr_t) override {
        // An update changes only the wanted point, and current changes only when a position
        // message brings the resolved one. The wanted point keeps the current height, so the walk
        // itself never raises or lowers the body. At 0.5 radians per unit of step, a step of 0.1
        // is 0.05 radians, or 25 units along the circle.
        if (message == ActorUpdateMessage) {
            angle_ += *reinterpret_cast<const float*>(p1) * 0.5f;
            wanted = {std::cos(angle_) * 500.0f, std::sin(angle_) * 500.0f, current.z};
        } else if (message == BodyPositionMessage) {
            current = *reinterpret_cast<const Vector3*>(p1);
        }
        return 0;
    }

    Vector3 wanted;
    Vector3 current;
    BodyState state;
    CPhysicCollDElement element;
    CActorManagerClientInfo info;

private:
    // Ties the body to the collision code: the base class gets the addresses of wanted and current
    // once, at construction, and no later call here passes positions on.
    class Descriptor final : public CAnimatedAxisBoxCollD {
    public:
        explicit Descriptor(FrameBody* body)
            : CAnimatedAxisBoxCollD(&body->wanted, &body->current, &kBodyBox), body_(body) {}
        int32_t IsBody() const override { return 1; }
        // Gives out the body's own state, not a copy, so a change made through the pointer stays
        // in the body.
        BodyState* GetBodyState() const override { return &body_->state; }

    private:
        FrameBody* body_;
    };

    float angle_;
    Descriptor descriptor_;
};

// Sets the world up once, warms it up, then times single frames. The baselines are read between
// warm-up and loop, so the counters describe the timed frames alone.
void GameFrame(benchmark::State& state) {
    EngineHarness engine(RegisterGameLibrary);
    RegisterScopeLibrary();
    // A nonzero result means failure here, not success.
    if (engine.Start()) {
        state.SkipWithError("the engine did not start");
        return;
    }
    auto* actors = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    auto* logic = GetInterfaceAs<IRVLogicCollisionSystem>(LogicCollisionSystemId, IRVLogicCollisionSystemId);
    auto* physics =
        GetInterfaceAs<IRVPhysicCollisionSystem>(PhysicCollisionSystemId, IRVPhysicCollisionSystemId);
    logic->SetStaticMask(kStaticCollisionMask);

    // The ground reaches 4000 units each way at height 0, so the circle of radius 500 stays far
    // from its edges.
    FlatGround ground(-kGroundHalfSize, -kGroundHalfSize, kGroundHalfSize, kGroundHalfSize, 0.0f);
    CPhysicCollDElement groundElement;
    groundElement.descriptor = &ground.descriptor;
    physics->Add(&groundElement);

    // A deque, as emplace_back leaves the elements already there in place. The addresses of actors
    // and their nodes are registered inside the loop, and a growing vector would move them.
    std::deque<FrameActor> frameActors;
    for (int i = 0; i < kActorCount; ++i) {
        FrameActor& actor = frameActors.emplace_back(i);
        actors->Register(&actor, &actor.info);
        if (i < kDescriptorCount) {
            // Odd actors take the static category and even ones category 1, 50 of each; the
            // collide mask is 1 for all of them.
            actor.descriptor.SetCategory(i % 2 ? kStaticCollisionMask : 1);
            actor.descriptor.SetCollideMask(1);
            logic->Add(&actor.node);
        }
    }
    std::deque<FrameBody> bodies;
    for (int i = 0; i < kBodyCount; ++i) {
        FrameBody& body = bodies.emplace_back(i);
        actors->Register(&body, &body.info);
        physics->Add(&body.element);
    }
    // Sent after all 220 clients are registered and before the warm-up frames.
    actors->Receive(nullptr, SceneActiveMessage, 0, 0);
    // Warm-up: whatever grows on the first frames has grown.
    engine.Run(10, 16);

    auto contacts = [&frameActors] {
        size_t total = 0;
        for (const FrameActor& actor : frameActors) {
            total += actor.contacts;
        }
        return total;
    };
    const size_t contactsBefore = contacts();
    const size_t before = allocations.load();
    for (auto _ : state) {
        engine.Run(1, 16);
    }
    // Read before the counters are filled in, since adding an entry to their map allocates too.
    const size_t during = allocations.load() - before;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(during) / frames);
    state.counters["contacts_per_frame"] =
        benchmark::Counter(static_cast<double>(contacts() - contactsBefore) / frames);
    // A check on the result, not a timing: it counts bodies that ended more than 1 unit above the
    // ground's height of 0.
    double airborne = 0;
    for (const FrameBody& body : bodies) {
        airborne += body.current.z > 1.0f ? 1.0 : 0.0;
    }
    state.counters["bodies_off_the_ground"] = benchmark::Counter(airborne);
}

BENCHMARK(GameFrame)->Unit(benchmark::kMicrosecond);

} // namespace
