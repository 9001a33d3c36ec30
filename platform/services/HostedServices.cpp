/*
 * Answers start-up requests according to a plan set for each kind. Request queues a record with
 * its planned outcome and hands back the task; OnLateFrame answers the records that are due, while
 * Succeed and Fail answer held ones. Both routes meet in Answer, which lets Perform check the
 * state and carry out the effect before the task completes. Since those checks run at answer time,
 * the three requests may be made together, provided they are answered in the order initialise,
 * sign in, fetch.
 */
#include "platform/services/HostedServices.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>

namespace platform {
namespace {

// The enum value is the index into plans_, so a new kind of request needs a larger array there as
// well as cases in FailureText and Perform.
std::size_t Slot(ServiceRequest request) {
    return static_cast<std::size_t>(request);
}

const char* FailureText(ServiceRequest request) {
    switch (request) {
        case ServiceRequest::Initialize:
            return "The services could not be initialised";
        case ServiceRequest::SignIn:
            return "The anonymous sign-in failed";
        case ServiceRequest::FetchConfig:
            return "The remote configuration could not be fetched";
    }
    return "The request failed";
}

}  // namespace

HostedServices& HostedServices::Current() {
    Engine& engine = Engine::Current();
    if (auto* services = engine.GetSystem<HostedServices>()) return *services;
    return engine.AddSystem<HostedServices>();
}

Task<> HostedServices::Initialize() {
    return Request(ServiceRequest::Initialize);
}

Task<> HostedServices::SignInAnonymously() {
    return Request(ServiceRequest::SignIn);
}

// The attributes are not used, so they have no influence on the served values.
Task<> HostedServices::FetchConfig(const UserAttributes&, const AppAttributes&) {
    return Request(ServiceRequest::FetchConfig);
}

bool HostedServices::GetBool(std::string_view key, bool defaultValue) const {
    const auto found = fetched_.find(key);
    return found == fetched_.end() ? defaultValue : found->second;
}

void HostedServices::SetAnswer(ServiceRequest request, ServiceAnswer answer, double delaySeconds) {
    // A delay that is negative or not a number answers in the next frame.
    plans_[Slot(request)] = Plan{answer, std::isnan(delaySeconds) ? 0.0 : std::max(0.0, delaySeconds)};
}

// True means that a held request was found and answered, not that its task succeeded: Perform can
// still refuse it, for instance a sign-in answered before initialisation.
bool HostedServices::Succeed(ServiceRequest request) {
    std::optional<Pending> held =
        pending_.TakeHeld([request](const Pending& p) { return p.request == request; });
    if (!held) return false;
    Answer(*held, true, {});
    return true;
}

bool HostedServices::Fail(ServiceRequest request, std::string message) {
    std::optional<Pending> held =
        pending_.TakeHeld([request](const Pending& p) { return p.request == request; });
    if (!held) return false;
    Answer(*held, false, std::move(message));
    return true;
}

std::size_t HostedServices::HeldCount(ServiceRequest request) const {
    return pending_.CountHeld([request](const Pending& p) { return p.request == request; });
}

void HostedServices::OnLateFrame(double, double) {
    for (Pending& due : pending_.TakeDue(Time::RealtimeSinceStartupAsDouble())) {
        // The failure text is passed along even for a planned success, where Answer ignores it or
        // replaces it with the refusal's reason.
        Answer(due, due.succeed, FailureText(due.request));
    }
}

Task<> HostedServices::Request(ServiceRequest request) {
    const Plan& plan = plans_[Slot(request)];
    // For a held request the success flag is false but has no effect, because Succeed and Fail
    // supply the outcome themselves.
    Pending pending{request, plan.answer == ServiceAnswer::Succeed, {}};
    // The task has to be taken before the record is moved into the queue.
    Task<> task = pending.answer.task();
    // No due time marks a request as held. Otherwise a request made at 10.0 seconds with the
    // default delay falls due at 10.25.
    std::optional<double> dueAt;
    if (plan.answer != ServiceAnswer::Hold) dueAt = Time::RealtimeSinceStartupAsDouble() + plan.delaySeconds;
    pending_.Add(std::move(pending), dueAt);
    return task;
}

// A planned success becomes a failure when Perform refuses it; a planned failure never reaches
// Perform and so leaves the state untouched.
void HostedServices::Answer(Pending& pending, bool succeed, std::string failure) {
    if (succeed) {
        std::optional<std::string> refusal = Perform(pending.request);
        if (!refusal) {
            pending.answer.Succeed();
            return;
        }
        failure = std::move(*refusal);
    }
    pending.answer.Fail(std::move(failure));
}

// An empty result means the request was carried out. Neither flag is set back to false once
// raised, so repeating an initialisation or sign-in succeeds again.
std::optional<std::string> HostedServices::Perform(ServiceRequest request) {
    switch (request) {
        case ServiceRequest::Initialize:
            initialized_ = true;
            return std::nullopt;
        case ServiceRequest::SignIn:
            if (!initialized_) return "The services are not initialised";
            signedIn_ = true;
            return std::nullopt;
        case ServiceRequest::FetchConfig:
            if (!initialized_) return "The services are not initialised";
            if (!signedIn_) return "The player is not signed in";
            FetchServedConfig();
            return std::nullopt;
    }
    return "Unknown request";
}

void HostedServices::FetchServedConfig() {
    ConfigFetchResponse response;
    // Cleared before loading, so values from an earlier fetch do not outlive one that finds no
    // usable asset. Such a fetch still succeeds, and only the response's origin shows that the
    // defaults apply.
    fetched_.clear();
    const nlohmann::json* served = Engine::Current().Assets().LoadData(kConfigAsset);
    if (served == nullptr || !served->is_object()) {
        Log::Warning("Hosted configuration '{}' is missing or not an object; the defaults apply",
                     kConfigAsset);
    } else {
        response.origin = ConfigFetchResponse::Origin::Served;
        for (const auto& [key, value] : served->items()) {
            if (value.is_boolean()) {
                fetched_.emplace(key, value.get<bool>());
            } else {
                Log::Warning("Hosted configuration setting '{}' is not true or false; its default applies",
                             key);
            }
        }
    }
    // The handlers are the game's: one that throws must not stop the answer reaching the caller.
    try {
        // Raised once the map is filled, so handlers can already read the new values through
        // GetBool.
        fetchCompleted.Raise(response);
    } catch (const std::exception& error) {
        Log::Error("Exception in a remote-configuration handler: {}", error.what());
    } catch (...) {
        Log::Error("Unknown exception in a remote-configuration handler");
    }
}

}  // namespace platform
