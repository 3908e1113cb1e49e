#include "services/undo_history.h"

#include <algorithm>

#include "imagekit/imgkit.h"

bool UndoStack::Push(const ImageBlock& picture, int depth)
{
    depth = std::clamp(depth, 0, kUndoSlots);
    if (depth == 0) {
        slots_.clear();
        return false;
    }
    while (Count() >= depth) slots_.pop_back();
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (!copy) return false;
    slots_.push_front(std::move(copy));
    return true;
}

ImageBlock UndoStack::Pop()
{
    if (slots_.empty()) return {};
    ImageBlock newest = std::move(slots_.front());
    slots_.pop_front();
    return newest;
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
