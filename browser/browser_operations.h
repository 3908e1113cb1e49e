#pragma once
// The operations of this folder: the batch job's own automatic levels (modes 0 and 1), declared
// once for the command line, its help and the batch job's chains.

#include <span>

#include "core/operation.h"

std::span<const Operation> BrowserOperations();
