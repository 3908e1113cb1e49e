#pragma once
// The wait message and its progress bar, seen from pixel code. Our own operations take a Progress&
// and call Step once per picture row; the window or the terminal behind it decides what to show.
// Kit calls (ImgKit*) report through the calling thread's kit sink, and only when they are given a
// caption or a text, as the kit's own progress display does.

#include <string_view>

class Progress {
public:
    virtual ~Progress() = default;
    // A new job: caption (the program's title), what is being done, and the number of steps.
    virtual void Begin(std::string_view caption, std::string_view text, int maximum);
    virtual void Step(int count = 1);
    virtual void End();
};

// A progress that shows nothing.
Progress& NoProgress();

// The sink for kit calls made on this thread (nullptr: none). Returns the previous one.
Progress* SetKitProgress(Progress* sink);
Progress& KitProgress();
