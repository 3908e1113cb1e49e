#pragma once
// The undo and redo history of one image window: two stacks of full copies of the picture, newest
// first, each holding at most the depth given to the push (the larger of UndoDepth and UndoSteps;
// never more than kUndoSlots), and the modification count (+1 per snapshot, 0 after a save; undo and redo leave
// it as it is). Copies are made with ImgKitCopy; nothing is written to disk.
//
// Each step carries the name of the command that made it, and every state of the picture an
// identity, so the history can be listed (Rows) and the saved state told apart: an undo entry is
// named after the step that was applied to it, a redo entry after the step that made it.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "imagekit/ImageBlock.h"

inline constexpr int kUndoSlots = 50;

class UndoStack {
public:
    // Keeps a copy of picture as the newest entry; a stack longer than depth - 1 first loses its
    // oldest entries. Depth 0 keeps nothing. A copy the kit cannot make is not stored.
    bool Push(const ImageBlock& picture, int depth, std::string name = {},
              std::uint64_t state = 0); // false when nothing was stored
    // The newest entry (empty block when the stack is empty).
    ImageBlock Pop();
    void Clear() { entries_.clear(); }
    // Lets go of the count oldest entries (for the memory budget).
    void DropOldest(int count);
    int Count() const { return static_cast<int>(entries_.size()); }
    // Entry i, 1 being the newest.
    const ImageBlock& Slot(int i) const { return At(i).picture; }
    // When entry i was copied: a count that grows with every copy in any window.
    std::uint64_t Stamp(int i) const { return At(i).stamp; }
    const std::string& Name(int i) const { return At(i).name; }
    std::uint64_t State(int i) const { return At(i).state; }
    // The name of the newest entry lost from the old end since the last call (by a push beyond
    // the depth or DropOldest), and forgets it.
    std::optional<std::string> TakeDroppedName() { return std::exchange(droppedName_, std::nullopt); }

private:
    struct Entry {
        ImageBlock picture;
        std::uint64_t stamp = 0;
        std::uint64_t state = 0;
        std::string name;
    };
    const Entry& At(int i) const { return entries_[static_cast<std::size_t>(i - 1)]; }
    Entry PopEntry();
    friend class UndoHistory;

    std::deque<Entry> entries_;
    std::optional<std::string> droppedName_;
};

// One line of the listed history: the states of the picture oldest first, the current one among
// them. The first row is the oldest state kept; its name is empty while it is the picture as it
// was opened (firstIsOrigin), else the name of the step, since dropped, that made it.
struct UndoHistoryRow {
    std::string name;
    bool firstIsOrigin = false;
    bool current = false;
    bool redo = false;  // after the current state: reached by redo
    bool saved = false; // the state last saved (or opened, until a save or a change says otherwise)
};

class UndoHistory {
public:
    // Before an edit: the redo stack empties, a copy of picture goes onto the undo stack, named
    // after the command making the edit.
    bool TakeSnapshot(const ImageBlock& picture, int depth, std::string name = {}); // false when no copy was stored
    // Takes back the newest snapshot of an edit that did not happen, with its modification.
    ImageBlock DropSnapshot();
    // Undo: picture goes onto the redo stack and the newest undo entry becomes the picture.
    // False (nothing changed) when the undo stack is empty.
    bool Undo(ImageBlock& picture, int depth);
    // Redo: the mirror of Undo; the redo stack is not cleared by its own push.
    bool Redo(ImageBlock& picture, int depth);
    // Undoes or redoes until row (of Rows) is the current state. False when row is outside the
    // list or a step could not be taken (the picture is then the state reached so far).
    bool GoTo(ImageBlock& picture, int row, int depth);
    void Clear();
    // Lets go of the oldest entries of each stack (for the memory budget).
    void DropOldest(int undoCount, int redoCount);
    void MarkSaved()
    {
        modifications_ = 0;
        saved_ = current_;
    }
    // A picture brought back from a recovery copy: unsaved, with nothing to undo.
    void MarkModified()
    {
        modifications_ = std::max(modifications_, 1);
        saved_.reset();
    }

    int UndoCount() const { return undo_.Count(); }
    int RedoCount() const { return redo_.Count(); }
    int Modifications() const { return modifications_; }
    const UndoStack& UndoEntries() const { return undo_; }
    const UndoStack& RedoEntries() const { return redo_; }
    // Every state kept, oldest first; the current one is row UndoCount().
    std::vector<UndoHistoryRow> Rows() const;

private:
    void NoteDroppedUndo();

    UndoStack undo_;
    UndoStack redo_;
    int modifications_ = 0;
    std::uint64_t current_ = 0; // the identity of the picture's present state
    std::uint64_t nextState_ = 1;
    std::optional<std::uint64_t> saved_ = 0; // the state on disk, when it is still known
    std::optional<std::string> firstName_;   // the step that made the oldest kept state; none: the opened picture
};
