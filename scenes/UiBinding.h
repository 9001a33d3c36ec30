#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

#include <functional>

namespace scenes {

// A call from scene data into a component: when a button is clicked, or each time the binding is
// enabled. The target is a reference field, so copies of a template call their own copy; the call
// itself captures nothing but the member to run.
class UiBinding : public platform::Behaviour {
  public:
    enum class When { Clicked, Enabled };
    using Call = std::function<void(platform::Behaviour& target)>;

    UiBinding() = default;
    // A copy subscribes on its own when it is enabled.
    UiBinding(const UiBinding& other)
        : platform::Behaviour(other),
          when(other.when),
          button(other.button),
          target(other.target),
          call(other.call) {}

    // Adds a binding to the button's object that runs `call` on `target` at each click.
    template <typename T, typename F>
    static UiBinding& OnClick(platform::Button& source, T& receiver, F run);
    // Adds a binding to `host` that runs `call` on `target` each time the host is enabled.
    template <typename T, typename F>
    static UiBinding& OnEnabled(platform::GameObject& host, T& receiver, F run);

    void OnEnable() override;
    void OnDisable() override;

    When when = When::Clicked;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Behaviour> target;
    Call call;

  private:
    template <typename T, typename F>
    static Call Typed(F run) {
        return [run](platform::Behaviour& behaviour) { run(static_cast<T&>(behaviour)); };
    }
    void Run();

    platform::SubscriptionId subscription_ = 0;
};

template <typename T, typename F>
UiBinding& UiBinding::OnClick(platform::Button& source, T& receiver, F run) {
    UiBinding& binding = source.gameObject().AddComponent<UiBinding>();
    binding.when = When::Clicked;
    binding.button = source;
    binding.target = receiver;
    binding.call = Typed<T>(run);
    return binding;
}

template <typename T, typename F>
UiBinding& UiBinding::OnEnabled(platform::GameObject& host, T& receiver, F run) {
    UiBinding& binding = host.AddComponent<UiBinding>();
    binding.when = When::Enabled;
    binding.target = receiver;
    binding.call = Typed<T>(run);
    return binding;
}

}  // namespace scenes
