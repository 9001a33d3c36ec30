/*
 * Turns the car's motion into a scored run and ends it with a pay-out. Update copies the
 * controller's speed and adds up score, distance, timed totals and the mode's clock or bomb, while
 * FixedUpdate casts rays at the traffic layer that feed near misses and the horn. Time running
 * out, an empty bomb and a hard hit on traffic all meet in GameOver, which sets crashed. That
 * flag, together with the session's gameStarted, gates the scoring and the rays. The physics steps
 * judge speed by the value the last RunStep stored, so they may lag it by a frame.
 */
#include "race/TZ_PlayerHandler.h"

#include "game/IPerformanceUpgrade.h"
#include "game/ISirenMarker.h"
#include "game/TZ_API.h"
#include "game/TZ_CreateAudioSource.h"
#include "game/TZ_VexaroProperties.h"
#include "platform/core/Saturate.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr float kBombArmingSpeed = 80.0f;
constexpr float kComboTimeout = 2.0f;
// Measured from the ray origin at the middle of the car, not from its flank, so a wide car leaves
// less room for a near miss.
constexpr float kSideRayLength = 2.0f;
constexpr float kForwardRayLength = 40.0f;
constexpr float kStuckSpeed = 15.0f;
// Bounds the height as well as the sideways position in StuckCheck, so a car that falls off the
// road is caught by the same number.
constexpr float kRoadHalfWidthLimit = 20.0f;

}  // namespace

platform::Event<TZ_PlayerHandler&, int, Side>& TZ_PlayerHandler::OnNearMiss() {
    return platform::EngineStatic<platform::Event<TZ_PlayerHandler&, int, Side>>();
}

int TZ_PlayerHandler::minimumSpeedForGainScore() const {
    return TZ_VexaroProperties::InstanceOrDefaults()._minimumSpeedForGainScore;
}
int TZ_PlayerHandler::minimumSpeedForHighSpeed() const {
    return TZ_VexaroProperties::InstanceOrDefaults()._minimumSpeedForHighSpeed;
}

// The components must be found here because OnEnable starts the engine through carController. The
// maxima go to the upgrades on this object and below it.
void TZ_PlayerHandler::Awake() {
    carController = GetComponent<platform::CarController>();
    rigid = GetComponent<platform::RigidBody>();
    const UpgradeMaxima maxima{maxEngineTorque, maxBrakeTorque, maxHandlingStrength, maxSpeed};
    for (IPerformanceUpgrade* upgrade : gameObject().GetComponentsInChildren<IPerformanceUpgrade>()) {
        upgrade->ApplyUpgradeMaxima(maxima);
    }
}

void TZ_PlayerHandler::OnEnable() {
    if (carController && !carController->engineRunning) carController->StartEngine();
    hornSource = TZ_CreateAudioSource::NewAudioSource(
        gameObject(), {.name = "Horn",
                       .minDistance = 10.0f,
                       .maxDistance = 100.0f,
                       .clip = TZ_VexaroProperties::InstanceOrDefaults().hornClip,
                       .loop = true});
    FixGroundGap();
}

// Sets the car's height so that its wheels rest on the ground with the suspension half extended.
// With ground at 0, the car at 1.0, the wheel at 0.6, radius 0.35 and suspension 0.2, the new
// height is 0 + 0.4 + 0.35 + 0.1 = 0.85. Without a wheel, or without ground within 10 units below
// it, the height stays as it is.
void TZ_PlayerHandler::FixGroundGap() {
    const platform::WheelCollider* wheel = GetComponentInChildren<platform::WheelCollider>();
    if (wheel == nullptr) return;
    const platform::Vec3 wheelPosition = wheel->transform().position();
    const auto hit = platform::Physics::Raycast(wheelPosition, -platform::math::Up(), 10.0f);
    if (!hit) return;
    platform::Vec3 position = transform().position();
    position.y = hit->point.y + std::abs(position.y - wheelPosition.y) + wheel->radius() +
                 wheel->suspensionDistance() * 0.5f;
    transform().SetPosition(position);
}

bool TZ_PlayerHandler::RunActive(const TZ_GamePlayHandler* session) const {
    return session != nullptr && !crashed && session->gameStarted;
}

// The stuck check comes second so that it judges the speed RunStep has just read. It is gated by
// gameStarted alone, not by crashed.
void TZ_PlayerHandler::Update() {
    TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance();
    if (session == nullptr) return;
    if (RunActive(session)) RunStep(*session, platform::Time::DeltaTime());
    StuckCheck(*session);
}

void TZ_PlayerHandler::RunStep(TZ_GamePlayHandler& session, float frameTime) {
    if (carController) speed = carController->speed();

    // Only the car's own travel counts: the reference point is taken when the run starts.
    const platform::Vec3 position = transform().position();
    // 50 units of travel add 0.05 here; the pay-out multiplies this scaled figure.
    if (distanceStarted_) distance += platform::math::Distance(previousPosition, position) / 1000.0f;
    previousPosition = position;
    distanceStarted_ = true;

    const float gainThreshold = static_cast<float>(minimumSpeedForGainScore());
    const float highSpeedThreshold = static_cast<float>(minimumSpeedForHighSpeed());
    // The frame time makes the gain independent of frame rate: a steady speed of 100 earns 5
    // points per second.
    if (speed >= gainThreshold) score += speed * frameTime * 0.05f;

    // The current value measures one unbroken stretch and falls back to zero below the threshold;
    // the total keeps every stretch, and only the total is paid out.
    if (speed >= highSpeedThreshold) {
        highSpeedCurrent += frameTime;
        highSpeedTotal += frameTime;
    } else {
        highSpeedCurrent = 0.0f;
    }

    // Half the high-speed threshold is enough here: with a threshold of 100, driving at 50 on the
    // side where x is zero or less counts.
    if (speed >= highSpeedThreshold * 0.5f && position.x <= 0.0f &&
        session.mode == TZ_GamePlayHandler::Mode::TwoWay) {
        opposideDirectionCurrent += frameTime;
        opposideDirectionTotal += frameTime;
    } else {
        opposideDirectionCurrent = 0.0f;
    }

    if (session.mode == TZ_GamePlayHandler::Mode::TimeAttack) {
        timeLeft -= frameTime;
        if (timeLeft < 0.0f) {
            // Set to zero before GameOver, so whoever reads the clock from there on does not see a
            // negative time.
            timeLeft = 0.0f;
            GameOver(RunEnd::TimeUp);
        }
    }

    // NearMiss sets this back to zero, so a combo lasts as long as each pass follows the previous
    // one within the timeout.
    comboTime += frameTime;
    if (session.mode == TZ_GamePlayHandler::Mode::Bomb && !crashed) BombStep(frameTime);
    if (comboTime >= kComboTimeout) combo = 0;
}

// The bomb arms the first time the speed exceeds 80 and stays armed. From then on health drains by
// 10 per second at 80 or below and recovers by 5 above it, so ten slow seconds empty a full bomb
// and four slow seconds take eight fast ones to win back. Health taken by collisions is also
// judged here, on the next frame.
void TZ_PlayerHandler::BombStep(float frameTime) {
    if (speed > kBombArmingSpeed) {
        if (bombTriggered) {
            bombHealth += 5.0f * frameTime;
        } else {
            bombTriggered = true;
        }
    } else if (bombTriggered) {
        bombHealth -= 10.0f * frameTime;
    }
    bombHealth = std::clamp(bombHealth, 0.0f, 100.0f);
    if (bombHealth > 0.0f) return;

    if (const platform::GameObject* effect =
            TZ_VexaroProperties::InstanceOrDefaults().explosionEffect.Get()) {
        platform::Instantiate(*effect, transform().position(), transform().rotation());
    }
    // A kinematic body also makes StuckCheck return early, so the wreck is not put back on the
    // road.
    if (rigid) rigid->SetKinematic(true);
    GameOver(RunEnd::Bomb);
}

// Puts the car back at the middle of the road, 15 units further on, facing forward and already
// moving. There is no delay: one frame at a speed of 15 or less, or more than 20 units off in x or
// y, is enough. The spin is cleared so that the car does not turn away again after landing.
void TZ_PlayerHandler::StuckCheck(const TZ_GamePlayHandler& session) {
    if (!session.gameStarted || !rigid || rigid->isKinematic()) return;
    const platform::Vec3 position = transform().position();
    if (speed > kStuckSpeed && std::abs(position.x) <= kRoadHalfWidthLimit &&
        std::abs(position.y) <= kRoadHalfWidthLimit) {
        return;
    }
    transform().SetPositionAndRotation({0.0f, 2.5f, position.z + 15.0f}, platform::math::Identity());
    rigid->SetAngularVelocity({});
    rigid->SetVelocity({0.0f, 0.0f, 12.0f});
}

void TZ_PlayerHandler::FixedUpdate() {
    if (!RunActive(TZ_GamePlayHandler::Instance())) return;
    const platform::Transform* marker = carController ? carController->centerOfMassMarker() : nullptr;
    const platform::Vec3 origin = marker != nullptr ? marker->position() : transform().position();
    const TZ_VexaroProperties& tuning = TZ_VexaroProperties::InstanceOrDefaults();
    const platform::Vec3 right = transform().right();
    SideRay(tuning, origin, -right, currentTrafficCarNameLeft, Side::Left);
    SideRay(tuning, origin, right, currentTrafficCarNameRight, Side::Right);

    const bool highBeam = carController && carController->highBeam();
    if (highBeam) {
        const auto ahead = platform::Physics::Raycast(origin, transform().forward(), kForwardRayLength,
                                                      tuning.trafficCarsLayer, platform::TriggerRule::Ignore);
        // Sent on every physics step while the high beam is on and a car is within reach, so the
        // receiver has to cope with repeats.
        if (ahead && ahead->gameObject) ahead->gameObject->SendMessage("ChangeLines");
    }
    HornStep(highBeam);
}

// A pass is counted when the ray becomes empty after having seen a car, not when the car first
// appears. If a second car enters the ray before it has been empty for a step, the name is merely
// replaced and both count as one pass. A pass at or below the scoring speed is forgotten without
// points.
void TZ_PlayerHandler::SideRay(const TZ_VexaroProperties& tuning, platform::Vec3 origin,
                               platform::Vec3 direction, SeenCarName& seenName, Side side) {
    const auto hit = platform::Physics::Raycast(origin, direction, kSideRayLength, tuning.trafficCarsLayer,
                                                platform::TriggerRule::Ignore);
    if (hit && hit->gameObject) {
        seenName = hit->gameObject->name();
        return;
    }
    if (!seenName) return;
    // The car just left the ray: it passed close by.
    if (speed > static_cast<float>(tuning._minimumSpeedForGainScore)) NearMiss(side);
    seenName.reset();
}

void TZ_PlayerHandler::NearMiss(Side side) {
    ++combo;
    maxCombo = std::max(maxCombo, combo);
    ++nearMisses;
    comboTime = 0.0f;
    // The first pass gives 0.67 and so the flat 100 points, the second 1.33 and so 133, and from
    // the thirtieth on the bonus stays at 2000. The score keeps the fraction that the event's
    // whole number drops.
    const float chain = static_cast<float>(combo) / 1.5f;
    const float bonus = chain < 1.0f ? 100.0f : std::min(chain * 100.0f, 2000.0f);
    score += bonus;
    auto& event = OnNearMiss();
    if (event.HasSubscribers()) event.Raise(*this, static_cast<int>(bonus), side);
}

void TZ_PlayerHandler::HornStep(bool highBeam) {
    platform::AudioSource* horn = hornSource.Get();
    if (horn == nullptr) return;
    // Runs before the early return, so the volume keeps falling while the horn is silent and the
    // next press fades in again. With a physics step of 0.02 s each step covers half of the
    // remaining way.
    horn->volume =
        platform::math::Lerp(horn->volume, highBeam ? 1.0f : 0.0f, 25.0f * platform::Time::FixedDeltaTime());
    if (!highBeam) {
        horn->Stop();
        return;
    }
    // The clip stays the siren's for the rest of the car's life.
    if (const ISirenMarker* siren = GetComponentInChildren<ISirenMarker>();
        siren != nullptr && siren->SirenOn()) {
        horn->clip = TZ_VexaroProperties::InstanceOrDefaults().sirenAudioClip;
    }
    // Starting only when silent keeps the loop from restarting on every physics step.
    if (!horn->isPlaying()) horn->Play();
}

void TZ_PlayerHandler::OnCollisionEnter(const platform::Collision& collision) {
    if (TZ_GamePlayHandler::Instance() == nullptr || !canCrash || crashed) return;
    const float impact = collision.impulseMagnitude() / 1000.0f;
    const TZ_VexaroProperties& tuning = TZ_VexaroProperties::InstanceOrDefaults();
    if (impact < static_cast<float>(tuning._minimumCollisionForGameOver)) return;
    // A hard enough hit on anything breaks the combo, even when it is not traffic and the run goes
    // on.
    combo = 0;
    const platform::GameObject* other = collision.gameObject.Get();
    // The mask is compared as a whole, so traffic is recognised when trafficCarsLayer holds
    // exactly that one layer.
    if (other == nullptr || tuning.trafficCarsLayer != platform::LayerTable::MaskOf(other->layer())) return;
    if (TZ_GamePlayHandler::Instance()->mode == TZ_GamePlayHandler::Mode::Bomb) {
        // An impact of 4 costs 12 health. The run does not end here; BombStep finds the empty bomb
        // and sets off the explosion.
        bombHealth -= 3.0f * impact;
        return;
    }
    if (rigid) rigid->SetKinematic(true);
    GameOver();
}

void TZ_PlayerHandler::GameOver(RunEnd reason) {
    // Both are set before the session is called: crashed shuts out further collisions and run
    // steps, and the session takes the reason from this object.
    crashed = true;
    endReason_ = reason;
    if (carController) {
        carController->controllable = false;
        carController->engineRunning = false;
    }
    const TZ_VexaroProperties& tuning = TZ_VexaroProperties::InstanceOrDefaults();
    // Floors of the products; a huge asset multiplier saturates instead of overflowing.
    auto pay = [](double amount, int multiplier) {
        return platform::Saturate<int>(std::floor(amount * multiplier));
    };
    // Each part is floored on its own, so fractions do not add up across parts: a distance of 2.75
    // at a multiplier of 10 pays 27. The currency is added even when there is no session to tell.
    const TZ_GamePlayHandler::Money money = {
        pay(distance, tuning._totalDistanceMoneyMP),
        pay(nearMisses, tuning._totalNearMissMoneyMP),
        pay(highSpeedTotal, tuning._totalOverspeedMoneyMP),
        pay(opposideDirectionTotal, tuning._totalOppositeDirectionMP),
    };
    for (int part : money) TZ_API::AddCurrency(part);
    if (TZ_GamePlayHandler* session = TZ_GamePlayHandler::Instance()) session->CrashedPlayer(*this, money);
}

void TZ_PlayerHandler::OnWorldShifted(platform::Vec3 offset) {
    // With an offset of -1000 in z, a car at 1010 and its reference at 1009 become 10 and 9, and
    // the step still measures 1.
    previousPosition += offset;
}

}  // namespace game
