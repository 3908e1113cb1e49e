#include "services/undo_history.h"

#include <algorithm>
#include <atomic>

#include "imagekit/imgkit.h"

namespace {
std::atomic<std::uint64_t> nextStamp{1};
}

bool UndoStack::Push(const ImageBlock& picture, int depth)
{
    depth = std::clamp(depth, 0, kUndoSlots);
    if (depth == 0) {
        Clear();
        return false;
    }
    while (Count() >= depth) DropOldest(1);
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return false;
    slots_.push_front(std::move(copy));
    stamps_.push_front(nextStamp++);
    return true;
}

ImageBlock UndoStack::Pop()
{
    if (slots_.empty()) return {};
    ImageBlock newest = std::move(slots_.front());
    slots_.pop_front();
    stamps_.pop_front();
    return newest;
}

void UndoStack::DropOldest(int count)
{
    for (; count > 0 && !slots_.empty(); --count) {
        slots_.pop_back();
        stamps_.pop_back();
    }
}

bool UndoHistory::TakeSnapshot(const ImageBlock& picture, int depth)
{
    redo_.Clear();
    ++modifications_;
    return undo_.Push(picture, depth);
}

ImageBlock UndoHistory::DropSnapshot()
{
    if (modifications_ > 0) --modifications_;
    return undo_.Pop();
}

bool UndoHistory::Undo(ImageBlock& picture, int depth)
{
    if (undo_.Count() == 0) return false;
    redo_.Push(picture, depth);
    picture = undo_.Pop();
    return true;
}

bool UndoHistory::Redo(ImageBlock& picture, int depth)
{
    if (redo_.Count() == 0) return false;
    undo_.Push(picture, depth);
    picture = redo_.Pop();
    return true;
}

void UndoHistory::Clear()
{
    undo_.Clear();
    redo_.Clear();
}
