// The main window's stored definition: settings, controls, texts and picture.
#pragma once

#include "forms/definition.h"

namespace kelbast {

const forms::FormDefinition& Form1Definition();

}  // namespace kelbast
