/*
 * Loads a billboard over a sprite, draws it at chosen placements and inspects the quads that reach
 * the recorded frame. The tests cover projected corners, rotation, the choice of texture from the
 * phase, culling, and sizes too large for 32-bit arithmetic. Quads accumulate in the frame across
 * draws, so tests that count them per case clear the frame first.
 */
#include "tests/graphics/EffectsFixture.h"

using namespace visuals_test;

namespace {

class BillBoardTest : public EffectsFixture {
protected:
    // Each call loads a fresh image, and the board is entry 2 because it is appended to what
    // Image() already holds. The default factors give half sizes of 3 and 6 pixels at depth 1000.
    CBillBoard* LoadBoard(float angle, archive::Reference sprite = {kSprite}, float widthFactor = 10.0f,
                          float heightFactor = 20.0f) {
        archive::ScopeImageBuilder image = Image();
        image.AddRecord(BillBoardTypeId, archive::BillBoardRecord(sprite, angle, widthFactor, heightFactor));
        return Entry<CBillBoard>(Load(image), 2);
    }
};

} // namespace

TEST_F(BillBoardTest, QuadFacesTheCameraAtThePlacement) {
    CBillBoard* board = LoadBoard(0.0f);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetTypeCode(), 0);
    // Draws through GetInstance, where the other tests call Draw on the board itself.
    board->GetInstance()->Draw(At(0, 0, 1000), 0, 0.6f);
    ASSERT_EQ(frame->quads.size(), 1u);
    const BillboardQuad& quad = frame->quads[0];
    // Half width 480 / 256 x 10 x 160 / 1000 = 3, half height 6.
    const float corners[4][2] = {{317, 246}, {323, 246}, {317, 234}, {323, 234}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(quad.corners[i].x, corners[i][0], 1e-3f);
        EXPECT_NEAR(quad.corners[i].y, corners[i][1], 1e-3f);
        EXPECT_EQ(quad.corners[i].red, 255);
        EXPECT_EQ(quad.corners[i].blue, 255);
    }
    EXPECT_FLOAT_EQ(quad.depth, 1000.0f);
    EXPECT_EQ(quad.textureId, 502); // frame trunc(4 x 0.6)
    EXPECT_EQ(quad.blend, 1);
}

TEST_F(BillBoardTest, AngleTurnsTheQuad) {
    CBillBoard* board = LoadBoard(0.25f);
    ASSERT_NE(board, nullptr);
    board->Draw(At(0, 0, 1000), 0, 0.0f);
    ASSERT_EQ(frame->quads.size(), 1u);
    // The angle counts full turns, so 0.25 is a quarter turn: corner 0, at (-3, +6) from the
    // centre (320, 240), moves to (-6, -3).
    EXPECT_NEAR(frame->quads[0].corners[0].x, 314.0f, 1e-3f);
    EXPECT_NEAR(frame->quads[0].corners[0].y, 237.0f, 1e-3f);
}

TEST_F(BillBoardTest, PhaseChoosesTheFrameWithinTheFrames) {
    CBillBoard* board = LoadBoard(0.0f);
    ASSERT_NE(board, nullptr);
    const struct {
        float phase;
        uint16_t texture;
    } cases[] = {{0.0f, 500}, {0.49f, 501}, {1.0f, 503}, {7.0f, 503}, {-1.0f, 500}};
    // The frame is the phase times 4, truncated and held within 0 to 3: 0.49 gives 1.96, hence
    // texture 501, while 1.0 gives 4 and is held at 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        frame->quads.clear();
        board->Draw(At(0, 0, 1000), 0, c.phase);
        ASSERT_EQ(frame->quads.size(), 1u);
        EXPECT_EQ(frame->quads[0].textureId, c.texture);
    }
}

TEST_F(BillBoardTest, NothingIsDrawnOutOfViewOrWithoutASprite) {
    CBillBoard* board = LoadBoard(0.0f);
    // Reference 40 leaves this board without a sprite, yet it is still constructed; just its draw
    // produces nothing. The first board is used after this second load, so its list must stay
    // alive.
    CBillBoard* bare = LoadBoard(0.0f, {40});
    ASSERT_NE(board, nullptr);
    ASSERT_NE(bare, nullptr);
    const struct {
        const char* name;
        Vector3 position;
    } cases[] = {
        {"behind the camera", {0, 0, -100}},
        {"at the camera", {0, 0, 0}},
        {"past the last depth bucket", {0, 0, 60000}},
        {"off the right edge", {5000, 0, 1000}},
        {"off the top", {0, 3000, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board->Draw(At(c.position.x, c.position.y, c.position.z), 0, 0.0f);
    }
    bare->Draw(At(0, 0, 1000), 0, 0.0f);
    // The frame is not cleared between the draws above, so one quad from any of them fails this
    // check.
    EXPECT_TRUE(frame->quads.empty());
}

TEST_F(BillBoardTest, HugeFactorsKeepTheQuadWhoseMarginPassesThe32BitRange) {
    // A half size beyond 2^31 / 1.5 pixels makes the margin and the screen edge plus it too large for 32
    // bits: the quad is still inside them.
    const struct {
        const char* name;
        float width;
        float height;
    } cases[] = {{"wide", 1.0e10f, 1.0f}, {"tall", 1.0f, 1.0e10f}, {"past every range", 1.0e30f, 1.0e30f}};
    // One unit of factor is 0.3 pixels of half size at this depth, so 1e10 gives 3e9 pixels, and
    // the margin of 1.5 times that is 4.5e9, above 2^31. A factor of 1e30 exceeds 64-bit integers
    // too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBillBoard* board = LoadBoard(0.0f, {kSprite}, c.width, c.height);
        ASSERT_NE(board, nullptr);
        frame->quads.clear();
        board->Draw(At(0, 0, 1000), 0, 0.0f);
        // The quad is centred on the screen, so it must survive culling however large its margin
        // becomes.
        EXPECT_EQ(frame->quads.size(), 1u);
    }
}
