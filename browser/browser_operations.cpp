/*
 * Declares two operations that stretch a picture's levels and differ in whether grey or each
 * colour channel is measured. Both take the clip from the arguments or else from the stored
 * settings, let SearchBatchLevels find the low and high ends for it, and stretch the block through
 * a TMDIB view. The bool from the stretch becomes the operation's result.
 */
#include "browser/browser_operations.h"

#include <vector>

#include "services/settings_store.h"
#include "browser/batch_rules.h"
#include "core/TMDIB.h"

namespace {

// Without clip, the setting of the batch's automatic corrections (as in the batch window).
int Clip(const OperationArgs& args, int GlobalSettings::*setting)
{
    // A given clip wins and the settings are then not loaded. The member pointer lets both
    // operations share this function, each naming its own setting.
    if (args.Given("clip")) return args.Int("clip");
    LoadSettings();
    return Settings().*setting;
}

OperationResult Stretched(bool ok)
{
    return ok ? OperationDone() : OperationFailed("cannot stretch the levels of this picture");
}

std::vector<Operation> MakeTable()
{
    using param::IntOr;
    return {
        {.name = "batch-levels",
         .help = "the batch job's automatic brightness and contrast: the grey levels ((red + green + blue) / 3) "
                 "stretched to 0..255, clip in thousandths of the pixels at each end; nothing else is changed",
         .params = {IntOr("clip", 1, 10, "IppatsuAContrast of the settings")},
         .depths = kToneDepths,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 const BatchLevels levels = SearchBatchLevels(p, Clip(a, &GlobalSettings::IppatsuAContrast));
                 TMDIB view(p);
                 return Stretched(view.StretchLevels(levels.grey.low, levels.grey.high, 0));
             },
         .examples = {"", "clip=10"}},
        {.name = "batch-colour-levels",
         .help = "the batch job's automatic brightness, contrast and colour balance: red, green and blue each "
                 "stretched on its own levels; otherwise as batch-levels",
         .params = {IntOr("clip", 1, 10, "IppatsuBContrast of the settings")},
         .depths = kToneDepths,
         .run =
             [](ImageBlock& p, const OperationArgs& a, Progress&) {
                 // The ranges of all three channels are found before the first stretch, so they
                 // describe the picture as it came in.
                 const BatchLevels levels = SearchBatchLevels(p, Clip(a, &GlobalSettings::IppatsuBContrast));
                 TMDIB view(p);
                 // The && stops at the first channel that fails; the channels after it are not
                 // tried.
                 return Stretched(view.StretchLevels(levels.red.low, levels.red.high, 1) &&
                                  view.StretchLevels(levels.green.low, levels.green.high, 2) &&
                                  view.StretchLevels(levels.blue.low, levels.blue.high, 3));
             },
         .examples = {"", "clip=1"}},
    };
}

} // namespace

std::span<const Operation> BrowserOperations()
{
    // Built on the first call and kept until the program ends, because the returned span only
    // points into this vector.
    static const std::vector<Operation> table = MakeTable();
    return table;
}
