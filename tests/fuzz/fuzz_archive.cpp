// Fuzz target: the thumbnail archive reader. Each input is unpacked into a fresh folder inside a
// private sandbox; afterwards every path in the sandbox must lie inside that folder, be a regular
// file with a ".sam" name, at most 1 MiB, not empty and not only spaces, and no temporary file
// may be left behind. The listing-only read must agree on the result.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "browser/archive.h"
#include "browser/thumbnail_store.h"
#include "imagekit/atomic_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Sandbox()
{
    static const fs::path sandbox = [] {
        fs::path made = kit::MakeTemporaryFolder("kumirona-fuzz-archive-");
        if (made.empty()) std::abort();
        return made;
    }();
    return sandbox;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const fs::path sandbox = Sandbox();
    const fs::path dst = sandbox / "inner" / "dst";
    std::error_code ec;
    fs::remove_all(sandbox / "inner", ec);
    fs::create_directories(dst);

    std::vector<ArchiveEntry> entries;
    const int r = ReadThumbnailArchiveBytes(data, size, dst, true, &entries);
    std::vector<ArchiveEntry> listed;
    const int l = ReadThumbnailArchiveBytes(data, size, {}, false, &listed);
    Require(r == l, "extracting and listing disagree on the result");
    Require(entries.size() == listed.size(), "extracting and listing disagree on the entries");
    Require(entries.size() <= static_cast<std::size_t>(kArchiveMaxEntries), "more entries than the cap");

    std::size_t written = 0;
    for (const ArchiveEntry& e : entries)
        if (e.fate == ArchiveEntryFate::Written) ++written;
    std::size_t found = 0;
    for (fs::recursive_directory_iterator it(sandbox, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(sandbox);
        if (rel == "inner" || rel == "inner/dst") continue;
        Require(it->path().parent_path() == dst, "a path was created outside the destination");
        Require(it->is_regular_file() && !it->is_symlink(), "something other than a regular file was created");
        const std::string name = it->path().filename().string();
        Require(IsSafeArchiveName(name), "a file with an unsafe name was created");
        const auto bytes = fs::file_size(it->path());
        Require(bytes > 0 && bytes <= kArchiveMaxEntryBytes, "an empty or oversized entry was left");
        std::ifstream in(it->path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Require(!std::all_of(content.begin(), content.end(), [](char c) { return c == ' '; }),
                "a placeholder entry was left");
        ++found;
    }
    // Two entries of one name leave one file.
    Require(found <= written, "more files than entries written");
    Require(written == 0 || found >= 1, "an entry said written left no file");
    return 0;
}
