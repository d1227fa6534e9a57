/*
 * Drives an AnalyticsHelper against a recording service and compares the lines of text that
 * service kept. Reports get through only after two steps in order: useService, then an init that
 * finds the service available and makes the tracker. The fixture hands each test a fresh helper
 * and recorder, and the tests take those two steps themselves. The label builders are checked on
 * their own at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "tests/support/TraceCapture.h"
#include "tests/support/fakes/RecordingAnalytics.h"

namespace veltrino::app {
namespace {

using ::testing::ElementsAre;

using support::RecordingAnalytics;

class AnalyticsHelperTest : public ::testing::Test {
protected:
    const support::TraceCapture quiet_;
    std::shared_ptr<RecordingAnalytics> service_ = std::make_shared<RecordingAnalytics>();
    AnalyticsHelper helper_;
};

void reportOneOfEach(AnalyticsHelper& h) {
    h.trackPageView("IndexScreen");
    h.trackEvent("SignIn", "withEmail");
    h.trackSocial("Twitter", "viewWeb");
    h.trackPurchase("token-1", 0.99, "Android", "coins_10");
}

TEST_F(AnalyticsHelperTest, ReportsNothingBeforeInitOrWithoutTheService) {
    reportOneOfEach(helper_);  // no service wired at all
    helper_.useService(service_, "UA-12345678-1");
    reportOneOfEach(helper_);  // wired, not initialised
    EXPECT_TRUE(service_->reports.empty());

    // The service is wired by now, so its availability is the one thing left that can keep init
    // from making a tracker.
    service_->available = false;
    helper_.init();
    EXPECT_FALSE(helper_.alreadyInit());
    reportOneOfEach(helper_);
    EXPECT_TRUE(service_->reports.empty());
    EXPECT_EQ(service_->trackersMade, 0);
}

TEST_F(AnalyticsHelperTest, SendsEachKindOfReportThroughOneTracker) {
    helper_.useService(service_, "UA-12345678-1");
    helper_.init();
    helper_.init();
    EXPECT_TRUE(helper_.alreadyInit());
    EXPECT_EQ(service_->trackersMade, 1) << "a second init changes nothing";

    reportOneOfEach(helper_);
    // One purchase call gives one line: the price 0.99 and the item id each fill two places, with
    // a count of one.
    EXPECT_THAT(service_->reports,
                ElementsAre("UA-12345678-1 view IndexScreen", "UA-12345678-1 event SignIn/withEmail",
                            "UA-12345678-1 social Twitter/viewWeb",
                            "UA-12345678-1 purchase token-1 0.990000 Android coins_10/coins_10 0.990000 x1"));
}

TEST_F(AnalyticsHelperTest, EventsCarryALabelOnlyWhenOneIsGiven) {
    helper_.useService(service_, std::string(AnalyticsHelper::defaultTrackingId));
    helper_.init();
    helper_.trackEvent("GamePlay", "loseLife", analytics::progressLabel(14, 2));
    // An empty label counts as none, so this report reads the same as the next one, which leaves
    // the argument out.
    helper_.trackEvent("StartGame", "FromUsername", "");
    helper_.trackEvent("StartGame", "FromUsername");
    EXPECT_THAT(service_->reports, ElementsAre("UA-00000000-1 event GamePlay/loseLife/[14 beats - stage 2]",
                                               "UA-00000000-1 event StartGame/FromUsername",
                                               "UA-00000000-1 event StartGame/FromUsername"));
}

TEST(AnalyticsVocabulary, BuildsTheComposedLabels) {
    EXPECT_EQ(analytics::progressLabel(14, 2), "[14 beats - stage 2]");
    EXPECT_EQ(analytics::exhibitionProgressLabel(9, 1), "ExhibitionGame - [9 beats - stage 1]");
    EXPECT_EQ(analytics::stageLabel(3), "3");
    EXPECT_EQ(analytics::viewCoinsAction("Prepare"), "from_Prepare");
    // Without a screen name the action falls back to IndexScreen.
    EXPECT_EQ(analytics::viewCoinsAction(""), "from_IndexScreen");
}

}  // namespace
}  // namespace veltrino::app
