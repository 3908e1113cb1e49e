#pragma once
// The distortion and painting operations of this folder, declared once for the command line, its
// help, the tool windows' controls and the dialog-memory clamps.

#include <span>

#include "core/operation.h"

std::span<const Operation> DistortOperations();
