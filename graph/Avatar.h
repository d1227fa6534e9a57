#pragma once

#include <string>
#include <string_view>

namespace veltrino::graph {

constexpr int kAvatarSize = 128;

// A profile picture as PNG bytes: a head-and-shoulders figure on a background whose colour comes
// from the person's id, so everyone keeps the same picture and neighbours in a list differ.
std::string avatarPng(std::string_view personId);

}  // namespace veltrino::graph
