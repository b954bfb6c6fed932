/*
 * Runs a movie scene from its stored record to the message that ends it. Build checks and copies
 * the record, Link picks a movie, opens its file and registers for draw messages and pad buttons,
 * and the draw messages then drive playback: the first usable one creates and starts the streamer,
 * later ones feed it until it is done. Finish tells the scene controller to move on, and is also
 * the way out when there is nothing to play. The movie seed is shared by the players of a run, so
 * successive movie scenes draw different numbers.
 */
#include "game/front/scene/MoviePlayer.h"

#include "core/component/ComponentTable.h"
#include "core/component/Ids.h"
#include "core/io/DeviceControl.h"
#include "core/resource/Resolve.h"
#include "core/scope/ScopeDescriptor.h"
#include "devices/input/PadState.h"
#include "devices/movie/MovieStreamDevice.h"
#include "foundation/util/AppSettings.h"
#include "foundation/util/ObjectArena.h"
#include "foundation/util/Trace.h"
#include "game/front/menus/FrontMenuInput.h"
#include "game/front/scene/MoviePlayerRecord.h"
#include "game/world/actor/ActorManager.h"
#include "game/world/message/GameIds.h"
#include "game/world/message/GameMessages.h"
#include "game/world/state/GameStateHandlerInterface.h"
#include "menu/strings/RecordString.h"

#include <bit>

namespace {

constexpr char kApplicationKey[] = "604";
constexpr char kDiscLabel[] = "Grey_Harbor";
// On the disc or, without it, in the installation folder (where locations are looked up).
constexpr char kMovieFolder[] = "Movie\\";
// Passed in this order as the last four arguments of the streamer's Setup, after the value chosen
// per movie.
constexpr uint32_t kStreamerSetup[] = {256, 1, 128, 100};
constexpr const char* kLanguageNeutralMovies[] = {"OLMLogo.bik", "varnnet.bik", "RitDie1.bik", "RitDie2.bik",
                                                  "RitDie3.bik"};

uint32_t movieSeed = CMoviePlayer::kFirstMovieSeed;

// The comparison is exact, including upper and lower case. A movie found here keeps sound track 0
// whatever the language.
bool IsLanguageNeutral(const std::string& name) {
    for (const char* neutral : kLanguageNeutralMovies) {
        if (name == neutral) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each table is checked against the record's bytes before it is read, and the contents are copied,
// so the player does not need the record afterwards. The two references stay raw numbers until
// Link resolves them.
CMoviePlayer* CMoviePlayer::Build(const ResourceConstruction& construction, std::string& error) {
    namespace record = movie_player_record;
    const ByteView r = construction.record;
    if (!r.Has(0, record::kSize)) {
        error = "movie player record outside the image";
        return nullptr;
    }
    MoviePlayerFields fields;
    fields.randomRange = r.U32(record::kRandomRangeOffset);
    fields.sceneController = r.U32(record::kSceneControllerOffset);
    fields.nextScene = r.U32(record::kNextSceneOffset);
    const uint32_t names = r.U32(record::kMovieNamesOffset);
    // For example 0x00030054 means three names whose offsets start at byte 84, right behind the
    // record, so 12 bytes must be there.
    const size_t tableOffset = names & 0xFFFF, count = names >> 16;
    if (!r.Has(tableOffset, count * 4)) {
        error = "movie name table outside the image";
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i) {
        const char* name = StringInRecord(r, r.U32(tableOffset + 4 * i));
        if (!name) {
            error = "movie name " + std::to_string(i) + " outside the image";
            return nullptr;
        }
        fields.movieNames.emplace_back(name);
    }
    if (const uint32_t setup = r.U32(record::kSetupValuesOffset); setup != 0) {
        const size_t offset = setup & 0xFFFF;
        // The table's length comes from the number of names, not from this field's high half,
        // which keeps the setup values parallel to the movies.
        if (!r.Has(offset, count * 4)) {
            error = "movie setup values outside the image";
            return nullptr;
        }
        for (size_t i = 0; i < count; ++i) {
            fields.setupValues.push_back(r.U32(offset + 4 * i));
        }
    }
    return construction.arena->New<CMoviePlayer>(std::move(fields), construction.key);
}

void CMoviePlayer::ResetMovieSeed() {
    movieSeed = kFirstMovieSeed;
}

CMoviePlayer::~CMoviePlayer() {
    // Looked up again: at shutdown the device control may be gone before the scopes. The actor-manager node
    // leaves by itself.
    auto* devices = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    // A different result means the device control found by Link is gone, and the streamer,
    // location and controller must not be touched through the old pointer. If Link found none,
    // both are null and so are those three members.
    if (devices != devices_) {
        return;
    }
    if (controller_ && devices_->GetHighLevelController() == controller_) {
        controller_->Unregister(this);
    }
    // The streamer goes before the location, since it was started on that location and may still
    // be reading from it.
    if (streamer_) {
        devices_->DestroyMovieStreamer(streamer_);
    }
    if (location_) {
        devices_->CloseLocation(location_);
    }
}

void CMoviePlayer::Link(const ResourceConstruction& construction) {
    const auto count = static_cast<uint32_t>(fields_.movieNames.size());
    if (fields_.randomRange > 1) {
        // The seed steps on before each draw. From the first seed, 39871946 % 32 is 10, so the
        // seed is rotated left by 10 bits and added with 3, giving 2214038998; a range of 3 then
        // picks movie 1. The sum wraps at 32 bits.
        movieSeed += std::rotl(movieSeed, static_cast<int>(movieSeed % 32)) + 3;
        chosen_ = movieSeed % fields_.randomRange;
    }
    // A range larger than the name table can draw an index past its end; the first movie is played
    // then.
    if (chosen_ >= count) {
        chosen_ = 0;
    }
    if (chosen_ < fields_.setupValues.size()) {
        setupValue_ = fields_.setupValues[chosen_];
    }
    if (fields_.nextScene != 0) {
        if (auto* descriptor = ResolveAs<CScopeDescriptor>(construction.resolver, fields_.nextScene,
                                                           "CMoviePlayer next scene")) {
            nextScene_ = descriptor;
        }
    }
    // Resolved before the early exits below, because Finish does nothing without the scene
    // controller.
    sceneController_ =
        ResolveAs<IRVClient>(construction.resolver, fields_.sceneController, "CMoviePlayer scene controller");
    devices_ = GetInterfaceAs<IRVDeviceControl>(DeviceControlId, IRVDeviceControlId);
    if (count == 0) {
        Trace("CMoviePlayer: no movie to play\n");
        Finish();
        return;
    }
    const std::string& name = fields_.movieNames[chosen_];
    const std::string disc = CKNAppSettings(kApplicationKey).FindCDDriveByLabel(kDiscLabel);
    path_ = disc + kMovieFolder + name;
    if (!IsLanguageNeutral(name)) {
        // Before a language is chosen the first language's track plays.
        auto* state = GetInterfaceAs<IRVGameStateHandler>(GameStateHandlerId, IRVGameStateHandlerId);
        const int32_t language = state ? state->GetLanguage() : 0;
        soundTrack_ = language > 0 ? static_cast<uint32_t>(language) : 0;
    }
    // Nothing is registered until the location is open, so Draw and the pad handling can rely on a
    // device control and a location.
    location_ = devices_ ? devices_->OpenLocation(path_.c_str()) : nullptr;
    if (!location_) {
        Finish();
        return;
    }
    clientInfo_.SetWholeTrack(this, kClientWantsDraw, 0, key_);
    actors_ = GetInterfaceAs<IRVActorManager>(ActorManagerId, IRVActorManagerId);
    if (actors_) {
        actors_->Register(this, &clientInfo_);
    }
    controller_ = devices_->GetHighLevelController();
    if (controller_) {
        const uint32_t mask = PadEventButtons;
        controller_->Register(this, &mask);
    }
}

// The accept key merely stops a busy stream. The next draw message sees that it is no longer busy
// and ends the scene, so a skipped movie and a completed one leave by the same path.
uintptr_t CMoviePlayer::Receive(IRVUnknown*, uint32_t message, uintptr_t, uintptr_t) {
    switch (message) {
    case kAcceptKey:
        if (streamer_ && streamer_->IsBusy()) {
            streamer_->Stop();
        }
        break;
    case ActorDrawMessage:
        Draw();
        break;
    default:
        break;
    }
    return 0;
}

// Draw can call this again on later frames until the scene is gone. The scene controller ignores a
// repeated next-scene message while a change is pending, so the scene index advances once.
void CMoviePlayer::Finish() {
    if (!sceneController_) {
        return;
    }
    if (nextScene_) {
        sceneController_->Receive(this, GotoSceneMessage, 0, reinterpret_cast<uintptr_t>(nextScene_));
    } else {
        sceneController_->Receive(this, NextSceneMessage, 0, 0);
    }
}

void CMoviePlayer::Draw() {
    if (!started_) {
        // Another stream is still active; the movie waits and tries again at the next draw
        // message.
        if (devices_->GetActiveStream()) {
            return;
        }
        IRVStreamDevice* made = devices_->CreateMovieStreamer();
        // The device control returns the general stream type. An object that is not a movie
        // streamer is given back at once, as the destructor would not know of it.
        streamer_ = dynamic_cast<IRVMovieStreamDevice*>(made);
        if (!streamer_) {
            if (made) {
                devices_->DestroyMovieStreamer(made);
            }
            Finish();
            return;
        }
        streamer_->SetSoundTrack(soundTrack_);
        streamer_->Setup(setupValue_, kStreamerSetup[0], kStreamerSetup[1], kStreamerSetup[2],
                         kStreamerSetup[3]);
        streamer_->StartStream(location_, nullptr, 0);
        streamer_->Update();
        started_ = true;
        return;
    }
    if (streamer_) {
        // Update comes before the busy test, so the end of the movie is noticed in the same frame.
        streamer_->Update();
        if (streamer_->IsBusy()) {
            return;
        }
    }
    // The scene also waits until the device control reports no active stream before it moves on.
    if (!devices_->GetActiveStream()) {
        Finish();
    }
}
