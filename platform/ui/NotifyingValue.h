#pragma once

#include "platform/core/Log.h"
#include "platform/engine/Event.h"

#include <string_view>

namespace platform {

// The value of a toggle or slider and the notification of its changes.
//
// Re-entry rule: a change made while the notification is being raised (by one of its listeners, or
// by anything they call) takes effect at once but is not announced from inside that raise. When the
// raise has reached every listener, one more raise announces the value of that moment if it differs
// from the value last announced. So listeners never recurse into their own control, every listener
// hears the announced values in the same order, and the last announcement matches the final value.
// A listener that changes the value on every announcement is cut off after kMaxFollowUps further
// raises with an error log.
template <typename T>
class NotifyingValue {
  public:
    static constexpr int kMaxFollowUps = 8;

    explicit NotifyingValue(T initial) : value_(initial) {}
    // A copy takes the value only: listeners subscribed to the original, and a raise belongs to it.
    NotifyingValue(const NotifyingValue& other) : value_(other.value_) {}
    NotifyingValue& operator=(const NotifyingValue&) = delete;

    T value() const { return value_; }
    Event<T>& changed() { return changed_; }

    // `owner` names the control in the log line of a runaway listener.
    void Set(T value, std::string_view owner) {
        if (value == value_) return;
        value_ = value;
        if (raising_) {
            followUpDue_ = true;
            return;
        }
        RaiseScope scope(*this);
        T announced = value_;
        changed_.Raise(announced);
        for (int followUps = 0; followUpDue_ && value_ != announced; ++followUps) {
            if (followUps == kMaxFollowUps) {
                Log::Error("'{}' keeps changing its value from its own listeners; stopped announcing", owner);
                return;
            }
            followUpDue_ = false;
            announced = value_;
            changed_.Raise(announced);
        }
    }

    void SetWithoutNotify(T value) { value_ = value; }

  private:
    // Ends the raise also when a listener throws.
    class RaiseScope {
      public:
        explicit RaiseScope(NotifyingValue& owner) : owner_(owner) { owner_.raising_ = true; }
        ~RaiseScope() {
            owner_.raising_ = false;
            owner_.followUpDue_ = false;
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

      private:
        NotifyingValue& owner_;
    };

    T value_;
    Event<T> changed_;
    bool raising_ = false;
    bool followUpDue_ = false;
};

}  // namespace platform
