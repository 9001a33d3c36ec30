/*
 * Finds the showroom camera once on waking and hands it each drag event; without a camera, drags
 * are ignored.
 */
#include "garage/TZ_UIMobileDrag.h"

#include "garage/TZ_ShowroomCamera.h"
#include "platform/engine/World.h"

namespace game {

void TZ_UIMobileDrag::Awake() {
    showroomCamera = platform::FindObjectOfType<TZ_ShowroomCamera>();
}

void TZ_UIMobileDrag::OnDrag(const platform::PointerEventData& data) {
    if (showroomCamera) showroomCamera->OnDrag(data);
}

}  // namespace game
