/*
 * Maps an operation's declared parameter to the integer positions of the tool windows' controls
 * and back. Ranges, first values and clamps go through one conversion that divides by the slider
 * step, while PositionValue multiplies by it again. The declaration is looked up once with
 * DeclaredParam, and the other functions work from that reference. Parameters with a list of
 * choices are clamped by membership, not by range.
 */
#include "app/param_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <QAbstractSlider>
#include <QSpinBox>

#include "services/dialog_memory.h"
#include "app/operation_list.h"

namespace {

int ToPosition(const ParamDecl& p, double value)
{
    // Rounds to the nearest position because the quotient may fall just short of a whole number:
    // 0.3 with a step of 0.1 gives 3, where plain truncation could give 2.
    return static_cast<int>(std::lround(value / p.windowStep));
}

} // namespace

const ParamDecl& DeclaredParam(std::string_view operation, std::string_view key)
{
    const ParamDecl* p = FindParam(operation, key);
    if (!p) {
        std::fprintf(stderr, "no declared key %s of %s\n", std::string(key).c_str(), std::string(operation).c_str());
        std::abort();
    }
    return *p;
}

int LowestPosition(const ParamDecl& param)
{
    return ToPosition(param, param.WindowLow());
}

int HighestPosition(const ParamDecl& param)
{
    return ToPosition(param, param.WindowHigh());
}

int FirstPosition(const ParamDecl& param)
{
    const std::optional<double> first = param.WindowDefault();
    if (first) return ToPosition(param, *first);
    return param.choices.empty() ? LowestPosition(param) : param.choices.front();
}

int ClampPosition(const ParamDecl& param, int position)
{
    // A position between two choices is not moved to the nearer one; anything unlisted becomes the
    // first position.
    if (!param.choices.empty())
        return std::find(param.choices.begin(), param.choices.end(), position) != param.choices.end()
                   ? position
                   : FirstPosition(param);
    return std::clamp(position, LowestPosition(param), HighestPosition(param));
}

int FirstChoiceIndex(const ParamDecl& param)
{
    const auto at = std::find(param.choices.begin(), param.choices.end(), FirstPosition(param));
    return at == param.choices.end() ? -1 : static_cast<int>(at - param.choices.begin());
}

double PositionValue(const ParamDecl& param, int position)
{
    return position * param.windowStep;
}

void ConfigureSlider(QAbstractSlider* slider, const ParamDecl& param)
{
    slider->setRange(LowestPosition(param), HighestPosition(param));
}

void ConfigureSpinBox(QSpinBox* spin, const ParamDecl& param)
{
    spin->setRange(LowestPosition(param), HighestPosition(param));
}

int RememberedPosition(CResumeDialog& memory, int index, const ParamDecl& param)
{
    return ClampPosition(param, memory.GetInt(index));
}
