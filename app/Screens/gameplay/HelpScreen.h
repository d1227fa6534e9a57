#pragma once

#include <memory>
#include <vector>

#include "app/core/AppServices.h"
#include "app/core/GameAssets.h"
#include "engine/core/Signal.h"
#include "engine/display/Button.h"
#include "engine/screens/Screen.h"

namespace veltrino::app {

class AnalyticsHelper;

// What the power-ups do, reached from the preparation screen and always returning there.
class HelpScreen final : public engine::Screen {
public:
    static const char* const introText;
    static const char* const moreToComeText;

    HelpScreen(const GameAssets& assets, const OutsideServices& outside, AnalyticsHelper& analytics);

    bool onBackKey() override;

protected:
    void initialize() override;
    void build() override;

private:
    void openSocialPage(const char* network, const std::string& address);
    void goBack();

    const GameAssets& assets_;
    const OutsideServices& outside_;
    AnalyticsHelper& analytics_;

    bool leaving_ = false;
    std::shared_ptr<engine::Button> backBtn_;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace veltrino::app
