#pragma once
// The frame and bubble operations of this folder, declared once for the command line, its help
// and the template windows' size box.

#include <span>

#include "core/operation.h"

std::span<const Operation> ComposeOperations();
