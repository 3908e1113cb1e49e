/*
 * Carries out three commands of the command-line program: batch conversion, serial renaming and
 * the building of a catalogue page. Each command parses its options, applies the global ones, and
 * refuses a bad command line with exit status 2 before it touches a file. The work is then handed
 * to the browser's own routines, and the outcomes are turned into lines on the two output streams
 * and a status of 0 or 1. Batch is the one that spreads files over threads here: it settles name
 * clashes and existing results first, gives each file its own record, and prints the messages
 * after the parallel part has ended.
 */
#include "cli/batch_commands.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>

#include "services/settings_store.h"
#include "services/spi_loader.h"
#include "browser/batch_rules.h"
#include "browser/browser_settings.h"
#include "browser/catalogue_html.h"
#include "browser/rename_rule.h"
#include "browser/thumbnail_build.h"
#include "cli/operations.h"
#include "cli/options.h"
#include "base/Progress.h"
#include "base/memory_budget.h"
#include "base/parallel.h"
#include "imagekit/imgkit.h"

namespace fs = std::filesystem;

namespace cli {
namespace {

// Files the kit cannot read go to the import plug-ins (mode 4 and the thumbnails only, as in the
// window).
ImageBlock PluginPicture(const fs::path& file)
{
    // Handed as the fallback decoder to the batch run and to both ways of making catalogue
    // thumbnails. The batch calls it from inside its parallel loop, so it must stand being called
    // for several files at once.
    return LoadPictureWithPlugins(file);
}

// Exit status when a file or folder could not be dealt with; the remaining files of a batch are
// still worked on.
constexpr int kFailed = 1;
// Exit status for a refused command line, returned before any output folder is made or file
// renamed.
constexpr int kUsage = 2;

// Returns the exit status as well as printing, so that a caller can refuse and leave in one
// statement.
int UsageError(const std::string& message)
{
    std::fprintf(stderr, "kumirona-cli: %s\nTry 'kumirona-cli --help'.\n", message.c_str());
    return kUsage;
}

// Only prints: the caller decides whether the exit status changes. Batch also uses it for notes on
// results that were kept or written with a reservation, which leave the status at 0.
void FileFailure(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "kumirona-cli: %s: %s\n", file.c_str(), reason.empty() ? "failed" : reason.c_str());
}

// The global options, also accepted after the command word.
bool ApplyGlobals(const Options& o, std::string& error)
{
    // Runs as part of option parsing, so the limit is in place before any parallel work starts.
    if (auto t = o.values.find("--threads"); t != o.values.end()) {
        int n = 0;
        if (!ParseWholeNumber("--threads", t->second, 1, 64, n, error)) return false;
        SetThreadLimit(n);
    }
    // The folder must be set before the first load of the settings; the commands here call this
    // function ahead of everything that reads them. An empty value is refused here rather than
    // passed on.
    if (auto s = o.values.find("--settings"); s != o.values.end()) {
        if (s->second.empty()) {
            error = "--settings needs a folder";
            return false;
        }
        SetSettingsLocation(s->second);
    }
    return true;
}

// What a batch file's pictures hold while it is worked on, from its header: the decoded picture
// and the result, at up to 4 bytes a pixel. 0 for a file whose header cannot be read (it fails
// at once).
std::int64_t BatchFileBytes(const std::string& file)
{
    ImgKitFileInfo info;
    // Only the header's size is needed, so a file can be weighed before anything of it is decoded.
    if (!ImgKitFileType(file, info)) return 0;
    // Widened to 64 bits before the multiplications, since a large picture would overflow an int.
    // A 6000 x 4000 photo counts as 2 * 6000 * 4000 * 4 = 192,000,000 bytes, so five of them fit
    // in a budget of 1 GiB and a sixth does not.
    return 2 * std::int64_t{info.width} * info.height * 4;
}

// The batch's memory for pictures unless --memory says: a quarter of the machine's, 256 MiB to
// 1 GiB (a few big photos at once, or many small ones).
std::int64_t DefaultBatchMemory()
{
    // sysconf gives -1 for a value it cannot tell; the quarter is then taken as 0 and the clamp
    // below raises it to 256 MiB.
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    const std::int64_t quarter = pages > 0 && pageSize > 0 ? std::int64_t{pages} * pageSize / 4 : 0;
    // A machine with 2 GiB gets 512 MiB; one with 16 GiB would get 4 GiB and is held to 1 GiB.
    return std::clamp<std::int64_t>(quarter, std::int64_t{256} << 20, std::int64_t{1} << 30);
}

// Index of text among names, -1 when absent.
int Choice(const std::string& text, std::initializer_list<std::initializer_list<const char*>> names)
{
    // The index counts groups, not words: the aliases in one inner list share a number. In {{"cw",
    // "90"}, {"ccw", "270"}, {"180"}} the text "270" gives 1 and "180" gives 2. The callers store
    // this number in the job as it is, so the order of the groups carries meaning and must not be
    // changed. The comparison is exact, case included.
    int index = 0;
    for (const auto& aliases : names) {
        for (const char* a : aliases)
            if (text == a) return index;
        ++index;
    }
    return -1;
}

// The command line's names of the job modes, by BatchMode number.
constexpr const char* kModeNames[kBatchModeCount] = {"auto1",  "auto2", "rotate",     "resize", "convert",
                                                     "colour", "gamma", "saturation", "bright", "contrast"};

int ModeOf(const std::string& word)
{
    // A single digit is the mode number itself, so "4" and "convert" both give 4. Longer numbers
    // such as "10" match no name and end as -1.
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') return word[0] - '0';
    for (int m = 0; m < kBatchModeCount; ++m)
        if (word == kModeNames[m]) return m;
    // The table has one spelling for each mode, so the second spelling of colour is accepted here.
    if (word == "color") return static_cast<int>(BatchMode::Colour);
    return -1;
}

// The mode options: only the chosen mode's are allowed.
bool ReadModeOptions(const Options& o, BatchJob& job, std::string& error)
{
    // Options with a value are looked up in o.values and plain flags through o.Has; asking both
    // lets one table serve both kinds.
    const auto has = [&](const char* name) { return o.values.count(name) > 0 || o.Has(name); };
    struct Owner {
        const char* option;
        int modeFirst, modeLast;
    };
    // Each option with the first and last mode that take it, both included: --level serves the
    // four modes 6 to 9, the others a single mode. A new mode option needs a row here, or it would
    // be accepted and ignored in the other modes.
    static constexpr Owner kOwners[] = {
        {"--rotation", 2, 2}, {"--fit", 3, 3},    {"--height", 3, 3}, {"--width", 3, 3},   {"--long-side", 3, 3},
        {"--ratio", 3, 3},    {"--format", 4, 4}, {"--blue", 5, 5},   {"--yellow", 5, 5},  {"--red", 5, 5},
        {"--green", 5, 5},    {"--amount", 5, 5}, {"--level", 6, 9},  {"--lossless", 2, 2}};
    // Checked before any value is read, so "convert --level +" is refused with a message about the
    // mode and not about the level. Options missing from the table, such as --quality, pass in
    // every mode.
    for (const Owner& w : kOwners)
        if (has(w.option) && (job.mode < w.modeFirst || job.mode > w.modeLast)) {
            error = std::string(w.option) + " is not an option of mode " + kModeNames[job.mode];
            return false;
        }
    // Reads the chosen mode's options into the job. A mode without a case of its own, the
    // automatic ones among them, has nothing to read and is accepted.
    switch (BatchModeOf(job.mode).value_or(BatchMode::AutoLevels)) {
    case BatchMode::Rotate:
        if (auto v = o.values.find("--rotation"); v != o.values.end()) {
            // Item numbers by position: cw 0, ccw 1, 180 2, mirror 3, flip 4. Without --rotation
            // the job keeps the item it was created with.
            job.rotationItem = Choice(
                v->second, {{"cw", "90"}, {"ccw", "270"}, {"180"}, {"mirror", "left-right"}, {"flip", "top-bottom"}});
            if (job.rotationItem < 0) {
                error = "--rotation needs cw, ccw, 180, mirror or flip";
                return false;
            }
        }
        return true;
    case BatchMode::Resize: {
        // Pairs with names below by index: the value of names[k] goes into fields[k]. Both arrays
        // must keep the same order.
        int* fields[] = {&job.height, &job.width, &job.longSide, &job.ratio};
        const char* names[] = {"--height", "--width", "--long-side", "--ratio"};
        for (int k = 0; k < 4; ++k)
            if (auto v = o.values.find(names[k]); v != o.values.end())
                if (!ParseWholeNumber(names[k], v->second, 1, 65535, *fields[k], error)) return false;
        if (auto v = o.values.find("--fit"); v != o.values.end()) {
            // The positions are the resizeWay numbers: height 0, width 1, both 2, long-side 3,
            // ratio 4. The guesses below and kNeeds use the same numbering.
            job.resizeWay = Choice(v->second, {{"height"}, {"width"}, {"both"}, {"long-side"}, {"ratio"}});
            if (job.resizeWay < 0) {
                error = "--fit needs height, width, both, long-side or ratio";
                return false;
            }
        } else if (has("--ratio")) {
            // Without --fit the way follows from the sizes given, the first match winning: ratio,
            // then long side, then both sides, then width. So --width 800 with --height 600 gives
            // way 2, and adding --ratio to them gives way 4.
            job.resizeWay = 4;
        } else if (has("--long-side")) {
            job.resizeWay = 3;
        } else if (has("--height") && has("--width")) {
            job.resizeWay = 2;
        } else if (has("--width")) {
            job.resizeWay = 1;
        } else {
            // Also reached when no size was given at all; the check below then decides whether the
            // job can run with way 0.
            job.resizeWay = 0;
        }
        // Catches a way whose size is missing, for instance one named by --fit without the option
        // that goes with it. It has to come after both the sizes and the way are set.
        if (!ResizeSettingsWarning(job).empty()) {
            static constexpr const char* kNeeds[] = {"--height", "--width", "--height and --width", "--long-side",
                                                     "--ratio"};
            // resizeWay is from 0 to 4 here, because an unknown --fit has already returned, so the
            // index stays inside the table.
            error = std::string("resize needs ") + kNeeds[job.resizeWay];
            return false;
        }
        return true;
    }
    case BatchMode::Convert:
        if (auto v = o.values.find("--format"); v != o.values.end()) {
            // The item numbers are used again by Batch, which takes 0 as JPEG and 4 as WebP when
            // it checks --target-size. A format inserted in the middle would break that check.
            job.formatItem = Choice(v->second, {{"jpg", "jpeg"}, {"bmp"}, {"tif", "tiff"}, {"png"}, {"webp"}, {"jxl"}});
            if (job.formatItem < 0) {
                error = "--format needs jpg, bmp, tif, png, webp or jxl";
                return false;
            }
        }
        return true;
    case BatchMode::Colour:
        // The four flags are independent of each other and overwrite the job's defaults: a colour
        // that is not named is off.
        job.blue = has("--blue");
        job.yellow = has("--yellow");
        job.red = has("--red");
        job.green = has("--green");
        if (auto v = o.values.find("--amount"); v != o.values.end())
            if (!ParseWholeNumber("--amount", v->second, 1, 16, job.correctionWidth, error)) return false;
        return true;
    case BatchMode::Gamma:
    case BatchMode::Saturation:
    case BatchMode::Brightness:
    case BatchMode::Contrast:
        if (auto v = o.values.find("--level"); v != o.values.end()) {
            // Strongest increase first: "++" is 0, "+" 1, "-" 2 and "--" 3. The number forms 2, 1,
            // -1 and -2 are aliases of these, not the item numbers.
            job.levelItem = Choice(v->second, {{"++", "2"}, {"+", "1"}, {"-", "-1"}, {"--", "-2"}});
            if (job.levelItem < 0) {
                error = "--level needs ++, +, - or --";
                return false;
            }
        }
        return true;
    default: return true;
    }
}

bool Exists(const fs::path& file)
{
    std::error_code ec;
    // Looks at the name itself without following a link, so a dangling link counts as existing and
    // its name as taken. A status that cannot be read counts as not existing.
    return fs::symlink_status(file, ec).type() != fs::file_type::not_found && !ec;
}

// The whole of a --files-from list ("-": standard input), bytes as they are.
bool ReadFileList(const std::string& from, std::string& text)
{
    if (from == "-") {
        // Stream buffer iterators skip no white space, so spaces and line ends in the list reach
        // SplitBatchFileList untouched.
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end is the normal way out and does not set bad(); an empty list is therefore a
    // success with empty text.
    return !in.bad();
}

// Works in a fixed order: options, file list, output folder, result paths, clashes, the cut to
// this part, files that need no work, the parallel run, the messages. The vectors files, outputs,
// repeated and records run side by side by index, so whatever reorders or shortens one before the
// run must do the same to the others.
int Batch(const std::vector<std::string>& args, Progress& progress)
{
    Options o;
    std::string error;
    // args[0] is the command word and is passed separately, so args must not be empty. The flag
    // beside each option says whether it takes a value.
    if (!ParseOptions(std::span(args).subspan(1), args[0],
                      {{"--out", true},        {"--quality", true},  {"--target-size", true}, {"--replace", false},
                       {"--threads", true},    {"--settings", true}, {"--rotation", true},    {"--fit", true},
                       {"--height", true},     {"--width", true},    {"--long-side", true},   {"--ratio", true},
                       {"--format", true},     {"--blue", false},    {"--yellow", false},     {"--red", false},
                       {"--green", false},     {"--amount", true},   {"--level", true},       {"--lossless", false},
                       {"--files-from", true}, {"--shard", true},    {"--resume", false},     {"--progress", true},
                       {"--memory", true}},
                      o, error) ||
        !ApplyGlobals(o, error))
        return UsageError(error);
    // words[0] is the mode and the rest are files. A mode alone passes here, because the files may
    // come from --files-from.
    if (o.words.empty()) return UsageError("batch needs a MODE and at least one FILE");
    BatchJob job;
    job.mode = ModeOf(o.words[0]);
    if (job.mode < 0)
        return UsageError("unknown batch mode \"" + o.words[0] +
                          "\" (0..9, auto1, auto2, rotate, resize, convert, colour, gamma, saturation, bright, "
                          "contrast)");
    std::vector<std::string> files(o.words.begin() + 1, o.words.end());
    const auto from = o.values.find("--files-from");
    if (from != o.values.end() && from->second.empty()) return UsageError("--files-from needs a FILE or -");
    // A list may be empty (a part of a big job may have nothing to do); a command line may not.
    if (files.empty() && from == o.values.end()) return UsageError("batch needs at least one FILE");
    const auto out = o.values.find("--out");
    if (out == o.values.end() || out->second.empty()) return UsageError("batch needs --out DIR");
    if (!ReadModeOptions(o, job, error)) return UsageError(error);
    // In bytes, while --memory is given in MiB. The value is widened before the shift: the largest
    // one accepted, 1 << 20 MiB, becomes 2 to the power of 40 bytes, too much for a 32-bit int.
    std::int64_t memoryBudget = DefaultBatchMemory();
    if (const auto m = o.values.find("--memory"); m != o.values.end()) {
        int mib = 0;
        if (!ParseWholeNumber("--memory", m->second, 16, 1 << 20, mib, error)) return UsageError(error);
        memoryBudget = std::int64_t{mib} << 20;
    }
    // Part 0 of 1 is the whole list, and the cutting step below is then passed over.
    int part = 0, parts = 1;
    if (auto sh = o.values.find("--shard"); sh != o.values.end() && !ParseBatchShard(sh->second, part, parts))
        return UsageError("--shard needs K/N, N from 1 to 1000000 and K from 0 to N - 1");
    const bool resume = o.Has("--resume");
    // They contradict each other: one leaves existing results as finished work, the other writes
    // them anew.
    if (resume && o.Has("--replace")) return UsageError("--resume and --replace cannot be used together");
    bool json = false;
    if (auto p = o.values.find("--progress"); p != o.values.end()) {
        if (p->second != "json") return UsageError("--progress needs json");
        json = true;
    }
    if (auto q = o.values.find("--quality"); q != o.values.end())
        if (!ParseQuality(q->second, job.jpegQuality, error)) return UsageError(error);
    // Comes after ApplyGlobals, which may have pointed the settings at another folder.
    LoadSettings();
    job.autoClipA = Settings().IppatsuAContrast;
    job.autoClipB = Settings().IppatsuBContrast;
    // The stored quality counts only when the command line gave none; without this test it would
    // overwrite the value parsed above.
    if (!o.values.count("--quality")) job.jpegQuality = ReadJpegQuality();
    job.losslessJpeg = o.Has("--lossless");
    // Needs the mode options and the lossless flag to be in the job already, since it checks
    // against both. A fixed quality and a fixed size cannot both steer the encoder, hence the
    // refusal.
    if (auto t = o.values.find("--target-size"); t != o.values.end()) {
        if (o.values.count("--quality")) return UsageError("--target-size and --quality cannot be given together");
        if (job.losslessJpeg) return UsageError("--target-size and --lossless cannot be given together");
        // Convert names its output format; the other modes write JPEG results to the size, the rest as usual.
        if (job.mode == static_cast<int>(BatchMode::Convert) && job.formatItem != 0 && job.formatItem != 4)
            return UsageError("--target-size is for JPEG and WebP output");
        if (!ParseTargetSize(t->second, job.targetSizeKb, error)) return UsageError(error);
    }
    job.losslessTrim = Settings().JpegLosslessTrim != 0;

    if (from != o.values.end()) {
        std::string list;
        if (!ReadFileList(from->second, list)) {
            FileFailure(from->second, "cannot be read");
            return kFailed;
        }
        // Listed files follow those of the command line. The order matters when two files share a
        // result path, because the earlier one keeps it.
        for (std::string& f : SplitBatchFileList(list)) files.push_back(std::move(f));
    }

    const fs::path target(out->second);
    {
        std::error_code ec;
        // Makes the last level only; a missing parent makes it fail. The error code is not looked
        // at, since the test that follows accepts a folder that was there before and refuses
        // everything else.
        fs::create_directory(target, ec);
        if (!fs::is_directory(target, ec)) {
            FileFailure(out->second, "cannot create the folder");
            return kFailed;
        }
    }
    const bool replace = o.Has("--replace");
    // outputs[i] is the result path of files[i]. All paths are worked out before the run, so
    // clashes are known before any file is written.
    std::vector<fs::path> outputs;
    for (const std::string& f : files) outputs.push_back(BatchOutputPath(job, target, f));
    std::vector<bool> repeated = RepeatedOutputs(outputs);
    // The clashes are found in the whole list, before it is cut: every part fails the same files
    // as one run over all of it would.
    if (parts > 1) {
        // Moves this part's files to the front in their old order. If entries 1 and 3 of five
        // belong to the part, 1 goes to place 0 and 3 to place 1, kept ends at 2 and the vectors
        // are cut to two.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < files.size(); ++i)
            if (BatchShardOf(files[i], parts) == part) {
                // An entry already in its place is left alone: moving a string or path onto itself
                // may lose its contents.
                if (kept != i) {
                    files[kept] = std::move(files[i]);
                    outputs[kept] = std::move(outputs[i]);
                    repeated[kept] = repeated[i];
                }
                ++kept;
            }
        files.resize(kept);
        outputs.resize(kept);
        repeated.resize(kept);
    }
    // --progress json: one line per file on standard output, flushed as each file ends.
    std::mutex printing;
    // Called from the parallel loop as well as from the loop before it. The line is built outside
    // the lock, and written and flushed inside it, so lines of files that end together do not mix.
    const auto report = [&](const std::string& name, const char* result, double seconds) {
        if (!json) return;
        const std::string line = BatchProgressJson(name, result, seconds);
        const std::lock_guard lock(printing);
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    };

    // Each file is one task with a record of its own, printed in the order given.
    struct FileRecord {
        // Kept and Existed both mean that the result was there already: Kept, without --resume, is
        // named in the messages and counted, while Existed, under --resume, is passed over in
        // silence. Only ToRun is picked up by the parallel loop.
        enum class State { ToRun, Done, Kept, Existed, Failed } state = State::ToRun;
        // Why the file failed or was kept. It is filled for Existed too, where it is not printed.
        std::string reason;
        // This and the two fields below are notes on a result that was written, empty when there
        // is nothing to tell. The messages read them for Done files alone.
        std::string metadataDropped;
        std::string fellBack;
        std::string aboveTarget;
    };
    // Given its full size before the parallel run and not resized afterwards, so references into
    // it stay valid. Each task writes only its own record, which is why no lock is needed.
    std::vector<FileRecord> records(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Tested before the existing results, so a clash fails even with --replace; otherwise two
        // tasks could write the same path at once.
        if (repeated[i]) {
            records[i].state = FileRecord::State::Failed;
            records[i].reason =
                "its result would be written to " + outputs[i].string() + " like an earlier file's; skipped";
        } else if (!replace && Exists(outputs[i])) {
            // Results are written whole or not at all, so one that exists is one a run finished.
            records[i].state = resume ? FileRecord::State::Existed : FileRecord::State::Kept;
            records[i].reason = outputs[i].string() + " exists (--replace replaces it); kept";
        }
        // Files settled here are reported at once with a time of 0 seconds, because the parallel
        // loop skips them without a report.
        if (records[i].state != FileRecord::State::ToRun)
            report(files[i],
                   records[i].state == FileRecord::State::Failed ? "failed"
                   : records[i].state == FileRecord::State::Kept ? "kept"
                                                                 : "existed",
                   0.0);
    }
    // The files in flight are bounded by the memory their pictures take as well as by the threads.
    MemoryBudget budget(memoryBudget);
    // Counts every file of this part, the settled ones included, to match the number of rows given
    // to ParallelRows.
    progress.Begin("Kumirona", "batch", static_cast<int>(files.size()));
    ParallelRows(static_cast<int>(files.size()), std::int64_t{1} << 30, progress, [&](int first, int last) {
        for (int i = first; i < last; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            FileRecord& record = records[k];
            if (record.state != FileRecord::State::ToRun) continue;
            // Must stay a named variable: the claim on the budget lasts until the end of this pass
            // and so covers decoding and writing. A file with an unreadable header claims 0 bytes.
            const MemoryBudget::Hold hold = budget.Take(BatchFileBytes(files[k]));
            // Started after the memory is claimed, so the reported seconds cover the work on the
            // file and not the wait for its share.
            const auto start = std::chrono::steady_clock::now();
            BatchOutcome outcome = RunBatchFile(job, files[k], outputs[k], PluginPicture);
            // Any outcome other than Written is a failure, so a result kind added later would
            // count as one until it is handled here.
            record.state =
                outcome.result == BatchImageResult::Written ? FileRecord::State::Done : FileRecord::State::Failed;
            report(files[k], record.state == FileRecord::State::Done ? "done" : "failed",
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            record.reason = std::move(outcome.reason);
            record.metadataDropped = std::move(outcome.metadataDropped);
            record.fellBack = std::move(outcome.fellBack);
            record.aboveTarget = std::move(outcome.aboveTarget);
        }
    });
    progress.End();
    // Only a failed file sets the status. The totals are set against files.size(), which is this
    // part's share and not the whole list when --shard is used.
    int status = 0, kept = 0, withoutMetadata = 0;
    // Runs on one thread after all tasks have ended, so the messages follow the order of the list
    // whatever order the files finished in.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileRecord& record = records[i];
        switch (record.state) {
        case FileRecord::State::Failed:
            FileFailure(files[i], record.reason);
            status = kFailed;
            break;
        case FileRecord::State::Kept:
            FileFailure(files[i], record.reason);
            ++kept;
            break;
        case FileRecord::State::Done:
            // A written result may get several of these notes, for example a fallback and lost
            // metadata, and still leaves the status at 0.
            if (!record.fellBack.empty())
                FileFailure(files[i], "fell back to decoding and encoding: " + record.fellBack);
            if (!record.aboveTarget.empty()) FileFailure(outputs[i].string(), record.aboveTarget);
            if (!record.metadataDropped.empty()) {
                FileFailure(files[i],
                            outputs[i].string() + " written without its photo metadata: " + record.metadataDropped);
                ++withoutMetadata;
            }
            break;
        case FileRecord::State::Existed:
        case FileRecord::State::ToRun: break;
        }
    }
    // An existing result is kept, not a failure: a rerun over done work exits 0.
    if (kept > 0)
        std::fprintf(stderr,
                     "kumirona-cli: %d of %zu results existed already and were kept (--replace replaces them)\n", kept,
                     files.size());
    if (withoutMetadata > 0)
        std::fprintf(stderr, "kumirona-cli: %d of %zu results were written without their photo metadata\n",
                     withoutMetadata, files.size());
    return status;
}

// Builds one rule and one list of items, then either plays the renames through on paper
// (--dry-run) or hands them to RunSerialRename. The status is 1 as soon as one file could not take
// its new name.
int Rename(const std::vector<std::string>& args)
{
    Options o;
    std::string error;
    if (!ParseOptions(std::span(args).subspan(1), args[0],
                      {{"--prefix", true},
                       {"--start", true},
                       {"--digits", true},
                       {"--dry-run", false},
                       {"--threads", true},
                       {"--settings", true}},
                      o, error) ||
        !ApplyGlobals(o, error))
        return UsageError(error);
    if (o.words.empty()) return UsageError("rename needs at least one FILE");
    RenameRuleValues rule;
    if (auto p = o.values.find("--prefix"); p != o.values.end()) rule.prefix = p->second;
    // The rule's own check decides; the lines below only choose the wording. An unknown field is
    // looked for first, then a leading dot, and whatever is left is reported as a slash.
    if (!RenameRuleRefusal(rule).empty()) {
        if (const std::string field = UnknownPrefixField(rule.prefix); !field.empty())
            return UsageError("--prefix: unknown field " + field +
                              " (the fields are {date}, {time}, {name} and {camera})");
        return UsageError(rule.prefix.starts_with('.') ? "--prefix cannot start with \".\" (the names would be hidden)"
                                                       : "--prefix cannot hold \"/\"");
    }
    int start = 1, digits = 3;
    if (auto s = o.values.find("--start"); s != o.values.end())
        if (!ParseWholeNumber("--start", s->second, 0, 2147483647, start, error)) return UsageError(error);
    if (auto d = o.values.find("--digits"); d != o.values.end())
        if (!ParseWholeNumber("--digits", d->second, 1, 4, digits, error)) return UsageError(error);
    // The rule takes the start number as text and the digits as an item counted from 0, so 1 to 4
    // digits become 0 to 3 and the default of 3 becomes 2.
    rule.startText = std::to_string(start);
    rule.digitItem = digits - 1;

    std::vector<RenameItem> items;
    for (const std::string& f : o.words) {
        const fs::path thumb = ThumbnailPathBeside(f);
        // A thumbnail goes along with its image only when it is one of ours. A user's own file
        // with that extension is replaced by an empty path and so is not offered for renaming.
        items.push_back({f, IsOurThumbnailFile(thumb) ? thumb : fs::path()});
    }
    int status = 0;
    if (o.Has("--dry-run")) {
        // The renames in order, as they would find the folder: names given up by earlier renames are
        // free again, names they took are taken.
        std::set<fs::path> vacated, created;
        // The number follows the position in the list, so a file that is missing or would be
        // skipped still uses up its number. With --start 5 the third file gets 7 even if the
        // second one fails.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const fs::path& image = items[i].image;
            // Added as long long, because the start may be the largest int and the second file
            // would already overflow it.
            const std::string base = SerialBaseNameFor(rule.prefix, image, digits,
                                                       static_cast<long long>(start) + static_cast<long long>(i));
            const fs::path to = image.parent_path() / (base + ExtensionOf(image));
            // A file listed twice is missing the second time if its first entry gave it a new
            // name, although it is still on the disk.
            const bool present = Exists(image) && !vacated.count(image);
            // Keeping its own name is no conflict. Otherwise a name is taken when it is on the
            // disk and not given up, or when an earlier rename took it. If a.jpg becomes b.jpg, a
            // later c.jpg may become a.jpg: the disk still shows a.jpg, but it is in vacated.
            const bool taken = to != image && ((Exists(to) && !vacated.count(to)) || created.count(to));
            if (!present) {
                FileFailure(image.string(), "no such file");
                status = kFailed;
            } else if (taken) {
                FileFailure(image.string(), to.string() + " exists; would be skipped");
                status = kFailed;
            } else {
                std::printf("%s -> %s\n", image.c_str(), to.c_str());
                // An unchanged name frees nothing and takes nothing, so the sets stay as they are.
                if (to != image) {
                    vacated.insert(image);
                    created.insert(to);
                    // A name given up earlier and now taken again is occupied once more; left in
                    // vacated, a later entry with that path would be reported as missing.
                    vacated.erase(to);
                }
            }
        }
        return status;
    }
    // Every outcome gets a line: renames on standard output, files that kept their name on
    // standard error.
    for (const RenameOutcome& r : RunSerialRename(items, fs::path(), rule)) {
        switch (r.result) {
        case FileOpResult::Done: std::printf("%s -> %s\n", r.image.c_str(), r.newImage.c_str()); break;
        case FileOpResult::Exists:
            FileFailure(r.image.string(), r.newImage.string() + " exists; skipped");
            status = kFailed;
            break;
        case FileOpResult::Failed:
            FileFailure(r.image.string(), std::string("cannot be renamed: ") + std::strerror(errno));
            status = kFailed;
            break;
        }
    }
    return status;
}

// Collects the images of a folder, brings a thumbnail of each into the catalogue folder and writes
// the page that shows them. The thumbnails are made new at the wanted size or copied from the ones
// the browser keeps.
int Catalogue(const std::vector<std::string>& args)
{
    Options o;
    std::string error;
    if (!ParseOptions(std::span(args).subspan(1), args[0],
                      {{"--out", true},
                       {"--name", true},
                       {"--title", true},
                       {"--columns", true},
                       {"--links", false},
                       {"--links-by-name", false},
                       {"--new-thumbnails", false},
                       {"--size", true},
                       {"--threads", true},
                       {"--settings", true}},
                      o, error) ||
        !ApplyGlobals(o, error))
        return UsageError(error);
    if (o.words.size() != 1) return UsageError("catalogue needs one DIR");
    const fs::path source(o.words[0]);
    // Without --out the page and its thumbnails go into the image folder itself.
    const fs::path catalogue(o.values.count("--out") ? o.values["--out"] : o.words[0]);
    const std::string pageName = CataloguePageName(o.values.count("--name") ? o.values["--name"] : "index");
    if (pageName.empty()) return UsageError("--name needs a file name");
    CatalogueOptions page;
    page.title = o.values.count("--title") ? o.values["--title"] : "";
    if (auto c = o.values.find("--columns"); c != o.values.end())
        if (!ParseWholeNumber("--columns", c->second, 1, 99, page.columns, error)) return UsageError(error);
    page.nameOnly = o.Has("--links-by-name");
    // Asking for links by name switches links on, so --links need not be given as well.
    page.links = page.nameOnly || o.Has("--links");
    // Used only when new thumbnails are made. Giving --size forces that below, so a size from the
    // command line is not lost to a copy of existing ones.
    int side = 100;
    if (auto s = o.values.find("--size"); s != o.values.end())
        if (!ParseWholeNumber("--size", s->second, 1, kShownThumbnailMaxSide, side, error)) return UsageError(error);
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        FileFailure(source.string(), "not a folder");
        return kFailed;
    }
    if (!fs::is_directory(catalogue, ec)) {
        // Makes missing parents too, unlike the output folder of a batch, where only the last
        // level is made.
        fs::create_directories(catalogue, ec);
        if (ec || !fs::is_directory(catalogue, ec)) {
            FileFailure(catalogue.string(), fs::exists(catalogue) ? "not a folder" : "cannot be made: " + ec.message());
            return kFailed;
        }
    }

    const BrowserSettings settings = LoadBrowserSettings();
    // Any one of the three is enough: the flag, an explicit size, or the stored setting.
    const bool makeNew = o.Has("--new-thumbnails") || o.values.count("--size") || settings.RemakeSN == 1;
    const std::vector<fs::path> images = CollectCatalogueImages(source, settings.EnableFile);
    std::vector<CatalogueItem> items;
    if (makeNew) {
        items = MakeCatalogueThumbnails(images, catalogue, side, PluginPicture);
    } else {
        // The thumbnails made current first, where the browser keeps them: beside the images, or
        // in the folder's archive and, unpacked, in a work folder of this run (in the cache folder,
        // where a later run clears it if this one is killed).
        PrivateThumbnailFolder cache("catalogue");
        // An empty path means that the private folder could not be made. The command stops here,
        // before thumbnails are built or the page is written.
        if (cache.Folder().empty()) {
            FileFailure(PrivateThumbnailFolder::RunsFolder().string(), "cannot make a work folder");
            return kFailed;
        }
        ThumbnailBuildOptions build;
        build.thumbSave = settings.ThumbSave;
        build.enableFile = settings.EnableFile;
        // The run's private folder, so unpacked thumbnails do not end up in the user's own
        // thumbnail cache.
        build.cacheFolder = cache.Folder();
        build.fallback = PluginPicture;
        ThumbnailBuildObserver quiet;
        RunThumbnailBuild(source, build, {}, quiet);
        // Must happen inside this block, because cache removes its folder and everything in it
        // when it goes out of scope. With ThumbSave 0 the thumbnails lie beside the images, so
        // they are copied from source; otherwise they come from the work folder.
        items = settings.ThumbSave == 0 ? CopyMadeThumbnails(images, source, catalogue)
                                        : CopyCachedThumbnails(images, cache.Folder(), catalogue);
    }
    const fs::path pagePath = catalogue / pageName;
    // Written after the thumbnails are in place. If it fails, the path is not printed, but
    // thumbnails already brought into the folder stay there.
    if (!WriteCataloguePage(pagePath, BuildCataloguePage(items, page))) {
        FileFailure(pagePath.string(), "cannot be written");
        return kFailed;
    }
    int status = 0;
    // An image without a thumbnail does not hold back the page: the page is already written and
    // its path is still printed, but the status becomes 1.
    for (const CatalogueItem& item : items)
        if (!IsRegularFile(item.thumbnail)) {
            FileFailure(item.image.string(), "no thumbnail could be made");
            status = kFailed;
        }
    std::printf("%s\n", pagePath.c_str());
    return status;
}

} // namespace

// Returns the process's exit status: 0 when no file failed, 1 when something did, 2 for a refused
// command line. args starts with the command word itself, as it does for the two commands below.
int BatchCommand(const std::vector<std::string>& args, Progress& progress)
{
    return Batch(args, progress);
}

int RenameCommand(const std::vector<std::string>& args)
{
    return Rename(args);
}

int CatalogueCommand(const std::vector<std::string>& args)
{
    return Catalogue(args);
}

} // namespace cli
