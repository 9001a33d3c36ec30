#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <functional>
#include <type_traits>

namespace scenes {

// A call from scene data into a component: when a button is clicked, when a toggle or slider changes,
// or each time the binding is enabled. The target is a reference field, so copies of a template call
// their own copy; the call itself captures nothing but the member to run. A call may take the
// binding's own object as a second argument (the control it sits on).
class UiBinding : public platform::Behaviour {
  public:
    enum class When { Clicked, Enabled, ValueChanged };
    using Call = std::function<void(platform::Behaviour& target, platform::GameObject& source)>;

    UiBinding() = default;
    // A copy subscribes on its own when it is enabled.
    UiBinding(const UiBinding& other)
        : platform::Behaviour(other),
          when(other.when),
          button(other.button),
          toggle(other.toggle),
          slider(other.slider),
          target(other.target),
          call(other.call) {}

    // Adds a binding to the button's object that runs `call` on `target` at each click.
    template <typename T, typename F>
    static UiBinding& OnClick(platform::Button& source, T& receiver, F run);
    // The same binding on `host`: it still hears the click when an earlier binding of that click has
    // switched off the button's own screen.
    template <typename T, typename F>
    static UiBinding& OnClick(platform::Button& source, T& receiver, F run, platform::GameObject& host);
    // Adds a binding to `host` that runs `call` on `target` each time the host is enabled.
    template <typename T, typename F>
    static UiBinding& OnEnabled(platform::GameObject& host, T& receiver, F run);
    // Adds a binding to the toggle's or slider's object that runs `call` on `target` at each announced
    // change.
    template <typename Control, typename T, typename F>
    static UiBinding& OnValueChanged(Control& source, T& receiver, F run);

    void OnEnable() override;
    void OnDisable() override;

    When when = When::Clicked;
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Toggle> toggle;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Behaviour> target;
    Call call;

  private:
    template <typename T, typename F>
    static Call Typed(F run) {
        return [run](platform::Behaviour& behaviour, platform::GameObject& source) {
            if constexpr (std::is_invocable_v<F, T&>) {
                run(static_cast<T&>(behaviour));
            } else {
                run(static_cast<T&>(behaviour), source);
            }
        };
    }
    template <typename T, typename F>
    static UiBinding& Add(platform::GameObject& host, When when, T& receiver, F run) {
        UiBinding& binding = host.AddComponent<UiBinding>();
        binding.when = when;
        binding.target = receiver;
        binding.call = Typed<T>(run);
        return binding;
    }
    void Run();

    platform::SubscriptionId subscription_ = 0;
};

template <typename T, typename F>
UiBinding& UiBinding::OnClick(platform::Button& source, T& receiver, F run) {
    return OnClick(source, receiver, run, source.gameObject());
}

template <typename T, typename F>
UiBinding& UiBinding::OnClick(platform::Button& source, T& receiver, F run, platform::GameObject& host) {
    UiBinding& binding = Add(host, When::Clicked, receiver, run);
    binding.button = source;
    return binding;
}

template <typename T, typename F>
UiBinding& UiBinding::OnEnabled(platform::GameObject& host, T& receiver, F run) {
    return Add(host, When::Enabled, receiver, run);
}

template <typename Control, typename T, typename F>
UiBinding& UiBinding::OnValueChanged(Control& source, T& receiver, F run) {
    static_assert(std::is_same_v<Control, platform::Toggle> || std::is_same_v<Control, platform::Slider>);
    UiBinding& binding = Add(source.gameObject(), When::ValueChanged, receiver, run);
    if constexpr (std::is_same_v<Control, platform::Toggle>) {
        binding.toggle = source;
    } else {
        binding.slider = source;
    }
    return binding;
}

}  // namespace scenes
