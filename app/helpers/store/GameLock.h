#pragma once

#include <filesystem>

namespace veltrino::app {

// What a running game tells other programs about itself in its profile folder: a lock held for as
// long as it runs, and in it whether its window has the focus. A game that ends, however it ends,
// lets the lock go with it, so nothing stale is left behind.
class GameLock {
public:
    enum class Seen { NotRunning, Running, Focused };
    static constexpr const char* fileName = "game.lock";

    // Takes the lock of `profileFolder`; without it (another copy holds it, or no file can be made)
    // the game still runs and tells nobody.
    explicit GameLock(const std::filesystem::path& profileFolder);
    ~GameLock();
    GameLock(const GameLock&) = delete;
    GameLock& operator=(const GameLock&) = delete;

    [[nodiscard]] bool held() const { return fd_ >= 0; }
    void setFocused(bool focused);

    // What another program sees of the game of `profileFolder`.
    [[nodiscard]] static Seen look(const std::filesystem::path& profileFolder);

private:
    int fd_ = -1;
};

}  // namespace veltrino::app
