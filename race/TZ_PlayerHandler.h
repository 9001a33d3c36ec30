#pragma once

#include "game/IWorldShiftListener.h"
#include "game/RaceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "race/TZ_GamePlayHandler.h"

#include <string>
#include <string_view>

namespace platform {
class CarController;
class RigidBody;
}  // namespace platform

namespace game {

class TZ_VexaroProperties;

// The name of the traffic car a side ray sees, or none. Its text keeps its storage when cleared: a
// side ray stores a name every step a car is beside and clears it as each car passes, which must not
// allocate.
class SeenCarName {
  public:
    explicit operator bool() const { return seen_; }
    const std::string& operator*() const { return name_; }
    SeenCarName& operator=(std::string_view name) {
        name_.assign(name);
        seen_ = true;
        return *this;
    }
    void reset() { seen_ = false; }

  private:
    std::string name_;
    bool seen_ = false;
};

// The run carried by the player's car: score from speed and near misses, distance, high-speed and
// opposite-direction time, the time-attack clock, the bomb, the crash test and the pay-out. In the
// garage no session exists and only the creation and enable steps run.
class TZ_PlayerHandler : public platform::Behaviour, public IWorldShiftListener {
  public:
    // (player, bonus points, side) for the score popups.
    static platform::Event<TZ_PlayerHandler&, int, Side>& OnNearMiss();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    // Ends the run: pays the money and hands over to the session, which records `reason`.
    void GameOver(RunEnd reason = RunEnd::Crash);
    RunEnd EndReason() const { return endReason_; }
    // The world moved by `offset` under the car (floating origin): the distance reference moves along,
    // so the jump is not counted as travel.
    void OnWorldShifted(platform::Vec3 offset) override;

    int minimumSpeedForGainScore() const;
    int minimumSpeedForHighSpeed() const;

    platform::Ref<platform::CarController> carController;
    platform::Ref<platform::RigidBody> rigid;
    bool canCrash = true;
    float maxEngineTorque = 300.0f;
    float maxBrakeTorque = 2000.0f;
    float maxHandlingStrength = 0.1f;
    float maxSpeed = 360.0f;
    bool crashed = false;
    float score = 0.0f;
    float timeLeft = 100.0f;
    int combo = 0;
    int maxCombo = 0;
    float speed = 0.0f;
    float distance = 0.0f;
    float highSpeedCurrent = 0.0f;
    float highSpeedTotal = 0.0f;
    float opposideDirectionCurrent = 0.0f;
    float opposideDirectionTotal = 0.0f;
    int nearMisses = 0;
    float comboTime = 0.0f;
    platform::Vec3 previousPosition{};
    SeenCarName currentTrafficCarNameLeft;
    SeenCarName currentTrafficCarNameRight;
    bool bombTriggered = false;
    float bombHealth = 100.0f;
    platform::Ref<platform::AudioSource> hornSource;

  private:
    bool RunActive(const TZ_GamePlayHandler* session) const;
    void FixGroundGap();
    void RunStep(TZ_GamePlayHandler& session, float frameTime);
    void BombStep(float frameTime);
    void StuckCheck(const TZ_GamePlayHandler& session);
    void SideRay(const TZ_VexaroProperties& tuning, platform::Vec3 origin, platform::Vec3 direction,
                 SeenCarName& seenName, Side side);
    void NearMiss(Side side);
    void HornStep(bool highBeam);

    bool distanceStarted_ = false;  // previousPosition holds this run's reference point
    RunEnd endReason_ = RunEnd::None;
};

}  // namespace game
