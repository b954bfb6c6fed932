#pragma once

#include "core/resource/ResourceFactory.h"
#include "game/world/factory/GameClassIds.h"

#include <string>

// Builds the classes of the class-id table whose code lies above the game world (the front end). The game
// registrar hands one to the factory.
class IGameClassBuilder {
public:
    virtual ~IGameClassBuilder() = default;
    // False when the class is not one of this builder's.
    virtual bool Builds(GameClassId id) const = 0;
    // The object, or null with the reason when the record fails its checks.
    virtual CResourceObject* Build(GameClassId id, const ResourceConstruction& construction,
                                   std::string& error) = 0;
};

// The game's resource factory: builds every game object of a scope image by its class id (type codes
// compared as signed 16-bit values), the game world's own classes itself and the others through the class
// builder it was given. A known class that is not built yet stays unconstructed with one trace line; 10811
// is accepted and builds nothing; other codes go on to the next factory.
class GameResourceFactory final : public IRVResourceFactory {
public:
    explicit GameResourceFactory(IGameClassBuilder* classes = nullptr) : classes_(classes) {}

    int32_t Construct(const ResourceConstruction& construction, CResourceObject*& built) override;

private:
    IGameClassBuilder* classes_;
};
