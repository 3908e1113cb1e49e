#include "services/undo_history.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "imagekit/imgkit.h"

namespace {
std::atomic<std::uint64_t> nextStamp{1};
}

bool UndoStack::Push(const ImageBlock& picture, int depth, std::string name, std::uint64_t state)
{
    depth = std::clamp(depth, 0, kUndoSlots);
    if (depth == 0) {
        if (!entries_.empty()) droppedName_ = entries_.front().name;
        Clear();
        return false;
    }
    while (Count() >= depth) DropOldest(1);
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return false;
    entries_.push_front(Entry{std::move(copy), nextStamp++, state, std::move(name)});
    return true;
}

UndoStack::Entry UndoStack::PopEntry()
{
    if (entries_.empty()) return {};
    Entry newest = std::move(entries_.front());
    entries_.pop_front();
    return newest;
}

ImageBlock UndoStack::Pop()
{
    return PopEntry().picture;
}

void UndoStack::DropOldest(int count)
{
    for (; count > 0 && !entries_.empty(); --count) {
        droppedName_ = std::move(entries_.back().name);
        entries_.pop_back();
    }
}

void UndoHistory::NoteDroppedUndo()
{
    // The oldest state left was made by the newest step that went.
    if (std::optional<std::string> name = undo_.TakeDroppedName()) firstName_ = std::move(name);
}

bool UndoHistory::TakeSnapshot(const ImageBlock& picture, int depth, std::string name)
{
    redo_.Clear();
    ++modifications_;
    const bool kept = undo_.Push(picture, depth, name, current_);
    NoteDroppedUndo();
    // Nothing kept of the states before (no undo at all): the present one is the first, made by this step.
    if (undo_.Count() == 0) firstName_ = std::move(name);
    current_ = nextState_++;
    return kept;
}

ImageBlock UndoHistory::DropSnapshot()
{
    if (modifications_ > 0) --modifications_;
    if (undo_.Count() == 0) return {};
    UndoStack::Entry newest = undo_.PopEntry();
    current_ = newest.state;
    return std::move(newest.picture);
}

bool UndoHistory::Undo(ImageBlock& picture, int depth)
{
    if (undo_.Count() == 0) return false;
    // The step named on the undo entry made the present picture: the redo entry carries it.
    redo_.Push(picture, depth, undo_.Name(1), current_);
    UndoStack::Entry entry = undo_.PopEntry();
    picture = std::move(entry.picture);
    current_ = entry.state;
    return true;
}

bool UndoHistory::Redo(ImageBlock& picture, int depth)
{
    if (redo_.Count() == 0) return false;
    undo_.Push(picture, depth, redo_.Name(1), current_);
    NoteDroppedUndo();
    UndoStack::Entry entry = redo_.PopEntry();
    picture = std::move(entry.picture);
    current_ = entry.state;
    return true;
}

bool UndoHistory::GoTo(ImageBlock& picture, int row, int depth)
{
    if (row < 0 || row > UndoCount() + RedoCount()) return false;
    while (row < UndoCount())
        if (!Undo(picture, depth)) return false;
    while (row > UndoCount())
        if (!Redo(picture, depth)) return false;
    return true;
}

void UndoHistory::Clear()
{
    // The present state is all that is left: it was made by the step on the newest undo entry.
    if (undo_.Count() > 0) firstName_ = undo_.Name(1);
    undo_.Clear();
    redo_.Clear();
}

void UndoHistory::DropOldest(int undoCount, int redoCount)
{
    undo_.DropOldest(undoCount);
    NoteDroppedUndo();
    redo_.DropOldest(redoCount);
}

std::vector<UndoHistoryRow> UndoHistory::Rows() const
{
    std::vector<UndoHistoryRow> rows;
    const int undo = UndoCount(), redo = RedoCount();
    rows.reserve(static_cast<std::size_t>(undo + redo + 1));
    auto add = [&](std::string name, std::uint64_t state, bool current, bool isRedo) {
        UndoHistoryRow r;
        r.name = std::move(name);
        r.current = current;
        r.redo = isRedo;
        r.saved = saved_ && *saved_ == state;
        rows.push_back(std::move(r));
    };
    // State k (0 oldest) of the undo side was made by the step named on the entry below it.
    for (int k = 0; k <= undo; ++k) {
        const std::uint64_t state = k < undo ? undo_.State(undo - k) : current_;
        add(k == 0 ? firstName_.value_or(std::string()) : undo_.Name(undo - k + 1), state, k == undo, false);
    }
    rows.front().firstIsOrigin = !firstName_.has_value();
    for (int j = 1; j <= redo; ++j) add(redo_.Name(j), redo_.State(j), false, true);
    return rows;
}
