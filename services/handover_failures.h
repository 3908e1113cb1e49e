#pragma once
// Names that could not be opened during one batch of opens (a hand-over from a second start, a
// drop), gathered so that the user sees one message listing them instead of one box per name.
// Batches that arrive while that message is still open join the list shown next.

#include <cstddef>
#include <string>
#include <vector>

enum class OpenFailure { Missing, Unreadable };

struct FailureMessage {
    std::string text;
    std::string caption;
};

class OpenFailureList {
public:
    void Add(OpenFailure reason, std::string displayName);
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    void Append(OpenFailureList&& other);
    // One message: the missing names under "指定されたファイルは存在しません。", the others under
    // "読込めないデータ形式です", at most maxNames names in all, then "ほか N 件". Caption "確認"
    // when every name is missing, else "Kumirona". `text` gives each of those texts (marked
    // QT_TRANSLATE_NOOP("handover_failures", ...)) in the interface language, n filling its "%n";
    // without it they stay Japanese.
    using TextFunction = std::string (*)(const char* text, int n);
    FailureMessage Format(std::size_t maxNames = kScreenful, TextFunction text = nullptr) const;

    static constexpr std::size_t kScreenful = 25;

private:
    struct Entry {
        OpenFailure reason;
        std::string name;
    };
    std::vector<Entry> entries_;
};

// While at least one scope is alive (one GUI thread), CollectOpenFailure keeps the failure and
// returns true; without a scope it returns false and the caller shows its own message.
class OpenFailureScope {
public:
    OpenFailureScope();
    ~OpenFailureScope();
    OpenFailureScope(const OpenFailureScope&) = delete;
    OpenFailureScope& operator=(const OpenFailureScope&) = delete;
};
bool CollectOpenFailure(OpenFailure reason, std::string displayName);
// Everything collected so far; the store is empty afterwards.
OpenFailureList TakeCollectedFailures();
