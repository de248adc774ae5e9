/*
 * Checks store review, in-game ads, the tracking prompt and web probes. The tests call through
 * Services as a game would, then read the outcome from the returned operation, the host's
 * simulators or its record. Simulated answers take frames, so a test first checks that nothing is
 * done yet and then steps on. Results are chosen beforehand through the settings, or for probes
 * through the network state.
 */
#include <gtest/gtest.h>

#include "ServicesTest.h"

using namespace engine;

namespace {

using OtherServices = services_test::ServicesTest;

// The review routine as a game component writes it: request, stop on error, launch with the info.
struct ReviewAsker : Component {
  std::vector<std::string> steps;
  void Ask() { StartCoroutine(Routine()); }
  Coroutine Routine() {
    IStoreReview& review = Services::StoreReview();
    // Gives up a frame before asking, so the request's own frames are counted from after the call
    // to Ask.
    co_await NextFrame{};
    ReviewRequestOperation request = review.RequestReviewFlow();
    // The operation is kept in a local because its error and result are read after the wait.
    co_await request;
    steps.push_back(std::string("requested:") + ReviewErrorCodeName(request.error()));
    // A failed request has no info worth launching with, so the routine ends here and leaves only
    // one entry in steps.
    if (!request.IsSuccessful()) co_return;
    ReviewLaunchOperation launch = review.LaunchReviewFlow(request.GetResult());
    co_await launch;
    steps.push_back(std::string("launched:") + ReviewErrorCodeName(launch.error()));
  }
};

TEST_F(OtherServices, TheReviewFlowEndsAsTheHostDecides) {
  struct Case {
    ReviewErrorCode request, launch;
    std::vector<std::string> steps;
    int launched;
  };
  // The last case reaches the launch but fails there: both steps are reported, yet launchedFlows
  // stays at 0, since it counts launches that succeeded.
  const Case cases[] = {
      {ReviewErrorCode::NoError, ReviewErrorCode::NoError, {"requested:no_error", "launched:no_error"}, 1},
      {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError, {"requested:error_requesting_flow"}, 0},
      {ReviewErrorCode::NoError,
       ReviewErrorCode::ErrorLaunchingFlow,
       {"requested:no_error", "launched:error_launching_flow"},
       0},
  };
  for (const Case& c : cases) {
    ServiceSettings s = BaseSettings();
    s.reviewRequestResult = c.request;
    s.reviewLaunchResult = c.launch;
    s.reviewFrames = 2;
    Configure(s);
    auto* asker = Add<ReviewAsker>(Make("review"));
    Step();
    asker->Ask();
    // Two steps match reviewFrames, but the routine spent one frame before asking, so the request
    // cannot have been answered yet.
    Step(2);
    EXPECT_TRUE(asker->steps.empty()) << "the request takes its frames";
    Step(10);
    EXPECT_EQ(asker->steps, c.steps);
    EXPECT_EQ(host().storeReview().launchedFlows(), c.launched);
    // The launch count is compared per case, so each case needs a fresh host.
    Restart();
  }
}

TEST_F(OtherServices, ALaunchWithAnInfoTheStoreNeverGaveIsAnInvalidRequest) {
  // The info is made by hand and did not come from a request. The launch still returns an
  // operation, and its error arrives frames later like any other answer.
  ReviewLaunchOperation launch = Services::StoreReview().LaunchReviewFlow(ReviewInfo{42});
  EXPECT_FALSE(launch.isDone());
  Step(3);
  ASSERT_TRUE(launch.isDone());
  EXPECT_EQ(launch.error(), ReviewErrorCode::InvalidRequest);
}

TEST_F(OtherServices, InGameAdsCountInitialisationsAndKeepTheCameraByRef) {
  IInGameAds& ads = Services::InGameAds();
  GameObject* camera = Make("Main Camera");
  ads.Init();
  ads.SetMainCamera(camera);
  ads.Init();
  EXPECT_EQ(host().inGameAds().initCount(), 2);
  EXPECT_EQ(host().inGameAds().mainCamera().get(), camera);
  auto bind = host().recorder().Calls(ServiceName::kInGameAds, "set_main_camera");
  ASSERT_EQ(bind.size(), 1u);
  EXPECT_EQ(bind[0].Field("camera")->AsText(), "Main Camera");
  // No step follows before the check, so the stored reference has to notice the destruction at
  // once and must not keep a dangling pointer.
  Object::DestroyImmediate(camera);
  EXPECT_FALSE(host().inGameAds().mainCamera()) << "a destroyed camera reads as empty";
  ads.SetMainCamera(nullptr);
  // Clearing the camera is a valid call and is recorded too, with a null field where the name
  // would be.
  EXPECT_TRUE(host().recorder().calls().back().Field("camera")->IsNull());
}

TEST_F(OtherServices, TheTrackingPromptAnswersOnceAndThenRepeatsItsAnswer) {
  ServiceSettings s = BaseSettings();
  s.trackingAnswer = TrackingAuthorizationStatus::Denied;
  Configure(s);
  ITrackingAuthorization& tracking = Services::TrackingAuthorization();
  EXPECT_EQ(tracking.GetAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
  std::vector<TrackingAuthorizationStatus> answers;
  tracking.RequestAuthorization([&](TrackingAuthorizationStatus st) { answers.push_back(st); });
  // Asking does not change the status by itself; it stays undetermined until the prompt is
  // answered.
  EXPECT_EQ(tracking.GetAuthorizationStatus(), TrackingAuthorizationStatus::NotDetermined);
  Step(2);
  tracking.RequestAuthorization([&](TrackingAuthorizationStatus st) { answers.push_back(st); });
  Step();
  EXPECT_EQ(answers, (std::vector<TrackingAuthorizationStatus>{TrackingAuthorizationStatus::Denied,
                                                               TrackingAuthorizationStatus::Denied}));
  // Two answers but one prompt: the second request was served from the stored answer.
  EXPECT_EQ(host().tracking().promptsShown(), 1);
}

TEST_F(OtherServices, AProbeCompletesAFewFramesLaterWithTheNetworkStateOfThatMoment) {
  ServiceSettings s = BaseSettings();
  s.probeFrames = 3;
  Configure(s);
  struct Case {
    bool onlineAtCall, onlineAtEnd;
    bool success;
  };
  // The four cases cover each pairing of network states. Success follows the state at the end: a
  // probe sent online fails if the network drops meanwhile, and one sent offline succeeds if it
  // returns.
  for (Case c :
       {Case{true, true, true}, Case{false, false, false}, Case{true, false, false}, Case{false, true, true}}) {
    host().SetOnline(c.onlineAtCall);
    WebRequest probe = Services::WebRequests().Get("https://example.com/");
    // Two of the three probe frames, so the probe is still open and the network can change under
    // it.
    Step(2);
    EXPECT_FALSE(probe.isDone());
    host().SetOnline(c.onlineAtEnd);
    Step();
    ASSERT_TRUE(probe.isDone());
    EXPECT_EQ(probe.IsSuccessful(), c.success);
    EXPECT_EQ(probe.error().empty(), c.success);
    // A failed probe has a result of 0 and a non-empty error, so callers can test either.
    EXPECT_EQ(probe.GetResult(), c.success ? 200 : 0);
  }
  EXPECT_TRUE(host().recorder().calls().empty()) << "probes stay out of the record";
}

TEST_F(OtherServices, ALiveWebImplementationTakesThePlaceOfTheSimulator) {
  struct Live : IWebRequests {
    int calls = 0;
    WebRequest Get(const std::string&) override {
      ++calls;
      WebRequest r;
      // Completed before it is returned, which lets the test read the result in the same
      // expression without a step.
      r.Complete(204);
      return r;
    }
  };
  auto live = std::make_unique<Live>();
  // Ownership moves to the host on the next line; this plain pointer is kept just to read the call
  // count afterwards.
  Live* seen = live.get();
  host().SetWebRequests(std::move(live));
  EXPECT_EQ(Services::WebRequests().Get("https://example.com/").GetResult(), 204);
  EXPECT_EQ(seen->calls, 1);
  EXPECT_EQ(host().webSimulator().requestCount(), 0);
}

}  // namespace
