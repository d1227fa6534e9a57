#pragma once

#include <string_view>

namespace veltrino::engine {

// Keys a text field edits with, apart from the characters themselves.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Copy, Paste };

// What the platform passes to the focused text field: committed text, the composition of an input
// method while it is still being typed, editing keys and changes of the clipboard.
class TextInputListener {
public:
    virtual ~TextInputListener() = default;

    virtual void textInput(std::string_view utf8) = 0;
    virtual void textEditing(std::string_view utf8, int cursor, int selectionLength) = 0;
    virtual void editKey(EditKey key) = 0;
    virtual void clipboardChanged() = 0;
};

}  // namespace veltrino::engine
