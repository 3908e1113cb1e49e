#pragma once
// The operations that draw text (the date stamp), declared like the others but apart from them:
// they need Qt Gui (kumirona_text) and a QGuiApplication, which the command line makes on the
// offscreen platform only when one of these is used.

#include <span>

#include "core/operation.h"

std::span<const Operation> TextOperations();
