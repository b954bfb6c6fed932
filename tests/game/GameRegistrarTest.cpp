/*
 * Checks how the game library enters the component table and the factory list, and how its factory
 * turns records into objects. The first two tests run a whole engine through GameFixture, one
 * reading the tables after start-up and one loading a small root scope from an archive. The others
 * call a GameResourceFactory directly, with constructions made by Entry. Throughout, Construct
 * answers 1 when the factory takes charge of a type code, even if nothing is built, and 0 when the
 * next factory should be asked; the captured traces tell a refusal from a class that is empty on
 * purpose.
 */
#include "core/resource/ResourceFactory.h"
#include "core/resource/ResourceList.h"
#include "core/scope/ScopeProxy.h"
#include "game/front/panel/RaceStarter.h"
#include "game/front/panel/ScorePanel.h"
#include "game/front/panel/ScorePanelRace.h"
#include "game/world/factory/GameClassTable.h"
#include "game/world/factory/GameResourceFactory.h"
#include "tests/game/GameFixture.h"
#include "tools/archive/PanelRecords.h"
#include "tools/archive/ScopeImageBuilder.h"

#include <set>

namespace {

using GameRegistrarTest = GameFixture;

TEST_F(GameRegistrarTest, TheSevenComponentsComeFirstInTheirOrderAndTheFactoryLeadsTheList) {
    StartEngine();
    struct Row {
        uint32_t id;
        uint8_t priority;
        uint32_t interfaceId;
    };
    // Rows are compared by position, so the order counts as well as the content. The actor manager
    // has priority 6 and the other six share 15.
    const Row rows[] = {
        {ActorManagerId, 6, IRVActorManagerId},
        {LogicCollisionSystemId, 15, IRVLogicCollisionSystemId},
        {PhysicCollisionSystemId, 15, IRVPhysicCollisionSystemId},
        {ProjectileSystemId, 15, IRVProjectileSystemId},
        {GameStateHandlerId, 15, IRVGameStateHandlerId},
        {AnimationHandlerId, 15, IRVAnimationHandlerId},
        {MechanicsSystemId, 15, IRVMechanicsSystemId},
    };
    // The other libraries may add entries after these seven, so the count is a lower bound; it
    // also guards the indexing below.
    ASSERT_GE(GetComponentCount(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const ComponentTableEntry& entry = GetComponentEntry(i);
        EXPECT_EQ(entry.componentId, rows[i].id) << i;
        EXPECT_EQ(entry.initPriority, rows[i].priority) << i;
        // Looking a component up by id has to give the very pointer held in the table, not another
        // object or a shifted base.
        EXPECT_EQ(GetInterface(rows[i].id, rows[i].interfaceId), entry.instance) << i;
    }
    ASSERT_GE(GetResourceFactoryCount(), 1u);
    EXPECT_NE(dynamic_cast<GameResourceFactory*>(GetResourceFactory(0)), nullptr);
}

TEST_F(GameRegistrarTest, TheGameStartSetsTheStaticCollisionMaskAndTheFactoryBuildsTheRoot) {
    archive::ArchiveWriter writer;
    archive::ScopeImageBuilder root(1);
    // Records take entry numbers in the order they are added: this one is entry 0, the
    // end-of-level menu is entry 1, and the three panel classes are entries 2 to 4, the numbers
    // used in the trace text and the GetResource calls below.
    root.AddRecord(static_cast<int16_t>(GameClassId::NoObject), archive::RecordBuilder().U32(0xABCD));
    // A lone zero word is too little for this class, which makes it the one record that has to be
    // refused.
    root.AddRecord(static_cast<int16_t>(GameClassId::EndOfLevelMenu), archive::RecordBuilder().U32(0));
    // The front end's classes come from the class builder the registrar hands the factory.
    root.AddRecord(static_cast<int16_t>(GameClassId::ScorePanel), archive::ScorePanelRecord({}));
    root.AddRecord(static_cast<int16_t>(GameClassId::ScorePanelRace), archive::ScorePanelRaceRecord({}));
    root.AddRecord(static_cast<int16_t>(GameClassId::RaceStarter), archive::RaceStarterRecord({}));
    writer.Place(0, archive::StreamBuilder().AddScopeImage(root.Build()));
    WriteArchive(writer);
    // Both the archive and this hook have to be in place before StartEngine, since start-up runs
    // the hook and the hook loads the root scope.
    engine.Config().startGame = StartGameWorld;
    StartEngine();
    EXPECT_EQ(LogicCollision()->GetStaticMask(), kStaticCollisionMask);
    ASSERT_NE(Scopes()->GetRoot(), nullptr);
    Frames(5);
    EXPECT_EQ(Scopes()->GetRoot()->GetState(), ScopeActive);
    // A record that fails its checks is refused with one line; the empty class builds nothing silently.
    EXPECT_TRUE(Traced("GameResourceFactory: scope 0x0001 entry 1 (class 10807): end-of-level menu character "
                       "outside the image"))
        << traces.Text();
    // The first and last occurrence coincide only if the name appears once or not at all, and the
    // check above rules out the latter. A second complaint, for instance about the empty class,
    // would part them.
    EXPECT_EQ(traces.Text().find("GameResourceFactory"), traces.Text().rfind("GameResourceFactory"));
    IRVScopeProxy* scope = Scopes()->GetRoot();
    EXPECT_NE(dynamic_cast<CScorePanel*>(scope->GetResource(2)->object), nullptr);
    EXPECT_NE(dynamic_cast<CScorePanelRace*>(scope->GetResource(3)->object), nullptr);
    EXPECT_NE(dynamic_cast<CRaceStarter*>(scope->GetResource(4)->object), nullptr);
}

// Builds nothing into the record view; enough for the classes that are refused.
ResourceConstruction Entry(int16_t typeCode) {
    ResourceConstruction construction{};
    construction.typeCode = typeCode;
    // Scope 3, entry 7: the refusal test looks for these numbers in the trace as "scope 0x0003
    // entry 7".
    construction.key = MakeResourceKey(3, 7);
    return construction;
}

TEST(GameResourceFactoryTest, TheClassTableIsAscendingAndHoldsEveryFamily) {
    std::set<int> families;
    int previous = 0;
    for (const GameClassEntry& entry : GetGameClassTable()) {
        const int id = static_cast<int>(entry.id);
        // Strictly greater, so a duplicate id fails as well as one out of order.
        EXPECT_GT(id, previous);
        previous = id;
        // Integer division keeps the leading three digits: 10807 gives family 108.
        families.insert(id / 100);
    }
    EXPECT_EQ(families, (std::set<int>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109}));
    EXPECT_EQ(GetGameClassTable().size(), 68u);
}

TEST(GameResourceFactoryTest, ClassesNotBuiltYetAreRefusedWithOneTraceLine) {
    GameResourceFactory factory;
    for (const GameClassEntry& entry : GetGameClassTable()) {
        // Skips classes that have a builder and those without a name, the empty class being
        // accepted silently.
        if (entry.build || !entry.className) {
            continue;
        }
        // A new capture for each class, so that the count of one line applies to that class alone.
        platform::TraceCapture traces;
        CResourceObject* built = nullptr;
        EXPECT_EQ(factory.Construct(Entry(static_cast<int16_t>(entry.id)), built), 1);
        EXPECT_EQ(built, nullptr);
        const std::string& text = traces.Text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(entry.className), std::string::npos) << text;
        EXPECT_NE(text.find("scope 0x0003 entry 7"), std::string::npos) << text;
    }
}

TEST(GameResourceFactoryTest, OtherCodesGoOnToTheNextFactory) {
    GameResourceFactory factory;
    platform::TraceCapture traces;
    // Some of these, such as 10003 and 10201, lie in hundreds that the table uses, so the factory
    // has to match exact ids and not ranges. Zero and negative codes have to pass through as well.
    for (int code : {10003, 10100, 10101, 10200, 10201, 10203, 10204, 9999, 10904, 0, -1, -25536}) {
        CResourceObject* built = nullptr;
        EXPECT_EQ(factory.Construct(Entry(static_cast<int16_t>(code)), built), 0) << code;
        EXPECT_EQ(built, nullptr);
    }
    EXPECT_EQ(traces.Text(), "");
}

TEST(GameResourceFactoryTest, TheEmptyClassIsAcceptedAndBuildsNothing) {
    GameResourceFactory factory;
    platform::TraceCapture traces;
    CResourceObject* built = nullptr;
    // An answer of 1 with a null object is a valid outcome, so a caller cannot take 1 to mean that
    // something was built.
    EXPECT_EQ(factory.Construct(Entry(static_cast<int16_t>(GameClassId::NoObject)), built), 1);
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(traces.Text(), "");
}

} // namespace
