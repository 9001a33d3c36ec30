/*
 * Drives the hosted services through a start-up coroutine that initialises, signs in and fetches
 * the configuration, each wait bounded in time. Requests are answered by a scripted sandbox: after
 * a delay, with a failure, or only when the test says so. Time moves only when a test steps the
 * engine, and an answer wakes the waiting coroutine one frame later, so many checks look at both
 * sides of that gap. The recorded steps show how far the boot got and why it stopped.
 */
#include "platform/core/Log.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/services/HostedServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs the start-up sequence as the boot scene does, noting each step as it resumes.
class Booter : public Behaviour {
  public:
    // Each wait either returns or throws TaskFailed, whether the request itself failed or the
    // bound ran out. The first failure therefore skips the remaining requests and leaves one
    // "failed: ..." entry as the last step.
    Routine Boot(double bound) {
        HostedServices& services = HostedServices::Current();
        try {
            co_await services.Initialize().Within(bound);
            steps.push_back("initialised");
            // Signing in is skipped when a player is already signed in, but the step is noted
            // either way.
            if (!services.IsSignedIn()) co_await services.SignInAnonymously().Within(bound);
            steps.push_back("signed in");
            co_await services.FetchConfig(UserAttributes{}, AppAttributes{}).Within(bound);
            steps.push_back("fetched");
        } catch (const TaskFailed& failure) {
            steps.push_back(std::string("failed: ") + failure.what());
        }
    }
    std::vector<std::string> steps;
};

// An engine whose asset folder holds the given configuration text (none: no file).
class HostedServicesTest : public ::testing::Test {
  protected:
    void Open(std::optional<std::string> config) {
        fs::create_directories(folder_);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the engine is built with this folder.
        if (config) std::ofstream(folder_ / "HostedServicesConfig.json") << *config;
        Engine::Options options;
        options.assetFolder = folder_;
        engine_ = std::make_unique<Engine>(std::move(options));
        // The engine owns the component, so this pointer is valid only until the engine is reset;
        // Open sets it anew.
        booter_ = &engine_->CreateObject("boot").AddComponent<Booter>();
    }
    ~HostedServicesTest() override {
        // The engine goes first, so it never runs with its asset folder already deleted.
        engine_.reset();
        fs::remove_all(folder_);
    }

    // A sixteenth is exact in binary, so four frames add up to exactly 0.25 s and rounding cannot
    // shift an answer by a frame.
    static constexpr double kFrame = 1.0 / 16.0;
    void Step(int frames, double delta = 0.05) {
        for (int frame = 0; frame < frames; ++frame) engine_->Step(delta);
    }
    HostedServices& services() { return HostedServices::Current(); }
    std::vector<std::string>& steps() { return booter_->steps; }
    // The default bound is so long that it never ends a wait in these tests.
    void Boot(double bound = 1e9) { booter_->StartRoutine(booter_->Boot(bound)); }

    LogCapture log;
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path folder_ = fs::temp_directory_path() / ("hosted-services-" + std::to_string(::getpid()));
    std::unique_ptr<Engine> engine_;
    Booter* booter_ = nullptr;
};

TEST_F(HostedServicesTest, TheSandboxAnswersEachRequestAfterItsDelayAndServesTheFile) {
    Open(R"({"ConsentWindow": false, "Other": true})");
    int completions = 0;
    services().fetchCompleted.Subscribe([&](const ConfigFetchResponse& response) {
        EXPECT_EQ(response.origin, ConfigFetchResponse::Origin::Served);
        EXPECT_TRUE(services().IsSignedIn());
        ++completions;
    });
    // Until a fetch succeeds, a lookup returns the fallback passed in, even though the file says
    // false.
    EXPECT_TRUE(services().GetBool("ConsentWindow", true));  // nothing fetched yet
    // Frames of 1/16 s: each answer is due four frames after its request and resumes the boot a
    // frame later.
    Boot();
    // Counting frames from the boot: initialisation is answered at 4 and resumes at 5, the sign-in
    // at 9 and 10, the fetch at 14 and 15. Each request is made in the frame that resumes the
    // routine, so the next four frames count from there.
    Step(3, kFrame);
    EXPECT_FALSE(services().IsInitialized());
    Step(1, kFrame);
    EXPECT_TRUE(services().IsInitialized());
    EXPECT_TRUE(steps().empty());
    Step(1, kFrame);
    EXPECT_EQ(steps(), (std::vector<std::string>{"initialised"}));
    Step(5, kFrame);
    EXPECT_EQ(steps(), (std::vector<std::string>{"initialised", "signed in"}));
    Step(4, kFrame);
    // The completion event is raised as the answer arrives, one frame before the routine notes
    // "fetched".
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(steps().size(), 2u);
    Step(1, kFrame);
    EXPECT_EQ(steps(), (std::vector<std::string>{"initialised", "signed in", "fetched"}));
    EXPECT_FALSE(services().GetBool("ConsentWindow", true));
    EXPECT_TRUE(services().GetBool("Other", false));
    EXPECT_FALSE(services().GetBool("Unknown", false));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(HostedServicesTest, AMissingOrBadFileServesTheDefaultsWithAWarning) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        const char* warning;
        ConfigFetchResponse::Origin origin;
    };
    using Origin = ConfigFetchResponse::Origin;
    // A file that cannot be read as an object makes the whole response fall back to defaults. An
    // object with a value of the wrong type is still served; just that key is left out, with a
    // warning that names it.
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "missing or not an object", Origin::Defaults},
        {"corrupt", std::string(R"({"ConsentWindow": fal)"), "missing or not an object", Origin::Defaults},
        {"not an object", std::string("[false]"), "missing or not an object", Origin::Defaults},
        {"a number", std::string(R"({"ConsentWindow": 0})"), "'ConsentWindow' is not true or false",
         Origin::Served},
        {"text", std::string(R"({"ConsentWindow": "false"})"), "'ConsentWindow' is not true or false",
         Origin::Served},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The old engine and folder go before the next case opens, so no file or log entry from an
        // earlier case can satisfy this one.
        engine_.reset();
        fs::remove_all(folder_);
        log.Clear();
        Open(test.text);
        std::optional<ConfigFetchResponse::Origin> origin;
        services().fetchCompleted.Subscribe(
            [&](const ConfigFetchResponse& response) { origin = response.origin; });
        Boot();
        // Twenty frames of 0.05 s make 1 s, enough for three answers of about 0.25 s and the
        // frames that resume the boot.
        Step(20);
        EXPECT_EQ(steps().back(), "fetched");
        EXPECT_TRUE(log.Contains(LogLevel::Warning, test.warning));
        // Asking with both fallbacks shows that no value is stored: a stored true or false would
        // make one of these two checks fail.
        EXPECT_TRUE(services().GetBool("ConsentWindow", true));
        EXPECT_FALSE(services().GetBool("ConsentWindow", false));
        EXPECT_EQ(origin, test.origin);
    }
}

TEST_F(HostedServicesTest, HeldRequestsWaitForTheScriptAndADuplicateAnswerFindsNothing) {
    Open(R"({"ConsentWindow": false})");
    // The script is set before the boot starts, so that its very first request is already held.
    for (ServiceRequest request :
         {ServiceRequest::Initialize, ServiceRequest::SignIn, ServiceRequest::FetchConfig})
        services().SetAnswer(request, ServiceAnswer::Hold);
    Boot();
    Step(100);  // five seconds: held requests never answer by themselves
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(services().HeldCount(ServiceRequest::Initialize), 1u);
    // The boot is still waiting for initialisation, so it has not asked to sign in yet.
    EXPECT_FALSE(services().Succeed(ServiceRequest::SignIn));  // nothing of that kind is held

    EXPECT_TRUE(services().Succeed(ServiceRequest::Initialize));
    EXPECT_FALSE(services().Succeed(ServiceRequest::Initialize));
    EXPECT_TRUE(steps().empty());  // the routine resumes in the next frame
    Step(1);
    EXPECT_EQ(steps(), (std::vector<std::string>{"initialised"}));
    EXPECT_TRUE(services().Succeed(ServiceRequest::SignIn));
    // Resuming here also sends the fetch request, which is why the next line finds one to fail.
    Step(1);
    EXPECT_TRUE(services().Fail(ServiceRequest::FetchConfig, "server busy"));
    EXPECT_FALSE(services().Succeed(ServiceRequest::FetchConfig));
    Step(1);
    EXPECT_EQ(steps().back(), "failed: server busy");
    EXPECT_TRUE(services().GetBool("ConsentWindow", true));  // a failed fetch serves nothing
}

TEST_F(HostedServicesTest, ARequestThatNeverAnswersEndsTheBoundedWait) {
    Open(std::nullopt);
    services().SetAnswer(ServiceRequest::Initialize, ServiceAnswer::Hold);
    Boot(10.0);
    // The bound of 10 s is 200 frames of 0.05 s. One frame short nothing has happened; the two
    // frames after that reach the bound and let the routine resume.
    Step(199);  // 9.95 s
    EXPECT_TRUE(steps().empty());
    Step(2);
    EXPECT_EQ(steps(), (std::vector<std::string>{"failed: no answer within 10 s"}));
    // The bound ends the wait, not the request: it is still held and can succeed, which
    // initialises the services. The routine has already finished, so no step is added.
    EXPECT_TRUE(services().Succeed(ServiceRequest::Initialize));  // too late for the boot
    Step(2);
    EXPECT_EQ(steps().size(), 1u);
    EXPECT_TRUE(services().IsInitialized());
}

TEST_F(HostedServicesTest, FailuresAndRequestsOutOfOrderReachTheCaller) {
    struct Case {
        const char* name;
        ServiceRequest failing;
        ServiceAnswer answer;
        const char* last;
    };
    const Case cases[] = {
        {"initialisation fails", ServiceRequest::Initialize, ServiceAnswer::Fail,
         "failed: The services could not be initialised"},
        {"sign-in fails", ServiceRequest::SignIn, ServiceAnswer::Fail,
         "failed: The anonymous sign-in failed"},
        {"fetch fails", ServiceRequest::FetchConfig, ServiceAnswer::Fail,
         "failed: The remote configuration could not be fetched"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        engine_.reset();
        Open(std::nullopt);
        // Only the request under test is scripted to fail, with no delay; those before it succeed
        // as usual and let the boot reach it.
        services().SetAnswer(test.failing, test.answer, 0.0);
        Boot();
        Step(20);
        EXPECT_EQ(steps().back(), test.last);
    }

    // Asked before the services are up, a sign-in or a fetch is refused even by a succeeding script.
    engine_.reset();
    Open(std::nullopt);
    std::optional<Task<>> signIn, fetch;
    signIn = services().SignInAnonymously();
    fetch = services().FetchConfig(UserAttributes{}, AppAttributes{});
    Step(10);
    // Neither condition holds for the fetch at this point, and initialisation is the one reported.
    // Once the services are up, the same call complains about the missing sign-in instead.
    EXPECT_EQ(signIn->Error(), "The services are not initialised");
    EXPECT_EQ(fetch->Error(), "The services are not initialised");
    const Task<> init = services().Initialize();
    Step(10);
    fetch = services().FetchConfig(UserAttributes{}, AppAttributes{});
    Step(10);
    EXPECT_TRUE(init.Succeeded());
    EXPECT_EQ(fetch->Error(), "The player is not signed in");
}

TEST_F(HostedServicesTest, AThrowingCompletionHandlerIsLoggedAndTheFetchStillCompletes) {
    Open(R"({"ConsentWindow": true})");
    int later = 0;
    services().fetchCompleted.Subscribe(
        [](const ConfigFetchResponse&) { throw std::runtime_error("handler broke"); });
    services().fetchCompleted.Subscribe([&](const ConfigFetchResponse&) { ++later; });
    Boot();
    Step(20);
    EXPECT_EQ(steps().back(), "fetched");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler broke"));
    // The throwing handler was subscribed first, so the second one is not reached, while the
    // waiting routine still gets its result.
    EXPECT_EQ(later, 0);  // a throwing handler ends that raise, as every event of the engine does
}

}  // namespace
}  // namespace platform
