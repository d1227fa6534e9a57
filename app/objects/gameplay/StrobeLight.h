#pragma once

#include <memory>

namespace veltrino::engine {
class DisplayObject;
class FrameHandler;
class Juggler;
class NativeWindow;
class Random;
}  // namespace veltrino::engine

namespace veltrino::app {

class CurrentGameManager;

// The StrobeLight background: while it runs and the background style in force is the strobe, every
// second frame the scene and the native window take a colour from the random source. Stopping
// leaves the last colour; whoever stops it decides what comes back.
class StrobeLight {
public:
    StrobeLight(engine::Juggler& juggler, engine::Random& random, engine::NativeWindow& window,
                engine::DisplayObject& onStage, const CurrentGameManager& game);
    ~StrobeLight();
    StrobeLight(const StrobeLight&) = delete;
    StrobeLight& operator=(const StrobeLight&) = delete;

    // Starting while it runs changes nothing.
    void start();
    void stop();
    [[nodiscard]] bool running() const { return handler_ != nullptr; }
    // Frames it has run, over every start.
    [[nodiscard]] int count() const { return count_; }

private:
    void bgStyleEnterFrame();

    engine::Juggler& juggler_;
    engine::Random& random_;
    engine::NativeWindow& window_;
    engine::DisplayObject& onStage_;
    const CurrentGameManager& game_;
    std::shared_ptr<engine::FrameHandler> handler_;
    int count_ = 0;
};

}  // namespace veltrino::app
