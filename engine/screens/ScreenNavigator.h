#pragma once

#include "engine/core/Signal.h"
#include "engine/screens/Screen.h"
#include "engine/screens/ScreenTransition.h"
#include "engine/screens/Stage.h"
#include "engine/time/Juggler.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace veltrino::engine {

// Every screen is reached through here, by name. Showing a name other than the current one builds a
// new instance; a name not in the history comes in from the right and is appended to it, one in the
// history comes in from the left and the entries after it are dropped. While a transition runs,
// touches wait and further shows wait their turn; when it ends, the previous screen is released,
// the new one told it is in place, and then the touches that waited reach it. The current screen hears the
// back key after any dialog.
class ScreenNavigator {
public:
    using Factory = std::function<std::shared_ptr<Screen>()>;

    // `juggler` is the app's frame clock: transitions and every screen's own clock run on it.
    ScreenNavigator(Stage& stage, Juggler& juggler);
    ~ScreenNavigator();
    ScreenNavigator(const ScreenNavigator&) = delete;
    ScreenNavigator& operator=(const ScreenNavigator&) = delete;

    void addScreen(std::string name, Factory factory);
    [[nodiscard]] bool hasScreen(std::string_view name) const;
    // Without one, screens replace each other at once.
    void setTransition(std::unique_ptr<ScreenTransition> transition) { transition_ = std::move(transition); }

    // Throws std::invalid_argument for a name that was never added. Showing the current screen again
    // changes nothing.
    void showScreen(std::string_view name);

    [[nodiscard]] Screen* activeScreen() const { return active_.get(); }
    // The screen shown or sliding in. Only once it is in place does the screen itself carry this name
    // (until another starts to replace it), so it can be found by name exactly while it takes touches.
    [[nodiscard]] const std::string& activeScreenName() const { return activeName_; }
    [[nodiscard]] const std::vector<std::string>& history() const { return history_; }
    [[nodiscard]] bool isTransitioning() const { return outgoing_ != nullptr; }

    [[nodiscard]] Stage& stage() const { return stage_; }
    [[nodiscard]] Juggler& juggler() const { return juggler_; }

private:
    void show(const std::string& name, const Factory& factory);
    void finishTransition();
    void announceArrival();
    void release(std::shared_ptr<Screen>& screen);
    void showQueued();

    Stage& stage_;
    Juggler& juggler_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::unique_ptr<ScreenTransition> transition_;
    std::shared_ptr<Screen> active_;
    std::shared_ptr<Screen> outgoing_;
    std::string activeName_;
    std::vector<std::string> history_;
    std::deque<std::string> queued_;
    bool showing_ = false;
    ScopedConnection backKey_;
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace veltrino::engine
