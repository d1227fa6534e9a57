/*
 * Drives a list view with touches, wheel turns and hand-answered image requests, and checks its
 * selection, scrolling, clipping and icons. The fixture puts ten rows on the stage and counts
 * selection changes from the moment the list is built. Its image loader only stores each request,
 * so a test plays the server by calling a stored callback when it likes, even after the row it was
 * meant for is gone.
 */
#include "WidgetFixture.h"
#include "engine/widgets/ListView.h"

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TraceCapture.h"

namespace veltrino::engine {
namespace {

class FakeImageLoader final : public ImageLoader {
public:
    struct Request {
        std::string url;
        std::function<void(LoadedImage)> callback;
    };
    void load(const std::string& url, std::function<void(LoadedImage)> callback) override {
        requests.push_back({url, std::move(callback)});
    }
    std::vector<Request> requests;
};

std::vector<ListItem> items(int count, const std::string& prefix = "item") {
    std::vector<ListItem> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        list.push_back({prefix + std::to_string(i) + "\nStage 1\n3 Beats", std::nullopt,
                        "http://pictures.test/" + prefix + std::to_string(i), std::nullopt,
                        "row" + std::to_string(i)});
    }
    return list;
}

// Ten rows of 100 in a 600 by 400 viewport at (60, 200): four show, the rest scroll up to 600.
class ListTest : public WidgetTest {
protected:
    void SetUp() override {
        list->setPosition(60.f, 200.f);
        list->setItems(items(10));
        stage.screenLayer().addChild(list);
    }
    // Follows the scroll position: row 1 is at y 350 unscrolled and at 200 after scrolling by 150.
    // The point is not limited to the viewport, so the row must be in view to be tapped.
    Point rowCentre(std::size_t index) const {
        return {360.f, 200.f + (static_cast<float>(index) + 0.5f) * 100.f - list->scrollPosition()};
    }

    FakeImageLoader loader;
    std::shared_ptr<ListView> list = std::make_shared<ListView>(600.f, 400.f, fonts, &loader, 100.f);
    int changes = 0;
    // Connected before SetUp runs, so the first setItems() is counted as well; the tests expecting
    // 1 after one tap rely on it raising no change.
    ScopedConnection counted = list->selectionChanged().connect([this] { ++changes; });
};

TEST_F(ListTest, ATapSelectsButADragPastTheThresholdOnlyScrolls) {
    const Point second = rowCentre(1);
    tap(second.x, second.y);
    EXPECT_EQ(list->selectedIndex(), 1u);
    EXPECT_TRUE(list->rendererAt(1)->selected());
    tap(second.x, second.y);
    EXPECT_EQ(changes, 1) << "the same row again is no change";

    // A wobble inside the threshold is still a tap.
    const Point third = rowCentre(2);
    drag(third, {third.x + 3.f, third.y + Scroller::kDragThreshold - 2.f});
    EXPECT_EQ(list->selectedIndex(), 2u);
    EXPECT_FALSE(list->rendererAt(1)->selected());
    EXPECT_EQ(list->scrollPosition(), 0.f);

    const Point fourth = rowCentre(3);
    drag(fourth, {fourth.x, fourth.y - 150.f});
    EXPECT_EQ(list->selectedIndex(), 2u);
    EXPECT_EQ(changes, 2);
    // The finger travels 150, but the first kDragThreshold units are spent on telling a drag from
    // a tap and do not scroll.
    EXPECT_NEAR(list->scrollPosition(), 150.f - Scroller::kDragThreshold, 1.f);
}

TEST_F(ListTest, DraggingAndTheWheelStopAtBothEnds) {
    const Point middle{360.f, 400.f};
    drag(middle, {360.f, 580.f});
    EXPECT_EQ(list->scrollPosition(), 0.f);
    drag({360.f, 580.f}, {360.f, -2000.f}, 20);
    EXPECT_EQ(list->scrollPosition(), 600.f);

    // A positive wheel delta scrolls back towards the top.
    EXPECT_TRUE(dispatchWheel(stage, middle, 2.f));
    EXPECT_EQ(list->scrollPosition(), 600.f - 2.f * Scroller::kWheelStep);
    EXPECT_TRUE(dispatchWheel(stage, middle, 1000.f));
    EXPECT_EQ(list->scrollPosition(), 0.f);
    EXPECT_TRUE(dispatchWheel(stage, middle, -1000.f));
    EXPECT_EQ(list->scrollPosition(), 600.f);
    EXPECT_FALSE(dispatchWheel(stage, {360.f, 1000.f}, -1.f)) << "outside the list";
    EXPECT_EQ(changes, 0);
}

TEST_F(ListTest, NothingIsDrawnOutsideTheViewport) {
    list->setScrollPosition(150.f);
    // Without this flag an empty frame would pass, as the loops would check nothing.
    bool any = false;
    for (const auto& batch : render()) {
        for (const Vertex& v : batch.vertices) {
            any = true;
            EXPECT_GE(v.y, 200.f - 0.01f);
            EXPECT_LE(v.y, 600.f + 0.01f);
            EXPECT_GE(v.x, 60.f - 0.01f);
            EXPECT_LE(v.x, 660.f + 0.01f);
        }
    }
    EXPECT_TRUE(any);
    // A row scrolled half out is cut, not hidden: its visible half still takes a tap.
    tap(360.f, 210.f);
    // At scroll 150 row 1 covers y 150 to 250 on the stage; y 210 is in the part below the
    // viewport's top edge at 200.
    EXPECT_EQ(list->selectedIndex(), 1u);
}

TEST_F(ListTest, ReplacingTheContentsClearsTheSelectionAsItsOwnChange) {
    const Point first = rowCentre(0);
    tap(first.x, first.y);
    ASSERT_EQ(changes, 1);
    list->setScrollPosition(300.f);
    list->setItems(items(3, "other"));
    EXPECT_EQ(list->selectedIndex(), std::nullopt);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(list->scrollPosition(), 0.f);
    list->setItems(items(2));
    EXPECT_EQ(changes, 2) << "nothing was selected, so nothing changed";
    list->setSelectedIndex(5);
    EXPECT_EQ(list->selectedIndex(), std::nullopt) << "past the end";
}

TEST_F(ListTest, IconsAreFetchedAsRowsComeIntoViewAndALateOneForAGoneRowIsDropped) {
    ASSERT_EQ(loader.requests.size(), 4u);
    EXPECT_EQ(loader.requests[0].url, "http://pictures.test/item0");
    // Jumps to rows 6 to 9, adding four requests. The move to 300 then shows rows 3 to 6, of which
    // only 4 and 5 are new, so the total is 10.
    list->setScrollPosition(600.f);
    EXPECT_EQ(loader.requests.size(), 8u) << "the rows passed over were never in view";
    list->setScrollPosition(300.f);
    EXPECT_EQ(loader.requests.size(), 10u);
    list->setScrollPosition(0.f);
    EXPECT_EQ(loader.requests.size(), 10u) << "each row asks once";

    const TextureRegion picture{device.createTexture(4, 4, std::vector<std::uint8_t>(64, 255).data()), 0, 0,
                                4, 4};
    loader.requests[1].callback(picture);
    EXPECT_TRUE(list->rendererAt(1)->hasIcon());

    {
        const support::TraceCapture trace;
        loader.requests[2].callback(ImageLoadError{"404"});
        EXPECT_FALSE(list->rendererAt(2)->hasIcon());
        EXPECT_EQ(trace.lines().size(), 1u);
    }

    // Row 0's first request is still unanswered when the list is replaced. The row now shows
    // fresh0, so the old picture must not land on it.
    auto late = std::move(loader.requests[0].callback);
    list->setItems(items(10, "fresh"));
    late(picture);
    EXPECT_FALSE(list->rendererAt(0)->hasIcon());
    EXPECT_EQ(list->items()[0].label.substr(0, 6), "fresh0");

    ListItem given{"given", picture, "http://unused.test/", std::nullopt, ""};
    list->setItems({given});
    EXPECT_TRUE(list->rendererAt(0)->hasIcon());
    // The last request is still the one for fresh3, so a row given its picture at the start asks
    // for none.
    EXPECT_EQ(loader.requests.back().url, "http://pictures.test/fresh3");
}

}  // namespace
}  // namespace veltrino::engine
