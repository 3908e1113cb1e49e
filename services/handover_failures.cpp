#include "services/handover_failures.h"
#include "base/translate_noop.h"

// A count's text for lupdate's plural forms; Qt's own is the same where both are seen.
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x
#endif

namespace {

constexpr std::size_t kMaxShownName = 200; // bytes of one name in the message

int& ScopeDepth()
{
    static int depth = 0;
    return depth;
}

OpenFailureList& Collected()
{
    static OpenFailureList list;
    return list;
}

// A name cut at a character boundary, so that a long one does not push the rest off the screen.
std::string Shortened(const std::string& name)
{
    if (name.size() <= kMaxShownName) return name;
    std::size_t cut = kMaxShownName;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut) + "…";
}

// The Japanese text itself, its "%n" filled.
std::string Untranslated(const char* text, int n)
{
    std::string out = text;
    if (const std::size_t at = out.find("%n"); at != std::string::npos) out.replace(at, 2, std::to_string(n));
    return out;
}

} // namespace

void OpenFailureList::Add(OpenFailure reason, std::string displayName)
{
    entries_.push_back({reason, std::move(displayName)});
}

void OpenFailureList::Append(OpenFailureList&& other)
{
    for (Entry& e : other.entries_) entries_.push_back(std::move(e));
    other.entries_.clear();
}

FailureMessage OpenFailureList::Format(std::size_t maxNames, TextFunction text) const
{
    if (!text) text = Untranslated;
    FailureMessage message;
    std::size_t shown = 0;
    bool allMissing = true;
    for (OpenFailure reason : {OpenFailure::Missing, OpenFailure::Unreadable}) {
        bool headed = false;
        for (const Entry& e : entries_) {
            if (e.reason != reason) continue;
            if (reason != OpenFailure::Missing) allMissing = false;
            if (shown == maxNames) continue;
            if (!headed) {
                if (!message.text.empty()) message.text += "\n\n";
                message.text += text(reason == OpenFailure::Missing
                                         ? QT_TRANSLATE_NOOP("handover_failures", "指定されたファイルは存在しません。")
                                         : QT_TRANSLATE_NOOP("handover_failures", "読込めないデータ形式です"),
                                     -1);
                headed = true;
            }
            // Two appends: GCC 12 at -O3 warns wrongly about "\n" + text.
            message.text += '\n';
            message.text += Shortened(e.name);
            ++shown;
        }
    }
    if (entries_.size() > shown) {
        message.text += '\n';
        message.text +=
            text(QT_TRANSLATE_N_NOOP("handover_failures", "ほか %n 件"), static_cast<int>(entries_.size() - shown));
    }
    message.caption = allMissing ? text(QT_TRANSLATE_NOOP("handover_failures", "確認"), -1) : "Kumirona";
    return message;
}

OpenFailureScope::OpenFailureScope()
{
    ++ScopeDepth();
}
OpenFailureScope::~OpenFailureScope()
{
    --ScopeDepth();
}

bool CollectOpenFailure(OpenFailure reason, std::string displayName)
{
    if (ScopeDepth() == 0) return false;
    Collected().Add(reason, std::move(displayName));
    return true;
}

OpenFailureList TakeCollectedFailures()
{
    OpenFailureList list;
    list.Append(std::move(Collected()));
    return list;
}
