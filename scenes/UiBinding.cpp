#include "scenes/UiBinding.h"

namespace scenes {

void UiBinding::OnEnable() {
    if (when == When::Enabled) {
        Run();
        return;
    }
    if (button) subscription_ = button->onClick().Subscribe([this] { Run(); });
}

void UiBinding::OnDisable() {
    if (button) button->onClick().Unsubscribe(subscription_);
}

void UiBinding::Run() {
    if (target && call) call(*target);
}

}  // namespace scenes
