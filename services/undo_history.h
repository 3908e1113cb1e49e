#pragma once
// The undo and redo history of one image window: two stacks of full copies of the picture, newest
// first, each holding at most the depth given to the push (the larger of UndoDepth and UndoSteps;
// never more than kUndoSlots), and the modification count (+1 per snapshot, 0 after a save; undo and redo leave
// it as it is). Copies are made with ImgKitCopy; nothing is written to disk.

#include <algorithm>
#include <cstdint>
#include <deque>

#include "imagekit/ImageBlock.h"

inline constexpr int kUndoSlots = 50;

class UndoStack {
public:
    // Keeps a copy of picture as the newest entry; a stack longer than depth - 1 first loses its
    // oldest entries. Depth 0 keeps nothing. A copy the kit cannot make is not stored.
    bool Push(const ImageBlock& picture, int depth); // false when nothing was stored
    // The newest entry (empty block when the stack is empty).
    ImageBlock Pop();
    void Clear() { slots_.clear(); stamps_.clear(); }
    // Lets go of the count oldest entries (for the memory budget).
    void DropOldest(int count);
    int Count() const { return static_cast<int>(slots_.size()); }
    // Entry i, 1 being the newest.
    const ImageBlock& Slot(int i) const { return slots_[static_cast<std::size_t>(i - 1)]; }
    // When entry i was copied: a count that grows with every copy in any window.
    std::uint64_t Stamp(int i) const { return stamps_[static_cast<std::size_t>(i - 1)]; }

private:
    std::deque<ImageBlock> slots_;
    std::deque<std::uint64_t> stamps_;
};

class UndoHistory {
public:
    // Before an edit: the redo stack empties, a copy of picture goes onto the undo stack.
    bool TakeSnapshot(const ImageBlock& picture, int depth); // false when no copy was stored
    // Takes back the newest snapshot of an edit that did not happen, with its modification.
    ImageBlock DropSnapshot();
    // Undo: picture goes onto the redo stack and the newest undo entry becomes the picture.
    // False (nothing changed) when the undo stack is empty.
    bool Undo(ImageBlock& picture, int depth);
    // Redo: the mirror of Undo; the redo stack is not cleared by its own push.
    bool Redo(ImageBlock& picture, int depth);
    void Clear();
    // Lets go of the oldest entries of each stack (for the memory budget).
    void DropOldest(int undoCount, int redoCount)
    {
        undo_.DropOldest(undoCount);
        redo_.DropOldest(redoCount);
    }
    void MarkSaved() { modifications_ = 0; }
    // A picture brought back from a recovery copy: unsaved, with nothing to undo.
    void MarkModified() { modifications_ = std::max(modifications_, 1); }

    int UndoCount() const { return undo_.Count(); }
    int RedoCount() const { return redo_.Count(); }
    int Modifications() const { return modifications_; }
    const UndoStack& UndoEntries() const { return undo_; }
    const UndoStack& RedoEntries() const { return redo_; }

private:
    UndoStack undo_;
    UndoStack redo_;
    int modifications_ = 0;
};
