/*
 * Places the race camera once per frame, following the car that the spawn event handed over.
 * LateUpdate does nothing before that event; then it plays the intro, and after it lets RunView
 * place the camera for the current mode, or glides once the death event has set gameover. The view
 * methods snap the position but only set a target for the field of view, which LateUpdate blends
 * toward on the next frame. The frame ends with the listener's move and the measuring of the
 * camera's z step.
 */
#include "race/TZ_CarCamera.h"

#include "game/TZ_VexaroProperties.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/World.h"
#include "platform/vehicle/Vehicles.h"
#include "race/TZ_PlayerHandler.h"

#include <algorithm>

namespace game {

namespace {

constexpr platform::Vec3 kIntroPosition{2.0f, 1.0f, 55.0f};
constexpr float kIntroYaw = -40.0f;

bool TiltCamera() {
    return TZ_VexaroProperties::InstanceOrDefaults()._tiltCamera;
}

}  // namespace

void TZ_CarCamera::Start() {
    cam = GetComponent<platform::Camera>();
    transform().SetPositionAndRotation(kIntroPosition, platform::math::Euler(0.0f, kIntroYaw, 0.0f));

    // The listener rides on its own child so that it can sit beside the car rather than behind it.
    if (platform::AudioListener* own = GetComponent<platform::AudioListener>()) platform::Destroy(*own);
    platform::GameObject& listener = platform::GameObject::Create("Audio Listener");
    listener.transform().SetParent(&transform(), false);
    listener.AddComponent<platform::AudioListener>();
    audioListener = listener;
}

// The handlers capture this component, so the subscription ids are kept for OnDisable to remove
// them; a handler left behind could be called after the component is gone.
void TZ_CarCamera::OnEnable() {
    spawnedSubscription_ = TZ_GamePlayHandler::OnPlayerSpawned().Subscribe(
        [this](TZ_PlayerHandler& player) { OnPlayerSpawned(player); });
    diedSubscription_ = TZ_GamePlayHandler::OnPlayerDied().Subscribe(
        [this](TZ_PlayerHandler& player, const TZ_GamePlayHandler::Money& scores) {
            OnPlayerCrashed(player, scores);
        });
    changeCameraSubscription_ = platform::Vehicles::OnChangeCamera().Subscribe([this] { ChangeCamera(); });
}

void TZ_CarCamera::OnDisable() {
    TZ_GamePlayHandler::OnPlayerSpawned().Unsubscribe(spawnedSubscription_);
    TZ_GamePlayHandler::OnPlayerDied().Unsubscribe(diedSubscription_);
    platform::Vehicles::OnChangeCamera().Unsubscribe(changeCameraSubscription_);
}

void TZ_CarCamera::ChangeCamera() {
    ++cameraSwitchCount;
    // A count the scene set out of range also comes back to the chase view.
    if (cameraSwitchCount >= 2 || cameraSwitchCount < 0) cameraSwitchCount = 0;
}

void TZ_CarCamera::OnPlayerSpawned(TZ_PlayerHandler& player) {
    playerCar = player.transform();
    playerRigid = player.GetComponent<platform::RigidBody>();
    hoodCam = player.GetComponentInChildren<platform::HoodCamera>();
    mirrors = platform::GameObject::Find("Mirrors");
}

void TZ_CarCamera::OnPlayerCrashed(TZ_PlayerHandler& /*player*/,
                                   const TZ_GamePlayHandler::Money& /*scores*/) {
    gameover = true;
}

void TZ_CarCamera::LateUpdate() {
    if (!playerCar) return;
    platform::Transform& self = transform();
    const float frameTime = platform::Time::DeltaTime();

    // The intro moves along world z, not along the turned camera's view. With the car known from
    // the first frame it covers about 3 x 1.5 = 4.5 units, from z 55 to 59.5.
    if (!playerRigid || platform::Time::TimeSinceLevelLoad() < kIntroSeconds) {
        self.Translate({0.0f, 0.0f, kIntroSpeed * frameTime}, platform::Space::World);
    } else {
        // Closes a share of the remaining gap: from 60 toward 55, a 0.02 s frame moves it by 5 x
        // 0.06 = 0.3. The clamp keeps a frame longer than a third of a second from overshooting.
        if (cam)
            cam->fieldOfView +=
                (targetFieldOfView - cam->fieldOfView) * platform::math::Clamp01(3.0f * frameTime);
        if (gameover) {
            // A floating-origin shift makes one frame's step negative; the glide never runs backwards.
            if (platform::Time::TimeScale() >= 1.0f)
                self.Translate({0.0f, 0.0f, std::max(currentT, 0.0f)}, platform::Space::World);
        } else {
            RunView();
        }
        // The mode is set after the view has run, so a switch, or the fallback from a missing hood
        // marker, picks the view of the next frame.
        if (cameraSwitchCount == 0) cameraMode = CameraMode::TPS;
        if (cameraSwitchCount == 1) cameraMode = CameraMode::FPS;
    }

    const platform::Vec3 position = self.position();
    // The listener is a child of the camera and moves with it, so it is placed again after the
    // camera's last move: the car's x with the camera's height and z.
    if (audioListener)
        audioListener->transform().SetPosition({playerCar->position().x, position.y, position.z});
    currentT = position.z - oldT;
    oldT = position.z;
}

void TZ_CarCamera::RunView() {
    switch (cameraMode) {
        case CameraMode::TPS:
            TPS();
            if (mirrors) mirrors->SetActive(false);
            break;
        case CameraMode::FPS:
            if (!hoodCam) {
                // A car without a hood marker has no hood view.
                cameraSwitchCount = 0;
                break;
            }
            FPS();
            if (mirrors) mirrors->SetActive(true);
            break;
    }
}

void TZ_CarCamera::TurnToward(platform::Quat target) {
    transform().SetRotation(
        platform::math::Nlerp(transform().rotation(), target, 2.0f * platform::Time::DeltaTime()));
}

// With the default fields the camera looks down 30 / 3 = 10 degrees from a height of 8.5 / 3 =
// 2.83, and stands 12 / 1.75 = 6.86 units behind the car. The height is absolute: the car's own y
// plays no part.
void TZ_CarCamera::TPS() {
    if (!playerCar) return;
    TurnToward(platform::math::Euler(rotation / 3.0f, 0.0f, 0.0f));
    const platform::Vec3 car = playerCar->position();
    targetPosition = {car.x, height / 3.0f, car.z - distance / 1.75f};
    transform().SetPosition(targetPosition);
    targetFieldOfView = tpsFOV;
}

void TZ_CarCamera::FPS() {
    if (!hoodCam) return;
    TurnToward(platform::math::Identity());
    if (TiltCamera() && playerRigid) {
        // Sideways sliding yaws and rolls the view half a degree per unit of sideways speed.
        const float sideways = transform().InverseTransformDirection(playerRigid->velocity()).x;
        // Pitch keeps its blended value while yaw and roll are overwritten: 4 units of sideways
        // speed give 2 and -2 degrees.
        const platform::Vec3 local = transform().localEulerAngles();
        transform().SetLocalEulerAngles({local.x, 0.5f * sideways, -0.5f * sideways});
    }
    targetPosition = hoodCam->transform().position();
    transform().SetPosition(targetPosition);
    targetFieldOfView = fpsFOV;
}

}  // namespace game
