#include "app/operation_list.h"

#include <vector>

#include "adjust/adjust_operations.h"
#include "browser/browser_operations.h"
#include "compose/compose_operations.h"
#include "compose/paste_operations.h"
#include "compose/text_operations.h"
#include "effects/distort_operations.h"
#include "effects/effects_operations.h"

namespace {

// One line per tool folder's table. A folder that declares operations adds its own here
// (effects/effects_operations.h: EffectsOperations(), compose/, browser/ likewise); nothing
// registers itself, as a static library leaves out objects nothing refers to. The operations that
// draw text come last (they need Qt Gui, which is why this list is part of kumirona_text).
std::vector<const Operation*> Collect()
{
    std::vector<const Operation*> all;
    for (std::span<const Operation> table :
         {AdjustOperations(), EffectsOperations(), DistortOperations(), ComposeOperations(), PasteOperations(),
          BrowserOperations(), TextOperations()})
        for (const Operation& op : table) all.push_back(&op);
    return all;
}

} // namespace

std::span<const Operation* const> AllOperations()
{
    static const std::vector<const Operation*> all = Collect();
    return all;
}

const Operation* FindOperation(std::string_view name)
{
    return FindOperationIn(AllOperations(), name);
}

bool ParseOperation(std::string_view text, ParsedOperation& out, std::string& error)
{
    return ParseOperation(text, AllOperations(), out, error);
}

bool OperationAcceptsDepth(std::string_view name, int bits)
{
    const Operation* op = FindOperation(name);
    return op && AcceptsDepth(*op, bits);
}

const ParamDecl* FindParam(std::string_view operation, std::string_view key)
{
    const Operation* op = FindOperation(operation);
    return op ? op->Param(key) : nullptr;
}

double WindowValue(std::string_view operation, std::string_view key)
{
    const ParamDecl* p = FindParam(operation, key);
    const std::optional<double> first = p ? p->WindowDefault() : std::nullopt;
    return first ? *first : p ? p->WindowLow() : 0;
}

double ClampRemembered(std::string_view operation, std::string_view key, double value)
{
    const ParamDecl* p = FindParam(operation, key);
    return p ? ClampToWindow(*p, value) : value;
}

int ClampRemembered(std::string_view operation, std::string_view key, int value)
{
    return static_cast<int>(ClampRemembered(operation, key, static_cast<double>(value)));
}
