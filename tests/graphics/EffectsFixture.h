#pragma once

#include "tests/graphics/VisualFixture.h"

#include "graphics/effects/BillBoard.h"
#include "graphics/effects/Emitter.h"
#include "graphics/effects/FXEnviroment.h"
#include "graphics/sprite/Sprite.h"
#include "tools/archive/AnimationRecords.h"
#include "tools/archive/EffectRecords.h"
#include "tools/archive/SpriteRecords.h"

namespace visuals_test {

// Effects over a sprite of four frames (texture ids 500..503, blend attribute 1) seen by a camera at the
// origin looking along +z (near 30, far 50000), whose projection distance is the default camera's 160. A
// point at (0, 0, 1000) is at the screen centre (320, 240).
class EffectsFixture : public VisualFixture {
protected:
    static constexpr uint16_t kSprite = 1;

    EffectsFixture() {
        Matrix44 view{};
        view.m[0] = view.m[5] = view.m[10] = view.m[15] = 1.0f;
        const float nearDistance = 30.0f, farDistance = 50000.0f;
        const float q = farDistance / (farDistance - nearDistance);
        Matrix44 projection{};
        projection.m[0] = 1.0f;
        projection.m[5] = 1.0f;
        projection.m[10] = q;
        projection.m[11] = 1.0f;
        projection.m[14] = -q * nearDistance;
        frame->viewMatrix = view;
        frame->projectionMatrix = projection;
    }

    // Entry 0 a placeholder, 1 the sprite; the caller adds the rest.
    static archive::ScopeImageBuilder Image() {
        archive::ScopeImageBuilder image(kScopeId);
        image.AddRecord(TransformationTypeId, archive::TransformationRecord({}));
        image.AddRecord(SpriteTypeId, archive::SpriteRecord(
                                          1, {{500, 16, 16}, {501, 16, 16}, {502, 16, 16}, {503, 16, 16}}));
        return image;
    }

    static ObjectTransform At(float x, float y, float z) {
        ObjectTransform placement;
        placement.position = {x, y, z};
        placement.rotation.SetIdentity();
        return placement;
    }
};

} // namespace visuals_test
