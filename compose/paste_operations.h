#pragma once
// The composite paste for the command line: another picture laid over this one by one of the ten
// methods, as the paste window's OK does.

#include <span>

#include "core/operation.h"

std::span<const Operation> PasteOperations();
