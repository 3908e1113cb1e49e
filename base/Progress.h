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

// Forwards steps counted in bands of `band` rows as rows, `rows` in all (the last band may be
// short), for work shared out a band at a time.
class BandSteps : public Progress {
public:
    BandSteps(Progress& to, int band, int rows) : to_(to), band_(band), rows_(rows) {}
    void Step(int count = 1) override;

private:
    Progress& to_;
    int band_, rows_;
    int bands_ = 0, reported_ = 0;
};

// Forwards each step as `factor` steps: one pass over the rows standing for several.
class ScaledSteps : public Progress {
public:
    ScaledSteps(Progress& to, int factor) : to_(to), factor_(factor) {}
    void Step(int count = 1) override { to_.Step(count * factor_); }

private:
    Progress& to_;
    int factor_;
};

// The sink for kit calls made on this thread (nullptr: none). Returns the previous one.
Progress* SetKitProgress(Progress* sink);
Progress& KitProgress();
