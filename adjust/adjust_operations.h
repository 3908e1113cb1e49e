#pragma once
// The tone, colour, filter, size and depth operations of this folder, declared once for the
// command line, its help, the tool windows' controls, the enabling rules and the dialog-memory
// clamps.

#include <span>

#include "core/operation.h"

std::span<const Operation> AdjustOperations();
