#pragma once

#include "game/IWorldShiftListener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/vehicle/HoodCamera.h"
#include "race/TZ_GamePlayHandler.h"

namespace game {

class TZ_PlayerHandler;

// The race camera's views: chase view behind and above the car, hood view from the car's marker.
enum class CameraMode { TPS = 0, FPS = 1 };

// Follows the player's car in the chase or hood view, blends the field of view toward the view's
// value, carries the audio listener beside the car and shows the car's mirrors only in the hood view.
// Before the car is known and for the first 1.5 s of the scene it creeps forward (the intro); after
// the crash it glides on at its last step while the game runs.
class TZ_CarCamera : public platform::Behaviour, public IWorldShiftListener {
  public:
    // The floating origin carries the camera's object back with the world; its follow state is
    // relative to the car, so nothing else moves.
    void OnWorldShifted(platform::Vec3) override {}
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Requests the other view: 0 chase, 1 hood; shown from the next frame.
    void ChangeCamera();
    void OnPlayerSpawned(TZ_PlayerHandler& player);
    void OnPlayerCrashed(TZ_PlayerHandler& player, const TZ_GamePlayHandler::Money& scores);
    void TPS();
    void FPS();

    static constexpr float kIntroSeconds = 1.5f;
    static constexpr float kIntroSpeed = 3.0f;  // units per second along +z

    CameraMode cameraMode = CameraMode::TPS;
    int cameraSwitchCount = 0;
    platform::Ref<platform::GameObject> audioListener;
    platform::Ref<platform::HoodCamera> hoodCam;
    float targetFieldOfView = 50.0f;
    float tpsFOV = 55.0f;
    float fpsFOV = 65.0f;
    platform::Ref<platform::Transform> playerCar;
    platform::Ref<platform::RigidBody> playerRigid;
    bool gameover = false;
    platform::Ref<platform::Camera> cam;
    platform::Vec3 targetPosition{0.0f, 0.0f, 50.0f};
    float distance = 12.0f;
    float height = 8.5f;
    float rotation = 30.0f;
    float currentT = 0.0f;
    float oldT = 0.0f;
    platform::Ref<platform::GameObject> mirrors;

  private:
    void RunView();
    // Blends the camera's rotation toward `target` by 2 x frame time.
    void TurnToward(platform::Quat target);

    platform::SubscriptionId spawnedSubscription_ = 0;
    platform::SubscriptionId diedSubscription_ = 0;
    platform::SubscriptionId changeCameraSubscription_ = 0;
};

}  // namespace game
