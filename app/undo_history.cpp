/*
 * Keeps two stacks of picture copies, newest at the front. A snapshot goes to undo_ and empties
 * redo_; Undo and Redo each push the current picture on the opposite stack before overwriting it.
 */
#include "app/undo_history.h"

#include <algorithm>

#include "imagekit/imgkit.h"

void UndoStack::Push(const ImageBlock& picture, int depth)
{
    // Room is made before the copy: with depth 3 and 5 held, three go from the back and the new
    // one makes 3.
    depth = std::clamp(depth, 0, kUndoSlots);
    if (depth == 0) {
        slots_.clear();
        return;
    }
    while (Count() >= depth) slots_.pop_back();
    ImageBlock copy = ImgKitCopy(picture, "", "");
    if (copy) slots_.push_front(std::move(copy));
}

ImageBlock UndoStack::Pop()
{
    if (slots_.empty()) return {};
    ImageBlock newest = std::move(slots_.front());
    slots_.pop_front();
    return newest;
}

void UndoHistory::TakeSnapshot(const ImageBlock& picture, int depth)
{
    redo_.Clear();
    undo_.Push(picture, depth);
    ++modifications_;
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
