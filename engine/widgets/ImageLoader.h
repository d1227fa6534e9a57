#pragma once

#include "engine/render/TextureRegion.h"

#include <functional>
#include <string>
#include <variant>

namespace veltrino::engine {

struct ImageLoadError {
    std::string message;
};

using LoadedImage = std::variant<TextureRegion, ImageLoadError>;

// Fetches pictures by address (the app puts its HTTP client behind it). The callback runs later, on
// the UI thread, exactly once; callers guard it, since what asked may be gone by then.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    virtual void load(const std::string& url, std::function<void(LoadedImage)> callback) = 0;
};

}  // namespace veltrino::engine
