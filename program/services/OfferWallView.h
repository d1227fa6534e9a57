#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "engine/widgets/WidgetStyle.h"

namespace veltrino::engine {
class Stage;
}  // namespace veltrino::engine

namespace veltrino::program {

struct OfferRow {
    std::string id;
    std::string title;
    std::int64_t coins = 0;
    bool done = false;
};

// The offer wall over everything: a card per offer with its coins and a button to do it, and a
// close button; the back key closes it too. What an offer's button does is the caller's.
class OfferWallView final : public engine::Sprite {
public:
    static constexpr std::size_t kMaxRows = 6;

    OfferWallView(engine::Stage& stage, const engine::WidgetFonts& fonts, const std::vector<OfferRow>& offers,
                  const std::function<void(const std::string& offerId)>& chosen,
                  std::function<void()> closed);

    // The offer's button gives way to "Done".
    void markDone(const std::string& offerId);

private:
    struct Row {
        std::shared_ptr<engine::Button> button;
        std::shared_ptr<engine::TextField> state;
    };

    void close();

    std::function<void()> closed_;
    std::map<std::string, Row> rows_;
    std::vector<engine::ScopedConnection> connections_;
    engine::ScopedConnection backKey_;
};

}  // namespace veltrino::program
