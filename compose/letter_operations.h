#pragma once
// Text written into the picture for the command line, as the direct text tool's OK does; drawn
// with Qt Gui, so it is one of the text operations (compose/text_operations.h).

#include <vector>

#include "core/operation.h"

std::vector<Operation> LetterOperations();
