#pragma once
// The tool windows' sliders, spin boxes and choice lists built from their operation's declaration,
// so that a window and the command line cannot disagree about a range or a first value: the
// window's range and first value where the declaration gives them, else the command line's.
// Positions are values divided by the declaration's slider step (1 for most keys).

#include <string_view>

#include "core/operation.h"

class CResumeDialog;
class QAbstractSlider;
class QSpinBox;

// The declared key; a key that no operation declares is a fault of the window, so this aborts.
const ParamDecl& DeclaredParam(std::string_view operation, std::string_view key);

int LowestPosition(const ParamDecl& param);
int HighestPosition(const ParamDecl& param);
// The window's first value as a position (the lowest position when the declaration has none).
int FirstPosition(const ParamDecl& param);
// A position brought within the window's range; for a list of choices, a listed one or the first.
int ClampPosition(const ParamDecl& param, int position);
// For a list of choices shown in their declared order (a combo box): the index of the first value.
int FirstChoiceIndex(const ParamDecl& param);
// The value a position stands for.
double PositionValue(const ParamDecl& param, int position);

// The slider's or spin box's range from the declaration; the value is left to the window's setup.
void ConfigureSlider(QAbstractSlider* slider, const ParamDecl& param);
void ConfigureSpinBox(QSpinBox* spin, const ParamDecl& param);

// The remembered position at index, within the window's range (CResumeDialog::GetInt).
int RememberedPosition(CResumeDialog& memory, int index, const ParamDecl& param);
