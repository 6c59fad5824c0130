// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScriptedPrompts.h"
#include "SilentHost.h"

// A sheet host that records nothing and answers every question from a script; each test's host
// overrides what its tests look at.
class QuietHost : public SilentHost {
  public:
    ScriptedPrompts Prompts;

    ww::Prompts& UserPrompts() override { return Prompts; }
};
