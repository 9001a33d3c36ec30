#include "platform/vehicle/RaycastVehicle.h"

#include "platform/physics/BroadphaseRay.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <numbers>

namespace platform {
namespace {

// Bullet's suspension force is per unit of chassis mass; grip is a friction coefficient.
constexpr float kFrictionSlip = 2.5f;
// Little of the wheels' side force rolls the body: a highway car must not tip in lane changes.
constexpr float kRollInfluence = 0.05f;

class FilteredRaycaster final : public btVehicleRaycaster {
  public:
    FilteredRaycaster(btDynamicsWorld& world, const btRigidBody& chassis)
        : world_(world),
          tree_(dynamic_cast<const btDbvtBroadphase*>(world.getBroadphase())),
          chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback final : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& start, const btVector3& end, const btCollisionObject& self)
                : ClosestRayResultCallback(start, end), self_(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (object == &self_ || !object->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject& self_;
        };
        Callback callback(from, to, chassis_);
        if (const btBroadphaseProxy* handle = chassis_.getBroadphaseHandle()) {
            callback.m_collisionFilterGroup = handle->m_collisionFilterGroup;
            callback.m_collisionFilterMask = handle->m_collisionFilterMask;
        }
        // Bullet's ray test, through the cheaper walk of its broadphase tree when the world has one.
        if (tree_ != nullptr) {
            bullet::BroadphaseRay(from, to, callback).Walk(*tree_);
        } else {
            world_.rayTest(from, to, callback);
        }
        if (!callback.hasHit()) return nullptr;
        result.m_hitPointInWorld = callback.m_hitPointWorld;
        result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
        result.m_distFraction = callback.m_closestHitFraction;
        // Bullet drives against its fixed body whatever was hit; it only tests for non-null.
        return const_cast<btCollisionObject*>(callback.m_collisionObject);
    }

  private:
    btDynamicsWorld& world_;
    const btDbvtBroadphase* tree_;
    const btRigidBody& chassis_;
};

}  // namespace

std::unique_ptr<btVehicleRaycaster> MakeWheelRaycaster(btDynamicsWorld& world, const btRigidBody& chassis) {
    return std::make_unique<FilteredRaycaster>(world, chassis);
}

void AddWheels(btRaycastVehicle& vehicle, const RigidBody& body, std::span<WheelCollider* const> wheels) {
    btRaycastVehicle::btVehicleTuning tuning;
    const Transform& chassis = body.transform();
    const float mass = std::max(body.mass(), 1.0f);
    for (const WheelCollider* wheel : wheels) {
        // Bullet's chassis frame sits at the centre of mass.
        const Vec3 local = chassis.InverseTransformPoint(wheel->worldCenter()) - body.centerOfMass();
        const SuspensionSpring spring = wheel->suspensionSpring();
        tuning.m_suspensionStiffness = spring.spring / mass;
        tuning.m_suspensionCompression = spring.damper / mass;
        tuning.m_suspensionDamping = spring.damper / mass;
        tuning.m_maxSuspensionTravelCm = wheel->suspensionDistance() * 100.0f;
        tuning.m_frictionSlip = kFrictionSlip * wheel->forwardStiffness();
        tuning.m_maxSuspensionForce = mass * 40.0f;
        btWheelInfo& info =
            vehicle.addWheel(bullet::ToBullet(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                             wheel->suspensionDistance(), wheel->radius(), tuning, local.z > 0.0f);
        info.m_rollInfluence = kRollInfluence;
    }
}

// Constructor and destructor are defined here because the header only forward-declares the Bullet
// types that the unique_ptr members must be able to delete.
RaycastVehicle::RaycastVehicle() = default;

RaycastVehicle::~RaycastVehicle() {
    Release();
}

bool RaycastVehicle::Sync(RigidBody& body, std::span<WheelCollider* const> wheels, bool rebuild) {
    btRigidBody* bulletBody = body.bulletBody();
    // Built on the body as it stands: the body lives in the world the vehicle was added to (an engine
    // keeps one physics world), so the step need not search the engine for it.
    if (vehicle_ && bulletBody != nullptr && bulletBody == body_ && !rebuild) return true;
    PhysicsWorld* world = Physics::FindWorld();
    if (bulletBody == nullptr || world == nullptr) {
        Release();
        return false;
    }
    Release();
    world_ = &world->bulletWorld();
    body_ = bulletBody;
    raycaster_ = MakeWheelRaycaster(*world_, *bulletBody);
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, bulletBody, raycaster_.get());
    vehicle_->setCoordinateSystem(0, 1, 2);
    AddWheels(*vehicle_, body, wheels);
    world_->addAction(vehicle_.get());
    return true;
}

// Takes the action out of the world before deleting it, then drops the vehicle before the
// raycaster it points to. Calling it again is harmless, as the members are cleared.
void RaycastVehicle::Release() {
    if (vehicle_ && world_ != nullptr) world_->removeAction(vehicle_.get());
    vehicle_.reset();
    raycaster_.reset();
    world_ = nullptr;
    body_ = nullptr;
}

btWheelInfo* RaycastVehicle::Wheel(int index) const {
    if (!vehicle_ || index < 0 || index >= vehicle_->getNumWheels()) return nullptr;
    // Bullet's getWheelInfo is a call into its library for an element of its public list of wheels.
    return &vehicle_->m_wheelInfo[index];
}

void RaycastVehicle::SetWheel(int index, float engineForce, float brakeImpulse, float steerRadians) {
    btWheelInfo* wheel = Wheel(index);
    if (wheel == nullptr) return;
    // What Bullet's applyEngineForce, setBrake and setSteeringValue set.
    wheel->m_engineForce = engineForce;
    wheel->m_brake = brakeImpulse;
    wheel->m_steering = steerRadians;
}

bool RaycastVehicle::IsGrounded(int index) const {
    const btWheelInfo* wheel = Wheel(index);
    return wheel != nullptr && wheel->m_raycastInfo.m_isInContact;
}

float RaycastVehicle::WheelRpm(int index, float fixedDeltaTime) const {
    const btWheelInfo* wheel = Wheel(index);
    if (wheel == nullptr || fixedDeltaTime <= 0.0f) return 0.0f;
    const float radiansPerSecond = wheel->m_deltaRotation / fixedDeltaTime;
    return radiansPerSecond * 60.0f / (2.0f * std::numbers::pi_v<float>);
}

float RaycastVehicle::SuspensionLength(int index) const {
    const btWheelInfo* wheel = Wheel(index);
    return wheel != nullptr ? wheel->m_raycastInfo.m_suspensionLength : -1.0f;
}

int RaycastVehicle::wheelCount() const {
    return vehicle_ ? vehicle_->getNumWheels() : 0;
}

}  // namespace platform
