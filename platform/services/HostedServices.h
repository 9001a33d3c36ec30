#pragma once

#include "platform/core/PendingAnswers.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Event.h"
#include "platform/engine/Task.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace platform {

// The records a remote-configuration fetch sends along; the game sends both empty.
struct UserAttributes {};
struct AppAttributes {};

// What a finished fetch reports: whether the served file was read or the getters' defaults apply.
struct ConfigFetchResponse {
    enum class Origin { Served, Defaults };
    Origin origin = Origin::Defaults;
};

enum class ServiceRequest { Initialize, SignIn, FetchConfig };

// How the stand-in answers one kind of request: success or failure after a delay of real time, or
// held until the caller of Succeed / Fail answers it (late, twice or never).
enum class ServiceAnswer { Succeed, Fail, Hold };

// The hosted services of start-up: initialisation, anonymous sign-in and a remote-configuration
// fetch. Our stand-in serves the configuration from the data asset "HostedServicesConfig" (an object
// of boolean settings); a missing or unreadable asset serves nothing, so every getter gives its
// default, with a warning. Every request answers on the main thread, in a frame after the request
// at the earliest; by default it succeeds after kAnswerDelaySeconds of real time.
class HostedServices final : public EngineSystem {
  public:
    static constexpr double kAnswerDelaySeconds = 0.25;
    static constexpr std::string_view kConfigAsset = "HostedServicesConfig";

    // The current engine's services, made on first use.
    static HostedServices& Current();

    Task<> Initialize();
    bool IsInitialized() const { return initialized_; }

    // Fails when the services are not initialised by the time it is answered.
    Task<> SignInAnonymously();
    bool IsSignedIn() const { return signedIn_; }

    // Fails unless the services are initialised and signed in when it is answered. On success the
    // served values replace the fetched ones and fetchCompleted is raised, then the task completes.
    Task<> FetchConfig(const UserAttributes& user, const AppAttributes& app);
    Event<const ConfigFetchResponse&> fetchCompleted;

    // A fetched setting; the default before the first successful fetch, for an absent key, or for a
    // value that is not true or false.
    bool GetBool(std::string_view key, bool defaultValue) const;

    // Scripting, for tests and the runner. The answer applies to requests made after the call.
    void SetAnswer(ServiceRequest request, ServiceAnswer answer, double delaySeconds = kAnswerDelaySeconds);
    // Answer the oldest held request of the kind; false when none is held.
    bool Succeed(ServiceRequest request);
    bool Fail(ServiceRequest request, std::string message);
    std::size_t HeldCount(ServiceRequest request) const;

    void OnLateFrame(double deltaTime, double unscaledDeltaTime) override;

  private:
    struct Plan {
        ServiceAnswer answer = ServiceAnswer::Succeed;
        double delaySeconds = kAnswerDelaySeconds;
    };
    struct Pending {
        ServiceRequest request;
        bool succeed;
        TaskSource<> answer;
    };

    Task<> Request(ServiceRequest request);
    void Answer(Pending& pending, bool succeed, std::string failure);
    // Carries out a request that is answered with success; the refusal's message when it cannot be.
    std::optional<std::string> Perform(ServiceRequest request);
    void FetchServedConfig();

    std::array<Plan, 3> plans_{};
    PendingAnswers<Pending> pending_;
    bool initialized_ = false;
    bool signedIn_ = false;
    std::map<std::string, bool, std::less<>> fetched_;
};

}  // namespace platform
