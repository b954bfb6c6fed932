#pragma once

#include "core/component/AbsClient.h"
#include "core/resource/ResourceObject.h"
#include "game/world/actor/ActorManagerClientInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class IRVActorManager;
class IRVDeviceControl;
class IRVHighLevelController;
class IRVLocation;
class IRVMovieStreamDevice;
class IScopeDescriptor;

// The stored fields of the movie player's record.
struct MoviePlayerFields {
    std::vector<std::string> movieNames;
    uint32_t randomRange = 0;
    // One per movie, or empty.
    std::vector<uint32_t> setupValues;
    uint32_t sceneController = 0;
    uint32_t nextScene = 0;
};

// Plays one full-screen movie as the whole content of a movie scene (class id 10903), then sends the scene
// controller on to the next scene (or the one its record names). The movie comes from the "Movie" folder of
// the disc labelled "Grey_Harbor", else from the one in the installation folder; its sound track follows
// the game's language. The cross button skips it. A record without movies, a movie that does not open and a
// missing streamer all end the scene at once.
class CMoviePlayer final : public CAbsClient, public CResourceObject {
public:
    static constexpr uint32_t kFirstMovieSeed = 39871946;

    // Null with the reason when the record or one of its tables does not fit the image.
    static CMoviePlayer* Build(const ResourceConstruction& construction, std::string& error);
    // The movie seed of the run back at its start.
    static void ResetMovieSeed();

    CMoviePlayer(MoviePlayerFields fields, uint32_t key) : fields_(std::move(fields)), key_(key) {}
    ~CMoviePlayer() override;
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;

    // Chooses the movie, opens it and waits for the scene's first drawn frame; without a movie, it finishes.
    void Link(const ResourceConstruction& construction) override;

    uintptr_t Receive(IRVUnknown* sender, uint32_t message, uintptr_t p1, uintptr_t p2) override;

    // Sends the scene controller on.
    void Finish();

    // The chosen movie's index, its path and sound track.
    uint32_t GetChosen() const { return chosen_; }
    const std::string& GetPath() const { return path_; }
    uint32_t GetSoundTrack() const { return soundTrack_; }

private:
    void Draw();

    MoviePlayerFields fields_;
    uint32_t key_;
    uint32_t chosen_ = 0;
    uint32_t setupValue_ = 0;
    std::string path_;
    uint32_t soundTrack_ = 0;
    IRVClient* sceneController_ = nullptr;
    IScopeDescriptor* nextScene_ = nullptr;
    IRVLocation* location_ = nullptr;
    IRVMovieStreamDevice* streamer_ = nullptr;
    bool started_ = false;
    CActorManagerClientInfo clientInfo_;
    IRVDeviceControl* devices_ = nullptr;
    IRVHighLevelController* controller_ = nullptr;
    IRVActorManager* actors_ = nullptr;
};
