/*
 * Checks the writer and the reader of the thumbnail archive against bytes put together by hand. An
 * archive is a 32-bit little-endian count followed by entries, each a zero-terminated name, a date
 * of 10 characters, a time of 8, a 32-bit size and the data. The small builders below make such
 * bytes, whole or spoiled, and the tests hand them to the reader as a file or from memory. The
 * reader gives one result for the archive and, on request, a fate for each entry; the tests
 * compare these with what is really in the destination folder. An empty destination path makes the
 * reader list without writing.
 */
#include "browser/archive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include "browser/thumbnail_store.h"
#include "tests/browser/browser_support.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

// Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00.
std::string Le32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
}

// Date and time carry no length or terminator, so they must be exactly 10 and 8 characters or all
// later fields shift. The size is taken from the data, so an entry that lies about its size has to
// be pieced together by hand.
std::string Entry(const std::string& name, const std::string& date, const std::string& time, const std::string& data)
{
    return name + std::string(1, '\0') + date + time + Le32(static_cast<std::uint32_t>(data.size())) + data;
}

// A JPEG-like payload (the reader does not decode it).
std::string Jpegish(char fill, std::size_t n = 40)
{
    // The length 3 takes just the opening marker bytes; with the default fill the payload is 43
    // bytes, and with n = 0 it is 3, which is still not empty.
    return std::string("\xFF\xD8\xFF", 3) + std::string(n, fill);
}

TEST(ThumbnailArchive, WriterBytesAsTheFormatSays)
{
    TempDir dir;
    const fs::path src = dir / "cache";
    fs::create_directory(src);
    WriteBytes(src / "IMG_0001.sam", Jpegish('a'));
    WriteBytes(src / "b.SAM", Jpegish('b', 3));
    WriteBytes(src / "other.txt", "not packed");
    // A folder whose name ends in .sam: the extension alone does not get something packed, and the
    // count stays 2.
    fs::create_directory(src / "dir.sam");
    // The modification times go into the archive as local time, so they are fixed here to make the
    // expected bytes predictable.
    SetModified(src / "IMG_0001.sam", LocalTime(2024, 3, 5, 6, 7, 8));
    SetModified(src / "b.SAM", LocalTime(1999, 12, 31, 23, 59, 59));
    // The archive is written beside the source folder, not into it, so it does not change the
    // listing that is walked below.
    ASSERT_EQ(WriteThumbnailArchive(dir / kArchiveName, src), 0);

    std::string expected = Le32(2);
    // The order of a directory_iterator is unspecified, so the expected bytes are built by walking
    // the same unchanged folder instead of assuming an order of names.
    for (const auto& e : fs::directory_iterator(src)) { // the folder's own order
        const std::string name = e.path().filename().string();
        if (name == "IMG_0001.sam") expected += Entry(name, "2024/03/05", "06:07:08", Jpegish('a'));
        if (name == "b.SAM") expected += Entry(name, "1999/12/31", "23:59:59", Jpegish('b', 3));
    }
    EXPECT_EQ(ReadBytes(dir / kArchiveName), expected);
}

TEST(ThumbnailArchive, RoundTripKeepsBytesAndTimes)
{
    TempDir dir;
    const fs::path src = dir / "src", dst = dir / "dst";
    fs::create_directory(src);
    fs::create_directory(dst);
    const std::time_t when = LocalTime(2021, 2, 28, 13, 14, 15);
    // Sizes run from 3 to 403 bytes and times lie one second apart, so entries mixed up with each
    // other would be noticed.
    for (int i = 0; i < 5; ++i) {
        const fs::path f = src / ("t" + std::to_string(i) + ".sam");
        WriteBytes(f, Jpegish(static_cast<char>('a' + i), static_cast<std::size_t>(100 * i)));
        SetModified(f, when + i);
    }
    ASSERT_EQ(WriteThumbnailArchive(dir / "a.mxa", src), 0);
    std::vector<ArchiveEntry> entries;
    EXPECT_EQ(ReadThumbnailArchive(dir / "a.mxa", dst, true, &entries), kArchiveOk);
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const std::string name = "t" + std::to_string(i) + ".sam";
        EXPECT_EQ(ReadBytes(dst / name), ReadBytes(src / name));
        EXPECT_EQ(ModifiedOf(dst / name), when + i); // stays fresh across the round trip
    }
    // Written again from the unpacked files, the archive is the same byte for byte.
    ASSERT_EQ(WriteThumbnailArchive(dir / "b.mxa", dst), 0);
    // With no destination this second read only lists, which is enough to count the entries.
    std::vector<ArchiveEntry> again;
    ReadThumbnailArchive(dir / "b.mxa", {}, false, &again);
    ASSERT_EQ(again.size(), 5u);
    // Sizes are compared here, not contents: the two folders may be walked in different orders,
    // and the total length does not depend on that order.
    EXPECT_EQ(fs::file_size(dir / "a.mxa"), fs::file_size(dir / "b.mxa"));
}

TEST(ThumbnailArchive, UnreadableThumbnailBecomesSpacesAndIsNotUnpacked)
{
    // Has to be in force before the chmod below, since root reads a file whatever its mode.
    PermissionsApply apply; // as root the file would stay readable
    TempDir dir;
    const fs::path src = dir / "src", dst = dir / "dst";
    fs::create_directory(src);
    fs::create_directory(dst);
    WriteBytes(src / "x.sam", Jpegish('x', 7));
    ::chmod((src / "x.sam").c_str(), 0);
    // One unreadable thumbnail does not fail the archive: the writer still returns 0.
    ASSERT_EQ(WriteThumbnailArchive(dir / "a.mxa", src), 0);
    const std::string bytes = ReadBytes(dir / "a.mxa");
    // The thumbnail had 3 + 7 = 10 bytes and its data comes last in the archive, so the final 10
    // bytes are the spaces standing in for it.
    EXPECT_EQ(bytes.substr(bytes.size() - 10), std::string(10, ' '));
    std::vector<ArchiveEntry> entries;
    EXPECT_EQ(ReadThumbnailArchive(dir / "a.mxa", dst, true, &entries), kArchiveOk);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].fate, ArchiveEntryFate::Placeholder);
    EXPECT_EQ(FileCount(dst), 0);
}

TEST(ThumbnailArchive, EmptyNamesArePassedOver)
{
    TempDir dir;
    const std::string ok = Entry("a.sam", "2020/01/02", "03:04:05", Jpegish('a'));
    // A lone zero byte before an entry does not use up the count: the count is 1, and a.sam is
    // still read and written.
    std::string once = Le32(1) + std::string(1, '\0') + ok;
    EXPECT_EQ(
        ReadThumbnailArchiveBytes(reinterpret_cast<const std::uint8_t*>(once.data()), once.size(), dir.path(), true),
        kArchiveOk);
    EXPECT_TRUE(fs::exists(dir / "a.sam"));
    // Two in a row: that entry has no name, so its data is passed over and the read goes on.
    const std::string twice = Le32(2) + std::string(1, '\0') + Entry("", "2020/01/02", "03:04:05", Jpegish('n')) +
                              Entry("b.sam", "2020/01/02", "03:04:05", Jpegish('b'));
    std::vector<ArchiveEntry> entries;
    EXPECT_EQ(ReadThumbnailArchiveBytes(reinterpret_cast<const std::uint8_t*>(twice.data()), twice.size(), dir.path(),
                                        true, &entries),
              kArchiveOk);
    // The first zero byte is passed over and the second is the entry's own empty name, so the
    // nameless entry does count, which makes two with b.sam.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fate, ArchiveEntryFate::UnsafeName);
    EXPECT_EQ(ReadBytes(dir / "b.sam"), Jpegish('b'));
}

// One archive with the overall result and the files it should leave. The name becomes part of the
// test's name, so it may contain only letters, digits and underscores.
struct HostileCase {
    const char* name;
    std::string bytes;
    int result;
    std::vector<std::string> kept; // files expected in the destination afterwards
};

class HostileArchive : public ::testing::TestWithParam<HostileCase> {};

// Every hostile archive is read into dst inside a sandbox; nothing may appear anywhere else in
// the sandbox, and dst holds exactly the kept files.
TEST_P(HostileArchive, NothingOutsideAndNoBadEntryLeft)
{
    const HostileCase& c = GetParam();
    TempDir sandbox;
    // The destination lies three levels down, so a name that climbs one or two folders up would
    // still land inside the sandbox, where the walk below finds it.
    const fs::path dst = sandbox / "a" / "b" / "dst";
    fs::create_directories(dst);
    WriteBytes(sandbox / "a" / "b" / "evil.mxa", c.bytes);
    EXPECT_EQ(ReadThumbnailArchive(sandbox / "a" / "b" / "evil.mxa", dst, true), c.result);
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(sandbox.path())) {
        const fs::path rel = fs::relative(e.path(), sandbox.path());
        // Leaves out what the test itself created; whatever remains was written by the reader.
        if (rel == "a" || rel == "a/b" || rel == "a/b/dst" || rel == "a/b/evil.mxa") continue;
        found.push_back(rel.string());
    }
    // The walk has no fixed order, so the paths are sorted before they are compared.
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected;
    for (const std::string& k : c.kept) expected.push_back("a/b/dst/" + k);
    EXPECT_EQ(found, expected);
}

// A date and a time the reader accepts, so that a case fails only over the field it spoils.
const std::string kGoodDate = "2020/01/02";
const std::string kGoodTime = "03:04:05";

std::string Good(const std::string& name)
{
    return Entry(name, kGoodDate, kGoodTime, Jpegish('g'));
}

std::vector<HostileCase> HostileCases()
{
    const std::string ok = Good("ok.sam");
    // The cases fall into two groups. An unusable name, empty or blank data, or data above 1 MiB
    // costs only that entry: the read goes on and a following ok.sam is kept. A broken count, date
    // or time, or an end that comes too early, stops the read with its own result, and entries
    // finished before that stay. A count of 0x7FFFFFFF is taken at its word until no further name
    // is found, while 0x80000000 is negative as a signed number and is refused at once.
    std::vector<HostileCase> cases = {
        {"dot_dot_slash", Le32(2) + Good("../escape.sam") + ok, kArchiveOk, {"ok.sam"}},
        {"deep_traversal", Le32(1) + Good("../../../../../../tmp/x.sam"), kArchiveOk, {}},
        {"absolute", Le32(2) + Good("/tmp/kumirona-abs.sam") + ok, kArchiveOk, {"ok.sam"}},
        {"slash_inside", Le32(1) + Good("sub/x.sam"), kArchiveOk, {}},
        {"backslash_inside", Le32(1) + Good("..\\x.sam"), kArchiveOk, {}},
        {"dot", Le32(1) + Good("."), kArchiveOk, {}},
        {"dot_dot", Le32(1) + Good(".."), kArchiveOk, {}},
        {"not_sam", Le32(2) + Good("run.sh") + ok, kArchiveOk, {"ok.sam"}},
        {"only_extension", Le32(1) + Good(".sam"), kArchiveOk, {}},
        {"size_zero", Le32(2) + Entry("zero.sam", kGoodDate, kGoodTime, "") + ok, kArchiveOk, {"ok.sam"}},
        {"placeholder",
         Le32(2) + Entry("sp.sam", kGoodDate, kGoodTime, std::string(300, ' ')) + ok,
         kArchiveOk,
         {"ok.sam"}},
        {"huge_size",
         Le32(2) + ok + "big.sam" + std::string(1, '\0') + kGoodDate + kGoodTime + Le32(0xFFFFFFFFu),
         kArchiveDataShort,
         {"ok.sam"}},
        {"over_one_mebibyte",
         Le32(2) + Entry("big.sam", kGoodDate, kGoodTime, std::string((1u << 20) + 1, 'x')) + ok,
         kArchiveOk,
         {"ok.sam"}},
        {"count_huge", Le32(0x7FFFFFFF) + ok, kArchiveBadName, {"ok.sam"}},
        {"count_negative", Le32(0x80000000u) + ok, kArchiveBadCount, {}},
        {"bytes_after_the_last", Le32(1) + ok + "junk", kArchiveTrailingData, {"ok.sam"}},
        {"empty_file", "", kArchiveBadName, {}},
        {"cut_in_count", "\x01\x00", kArchiveBadName, {}},
        {"long_name", Le32(1) + std::string(2000, 'a') + ".sam" + std::string(1, '\0'), kArchiveBadName, {}},
        {"bad_date", Le32(1) + Entry("d.sam", "2020-01-02", kGoodTime, Jpegish('d')), kArchiveBadDate, {}},
        {"impossible_date", Le32(1) + Entry("d.sam", "2021/02/29", kGoodTime, Jpegish('d')), kArchiveBadDate, {}},
        {"bad_time", Le32(1) + Entry("t.sam", kGoodDate, "25:00:00", Jpegish('t')), kArchiveBadTime, {}},
    };
    // The second entry cut in each of its fields: the first stays, nothing of the second.
    const std::string second = Good("cut.sam");
    // The name and its zero byte, 7 + 1 = 8, so the date starts at offset 8 of the entry, the time
    // at 18, the size at 26 and the data at 30.
    const std::size_t nameEnd = std::strlen("cut.sam") + 1;
    const struct {
        const char* name;
        // How many bytes of the second entry are left. For the date 8 + 4 = 12 keeps four of its
        // ten characters, and for the size 8 + 18 + 2 = 28 keeps two of its four bytes.
        std::size_t keep;
        int result;
    } cuts[] = {
        {"cut_in_name", 3, kArchiveBadName},
        {"cut_in_date", nameEnd + 4, kArchiveBadDate},
        {"cut_in_time", nameEnd + 10 + 3, kArchiveBadTime},
        {"cut_in_size", nameEnd + 18 + 2, kArchiveBadSize},
        {"cut_in_data", second.size() - 5, kArchiveDataShort},
    };
    // The count still says 2, so the reader does go for the second entry and runs out of bytes
    // inside the chosen field.
    for (const auto& cut : cuts)
        cases.push_back({cut.name, Le32(2) + ok + second.substr(0, cut.keep), cut.result, {"ok.sam"}});
    return cases;
}

// Names each instance after its case, so a failure shows the case and not just an index.
INSTANTIATE_TEST_SUITE_P(Archive, HostileArchive, ::testing::ValuesIn(HostileCases()),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ThumbnailArchive, SymlinkAtAnEntryNameIsReplacedNotFollowed)
{
    TempDir dir;
    const fs::path dst = dir / "dst";
    fs::create_directory(dst);
    WriteBytes(dir / "victim", "keep");
    // The link has the very name the entry will be unpacked to, so a plain open for writing would
    // go through it and overwrite the victim.
    fs::create_symlink(dir / "victim", dst / "ok.sam");
    const std::string bytes = Le32(1) + Good("ok.sam");
    EXPECT_EQ(ReadThumbnailArchiveBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), dst, true),
              kArchiveOk);
    EXPECT_EQ(ReadBytes(dir / "victim"), "keep");
    // The link itself has given way to a regular file, even though the entry was unpacked
    // normally.
    EXPECT_FALSE(fs::is_symlink(dst / "ok.sam"));
}

TEST(ThumbnailArchive, ListingAndNoReplaceExtraction)
{
    TempDir dir;
    const std::string bytes = Le32(2) + Good("a.sam") + Good("b.sam");
    WriteBytes(dir / "x.mxa", bytes);
    std::vector<ArchiveEntry> listed;
    EXPECT_EQ(ReadThumbnailArchive(dir / "x.mxa", {}, false, &listed), kArchiveOk);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].name, "b.sam");
    EXPECT_EQ(listed[1].date, kGoodDate);
    EXPECT_EQ(listed[1].time, kGoodTime);
    // The archive is still the only file in the folder, so listing wrote nothing.
    EXPECT_EQ(FileCount(dir.path()), 1);

    const fs::path dst = dir / "dst";
    fs::create_directory(dst);
    WriteBytes(dst / "a.sam", "mine");
    std::vector<ArchiveEntry> extracted;
    // Without replacing, a file that was there before keeps its content and its entry is marked
    // Exists; the next entry is written as usual.
    EXPECT_EQ(ReadThumbnailArchive(dir / "x.mxa", dst, false, &extracted), kArchiveOk);
    EXPECT_EQ(ReadBytes(dst / "a.sam"), "mine");
    EXPECT_EQ(extracted[0].fate, ArchiveEntryFate::Exists);
    EXPECT_EQ(extracted[1].fate, ArchiveEntryFate::Written);
    EXPECT_EQ(FileCount(dst), 2); // no temporary file left
    EXPECT_EQ(ReadThumbnailArchive(dir / "missing.mxa", dst, true), kArchiveCannotOpen);
    // A folder in place of the archive gives the same result as a path that does not exist.
    EXPECT_EQ(ReadThumbnailArchive(dir.path(), dst, true), kArchiveCannotOpen); // a folder
}

TEST(ThumbnailArchive, WriterNeverFollowsASymlinkAtTheArchive)
{
    TempDir dir;
    fs::create_directory(dir / "src");
    WriteBytes(dir / "src" / "a.sam", Jpegish('a'));
    WriteBytes(dir / "victim", "keep");
    fs::create_symlink(dir / "victim", dir / kArchiveName);
    ASSERT_EQ(WriteThumbnailArchive(dir / kArchiveName, dir / "src"), 0);
    EXPECT_EQ(ReadBytes(dir / "victim"), "keep");
    EXPECT_FALSE(fs::is_symlink(dir / kArchiveName));
    // The writer does not create folders: where the parent does not exist it returns 1.
    EXPECT_EQ(WriteThumbnailArchive(dir / "no" / "such" / kArchiveName, dir / "src"), 1);
}

// Of two entries of one name the later is kept, in the cache and when extracting beside files of
// the user's (which are still never replaced); listing says the same.
TEST(ThumbnailArchive, LaterEntryOfANameWins)
{
    TempDir dir;
    const std::string bytes = Le32(3) + Entry("a.sam", kGoodDate, kGoodTime, Jpegish('1')) +
                              Entry("a.sam", kGoodDate, kGoodTime, Jpegish('2')) +
                              Entry("mine.sam", kGoodDate, kGoodTime, Jpegish('3'));
    WriteBytes(dir / "x.mxa", bytes);
    // Each pass has its own folder, out or cache, so the second does not start with the files of
    // the first.
    for (const bool replace : {false, true}) {
        const fs::path dst = dir / (replace ? "cache" : "out");
        fs::create_directory(dst);
        // There before the read, unlike a.sam, which the archive itself brings twice. Only this
        // file depends on the replace flag.
        WriteBytes(dst / "mine.sam", "user's");
        std::vector<ArchiveEntry> entries;
        EXPECT_EQ(ReadThumbnailArchive(dir / "x.mxa", dst, replace, &entries), kArchiveOk);
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_EQ(ReadBytes(dst / "a.sam"), Jpegish('2')) << replace;
        // The first a.sam is marked as overtaken even when replacing is off, because that ban
        // covers files that were there before and not those written in the same read.
        EXPECT_EQ(entries[0].fate, ArchiveEntryFate::Replaced);
        EXPECT_EQ(entries[1].fate, ArchiveEntryFate::Written);
        EXPECT_EQ(ReadBytes(dst / "mine.sam"), replace ? Jpegish('3') : "user's");
        EXPECT_EQ(FileCount(dst), 2);
    }
    std::vector<ArchiveEntry> listed;
    EXPECT_EQ(ReadThumbnailArchive(dir / "x.mxa", {}, false, &listed), kArchiveOk);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].fate, ArchiveEntryFate::Replaced);
    // A listing has Listed where an extraction has Written; the overtaken entry reads Replaced in
    // both.
    EXPECT_EQ(listed[1].fate, ArchiveEntryFate::Listed);
}

// Listing judges every entry as extracting does: "ok" only for what extracting writes.
TEST(ThumbnailArchive, ListingUsesTheExtractorsRules)
{
    TempDir dir;
    // The entry cut short has to be last, since the read ends there. Its header takes 9 + 1 + 18 +
    // 4 = 32 bytes, so a length of 36 leaves 4 of its 43 bytes of data.
    const std::string bytes = Le32(7) + Good("ok.sam") + Good("../up.sam") + Good("x.txt") +
                              Entry("zero.sam", kGoodDate, kGoodTime, "") +
                              Entry("sp.sam", kGoodDate, kGoodTime, std::string(5000, ' ')) +
                              Entry("big.sam", kGoodDate, kGoodTime, std::string((1u << 20) + 1, 'x')) +
                              Entry("short.sam", kGoodDate, kGoodTime, Jpegish('s')).substr(0, 36);
    WriteBytes(dir / "x.mxa", bytes);
    std::vector<ArchiveEntry> listed, extracted;
    const int listResult = ReadThumbnailArchive(dir / "x.mxa", {}, false, &listed);
    fs::create_directory(dir / "dst");
    const int extractResult = ReadThumbnailArchive(dir / "x.mxa", dir / "dst", false, &extracted);
    EXPECT_EQ(listResult, kArchiveDataShort);
    EXPECT_EQ(extractResult, kArchiveDataShort);
    ASSERT_EQ(listed.size(), 7u);
    ASSERT_EQ(extracted.size(), 7u);
    EXPECT_EQ(listed[0].fate, ArchiveEntryFate::Listed);
    EXPECT_EQ(extracted[0].fate, ArchiveEntryFate::Written);
    // Starts at 1 because the good entry differs by design, Listed against Written; the other six
    // must have the same fate in both.
    for (std::size_t i = 1; i < 7; ++i) EXPECT_EQ(listed[i].fate, extracted[i].fate) << listed[i].name;
    EXPECT_EQ(listed[4].fate, ArchiveEntryFate::Placeholder);
    EXPECT_EQ(listed[6].fate, ArchiveEntryFate::CutShort);
}

// Entries of gigabytes in a sparse file are passed over by their headers, not read.
TEST(ThumbnailArchive, HugeEntriesOfASparseArchiveArePassedOver)
{
    TempDir dir;
    const fs::path archive = dir / "huge.mxa";
    // Just under 4 GiB, so the two large entries together span almost 8 GiB of file that is never
    // filled with data.
    const std::uint32_t huge = 0xFFFFFF00u;
    const std::string head = Le32(3) + "big1.sam" + std::string(1, '\0') + kGoodDate + kGoodTime + Le32(huge);
    WriteBytes(archive, head);
    const std::string second = "big2.sam" + std::string(1, '\0') + kGoodDate + kGoodTime + Le32(huge);
    const std::string last = Good("ok.sam");
    {
        // Mode r+b keeps the header already written, where wb would empty the file.
        std::FILE* f = std::fopen(archive.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        // The first entry's data begins right after head, so the next header belongs exactly huge
        // bytes further on. The gap is left unwritten and reads as zeros.
        ASSERT_EQ(::fseeko(f, static_cast<off_t>(head.size()) + huge, SEEK_SET), 0);
        std::fwrite(second.data(), 1, second.size(), f);
        // Two data blocks lie before the last entry. The factor is made off_t before multiplying,
        // since twice huge would wrap in 32 bits.
        ASSERT_EQ(::fseeko(f, static_cast<off_t>(head.size() + second.size()) + 2 * off_t{huge}, SEEK_SET), 0);
        std::fwrite(last.data(), 1, last.size(), f);
        // Closing flushes the buffered headers, so the reader below finds them in the file.
        std::fclose(f);
    }
    std::vector<ArchiveEntry> listed;
    EXPECT_EQ(ReadThumbnailArchive(archive, {}, false, &listed), kArchiveOk);
    ASSERT_EQ(listed.size(), 3u);
    // The reader reaches the third entry only if it moves on by the full size of each entry it
    // refuses, beyond what 32 bits can address.
    EXPECT_EQ(listed[0].fate, ArchiveEntryFate::TooLarge);
    EXPECT_EQ(listed[1].fate, ArchiveEntryFate::TooLarge);
    EXPECT_EQ(listed[2].fate, ArchiveEntryFate::Listed);
    fs::create_directory(dir / "dst");
    EXPECT_EQ(ReadThumbnailArchive(archive, dir / "dst", false), kArchiveOk);
    EXPECT_TRUE(fs::exists(dir / "dst" / "ok.sam"));
}

// A time still to come is stored and unpacked as now, so that a later change of the image is seen.
TEST(ThumbnailArchive, TimesToComeCountAsNow)
{
    TempDir dir;
    fs::create_directory(dir / "src");
    fs::create_directory(dir / "dst");
    // Taken before unpacking, so the file's time can be held between this moment and the time of
    // the check.
    const std::time_t before = std::time(nullptr);
    const std::string bytes = Le32(1) + Entry("f.sam", "2099/12/31", "23:59:59", Jpegish('f'));
    EXPECT_EQ(
        ReadThumbnailArchiveBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), dir / "dst", true),
        kArchiveOk);
    EXPECT_GE(ModifiedOf(dir / "dst" / "f.sam"), before);
    EXPECT_LE(ModifiedOf(dir / "dst" / "f.sam"), std::time(nullptr));

    WriteBytes(dir / "src" / "g.sam", Jpegish('g'));
    // The same rule on the writing side: the date stored must not be the one the file carries.
    SetModified(dir / "src" / "g.sam", LocalTime(2099, 1, 1, 0, 0, 0));
    ASSERT_EQ(WriteThumbnailArchive(dir / "a.mxa", dir / "src"), 0);
    std::vector<ArchiveEntry> listed;
    ASSERT_EQ(ReadThumbnailArchive(dir / "a.mxa", {}, false, &listed), kArchiveOk);
    ASSERT_EQ(listed.size(), 1u);
    // Dates are written year first with fixed widths, so comparing them as text also compares them
    // in time.
    EXPECT_LT(listed[0].date, "2099");
}

} // namespace
