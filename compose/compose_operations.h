#pragma once
// The frame and bubble operations of this folder, declared once for the command line, its help,
// the batch job and the enabling rules.

#include <span>

#include "core/operation.h"

std::span<const Operation> ComposeOperations();
