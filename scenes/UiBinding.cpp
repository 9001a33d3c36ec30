/*
 * Connects a stored call to a control's event while the binding is enabled, or runs it on
 * enabling.
 */
#include "scenes/UiBinding.h"

namespace scenes {

void UiBinding::OnEnable() {
    switch (when) {
        case When::Enabled:
            Run();
            break;
        case When::Clicked:
            if (button) subscription_ = button->onClick().Subscribe([this] { Run(); });
            break;
        case When::ValueChanged:
            // Toggle and slider share one subscription id, so set only one of them per binding.
            if (toggle) subscription_ = toggle->onValueChanged().Subscribe([this](bool) { Run(); });
            if (slider) subscription_ = slider->onValueChanged().Subscribe([this](float) { Run(); });
            break;
    }
}

void UiBinding::OnDisable() {
    if (button) button->onClick().Unsubscribe(subscription_);
    if (toggle) toggle->onValueChanged().Unsubscribe(subscription_);
    if (slider) slider->onValueChanged().Unsubscribe(subscription_);
}

// An empty target or call is skipped; invoking an empty std::function would throw.
void UiBinding::Run() {
    if (target && call) call(*target, gameObject());
}

}  // namespace scenes
