#pragma once

#include "engine/platform/NativeWindow.h"

#include <string>

namespace veltrino::engine {

// The platform clipboard as text fields use it.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    [[nodiscard]] virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
};

// The native window's clipboard.
class WindowClipboard final : public Clipboard {
public:
    explicit WindowClipboard(NativeWindow& window) : window_(window) {}
    [[nodiscard]] std::string text() const override { return window_.clipboardText(); }
    void setText(const std::string& text) override { window_.setClipboardText(text); }

private:
    NativeWindow& window_;
};

}  // namespace veltrino::engine
