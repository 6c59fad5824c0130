// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

struct Picture;

// The element picture set: 41 pictures and their ghost twins, drawn by our own code the first
// time one is asked for, then shared by every element for the rest of the run.
namespace ww::pictures {
// The picture of that name ("And2", "And2g", ...). An unknown name is a programming error.
const Picture& Get(std::string_view name);
// The ghost twin of a picture of the set.
const Picture& GhostOf(const Picture& normal);
// What an inverting copy of a picture of the set, then one of its ghost twin, change together:
// its pixels that the ghost leaves out.
const Picture& DifferenceOf(const Picture& normal);
// Every picture, normal ones in the set's order, each followed by its ghost twin.
const std::vector<Picture>& All();
}  // namespace ww::pictures
