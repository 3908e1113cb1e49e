// The hand-over's pure parts: byte-exact file names, the socket folder, the socket probe, the
// peer check and the one failure message.

#include <gtest/gtest.h>

#include <QUrl>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "services/file_names.h"
#include "services/handover.h"
#include "services/handover_failures.h"
#include "tests/support/dib_builders.h"

namespace fs = std::filesystem;

namespace {

struct NameCase {
    const char* label;
    // Raw bytes that need not be valid UTF-8. In a literal, a hex escape swallows all hex digits
    // after it, so a byte such as \xE9 must be followed by another kind of character, like the dot
    // in these cases.
    std::string bytes;
};

class FileNameBytes : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameBytes, SurviveTheTripThroughAName)
{
    const std::string& bytes = GetParam().bytes;
    const QString name = NameFromBytes(bytes);
    EXPECT_EQ(BytesOfName(name), bytes);
    // U+DCE9 is a lone surrogate and not valid text, so it must not reach a name that is shown,
    // even where the internal name needs it to keep a byte.
    EXPECT_FALSE(DisplayName(name).contains(QChar(0xDCE9)));
}

// The byte E9 opens a three-byte sequence that the dot breaks off, and E3 81 lacks its third byte.
// C0 AF is an overlong form of a slash and must not turn into one. ED B3 A9 is how U+DCE9 itself
// would be encoded, so it must not be confused with a single raw E9.
INSTANTIATE_TEST_SUITE_P(Names, FileNameBytes,
                         ::testing::Values(NameCase{"ascii", "/tmp/a.jpg"}, NameCase{"utf8_japanese", "/tmp/写真.jpg"},
                                           NameCase{"latin1_byte", "/tmp/caf\xE9.jpg"},
                                           NameCase{"replacement_char_itself", "/tmp/caf\xEF\xBF\xBD.jpg"},
                                           NameCase{"encoded_surrogate", "/tmp/\xED\xB3\xA9.jpg"},
                                           NameCase{"overlong_slash", "/tmp/\xC0\xAF.jpg"},
                                           NameCase{"truncated_sequence_at_end", "/tmp/x\xE3\x81"},
                                           NameCase{"four_byte_emoji", "/tmp/\xF0\x9F\x98\x80.png"},
                                           NameCase{"line_feed", "/tmp/a\nb.jpg"}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST(FileNameBytes, DecoyWithTheReplacementCharacterStaysAnotherName)
{
    const QString real = NameFromBytes("/tmp/caf\xE9.jpg");
    const QString decoy = NameFromBytes("/tmp/caf\xEF\xBF\xBD.jpg");
    EXPECT_NE(real, decoy);
    // Because two different files can share one display name, that name is for showing and must
    // not be used to open a file.
    EXPECT_EQ(DisplayName(real), DisplayName(decoy)); // they only look alike
}

TEST(FileNameBytes, DroppedUrlKeepsItsBytes)
{
    // The escape %E9 has to become the single byte E9; decoding the URL as UTF-8 text first would
    // lose it.
    EXPECT_EQ(BytesOfName(NameFromUrl(QUrl(QStringLiteral("file:///tmp/caf%E9.jpg")))), "/tmp/caf\xE9.jpg");
    EXPECT_EQ(BytesOfName(NameFromUrl(QUrl(QStringLiteral("file:///tmp/%E5%86%99.jpg")))), "/tmp/写.jpg");
    EXPECT_EQ(BytesOfName(NameFromUrl(QUrl(QStringLiteral("file:///tmp/a%20b.jpg")))), "/tmp/a b.jpg");
    EXPECT_TRUE(NameFromUrl(QUrl(QStringLiteral("https://example.org/a.jpg"))).isEmpty());
    // A zero byte would end the path early in system calls, which would then see /tmp/a, so the
    // whole URL is refused with an empty name.
    EXPECT_TRUE(NameFromUrl(QUrl(QStringLiteral("file:///tmp/a%00b.jpg"))).isEmpty());
}

TEST(FileNameBytes, DialogNameMustNameExactlyOneFile)
{
    TempDir dir;
    const std::string real = (dir / "caf\xE9.bmp").native();
    const std::string decoy = (dir / "caf\xEF\xBF\xBD.bmp").native();
    WriteBytes(real, "real");
    // The dialog decodes the real name lossily; without a decoy that name does not exist.
    const QString fromDialog = QString::fromUtf8(real.data(), static_cast<qsizetype>(real.size()));
    // At this point no file has the lossily decoded name, so a check for existence alone would
    // also refuse it; the next check, with the decoy in place, is the one that needs more.
    EXPECT_FALSE(DialogNameIsExact(fromDialog));
    WriteBytes(decoy, "decoy");
    EXPECT_FALSE(DialogNameIsExact(fromDialog)); // it would open the decoy
    EXPECT_TRUE(DialogNameIsExact(NameFromBytes(real)));
    WriteBytes(dir / "plain.bmp", "x");
    EXPECT_TRUE(DialogNameIsExact(QString::fromStdString((dir / "plain.bmp").native())));
    // The name must also exist: this one has no damaged character and is still refused.
    EXPECT_FALSE(DialogNameIsExact(QString::fromStdString((dir / "none.bmp").native())));
}

TEST(SocketFolder, CreatedPrivateAndCheckedBeforeUse)
{
    TempDir dir;
    std::string folder, error;
    ASSERT_TRUE(PrepareSocketFolder(dir.path().native(), folder, error)) << error;
    struct stat st {};
    // lstat does not follow links, so a link in place of the folder would show its own mode.
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask keeps just the permission and special bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_TRUE(PrepareSocketFolder(dir.path().native(), folder, error)); // ours from last time
}

// The thumbnail store's folder in the same cache is made with the usual mode: it must not stop
// the next start.
TEST(SocketFolder, TheThumbnailFolderBesideItIsNoObstacle)
{
    TempDir dir;
    // This folder gets mode 0755, which the socket folder may not have, so the two must be
    // separate folders under the same base.
    fs::create_directories(dir / "kumirona" / "Samples");
    ::chmod((dir / "kumirona").c_str(), 0755);
    std::string folder, error;
    EXPECT_TRUE(PrepareSocketFolder(dir.path().native(), folder, error)) << error;
    EXPECT_NE(folder, (dir / "kumirona").native());
}

// One way in which the socket folder's place can be taken before the program starts.
struct SquatCase {
    const char* label;
    // Receives a path that does not exist yet and has to create something there. A plain function
    // pointer suffices because the lambdas in the table capture nothing.
    void (*plant)(const fs::path& folder);
    // Part of the error text that has to appear, so a refusal for some other reason fails the
    // test.
    const char* reason;
};

class SquattedSocketFolder : public ::testing::TestWithParam<SquatCase> {};

TEST_P(SquattedSocketFolder, IsRefusedWithAReason)
{
    TempDir dir;
    GetParam().plant(dir.path() / kSocketFolderName);
    std::string folder, error;
    EXPECT_FALSE(PrepareSocketFolder(dir.path().native(), folder, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Plants, SquattedSocketFolder,
                         ::testing::Values(SquatCase{"open_to_all",
                                                     [](const fs::path& f) {
                                                         // create_directory is subject to the umask, so the
                                                         // explicit chmod is what makes the mode exactly the
                                                         // one named in the expected reason.
                                                         fs::create_directory(f);
                                                         ::chmod(f.c_str(), 0777);
                                                     },
                                                     "0777"},
                                           SquatCase{"group_readable",
                                                     [](const fs::path& f) {
                                                         fs::create_directory(f);
                                                         ::chmod(f.c_str(), 0750);
                                                     },
                                                     "0750"},
                                           SquatCase{"symlink_to_elsewhere",
                                                     [](const fs::path& f) {
                                                         // The target is a private folder of our own, so the
                                                         // link itself is the one thing left to refuse.
                                                         fs::create_directory(f.parent_path() / "elsewhere");
                                                         ::chmod((f.parent_path() / "elsewhere").c_str(), 0700);
                                                         fs::create_directory_symlink(f.parent_path() / "elsewhere", f);
                                                     },
                                                     "symbolic link"},
                                           SquatCase{"a_file", [](const fs::path& f) { WriteBytes(f, "x"); },
                                                     "not a folder"},
                                           SquatCase{"another_users",
                                                     [](const fs::path& f) {
                                                         // The mode is right at first, so that for root the
                                                         // foreign owner alone is the ground for refusal.
                                                         fs::create_directory(f);
                                                         ::chmod(f.c_str(), 0700);
                                                         // Only root can give it away; for anyone else the mode case stands in.
                                                         if (::geteuid() == 0 && ::chown(f.c_str(), 65534, 65534) == 0)
                                                             return;
                                                         ::chmod(f.c_str(), 0770);
                                                     },
                                                     ::geteuid() == 0 ? "another user" : "0770"}),
                         [](const auto& i) { return std::string(i.param.label); });

TEST(SocketFolder, BaseMustBeARealPrivateFolder)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0700);
    // With true the folder must be closed to other users; with false they may read it but not
    // write to it. So 0700 passes with true, 0755 just with false, and 0777 fails even then.
    EXPECT_TRUE(IsPrivateBase(dir.path().native(), true));
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_FALSE(IsPrivateBase(dir.path().native(), true));
    EXPECT_TRUE(IsPrivateBase(dir.path().native(), false));
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_FALSE(IsPrivateBase(dir.path().native(), false));
    EXPECT_FALSE(IsPrivateBase("relative/folder", false));
    EXPECT_FALSE(IsPrivateBase("/tmp", false)); // sticky and open to all
}

// Opens a listening Unix socket at path and returns its descriptor, which the caller must close,
// or -1 if bind or listen fails. bind creates the socket file, and closing the descriptor does not
// remove it. The path has to fit in sun_path with a closing zero, which the zeroed address
// supplies.
int Listener(const std::string& path, int backlog)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(SocketProbeTest, OnlyARefusedSocketIsRemoved)
{
    TempDir dir;
    const std::string path = (dir / "s").native();
    EXPECT_EQ(ProbeSocket(path), SocketProbe::Missing);

    // Nobody accepts on this socket and its backlog is 0, so the clients below soon fill the
    // queue.
    const int live = Listener(path, 0);
    ASSERT_GE(live, 0);
    // Fill the backlog: a busy first instance must keep its socket.
    int clients[8];
    int busy = 0;
    for (int& c : clients) {
        // A blocking connect would wait here for room in the queue and hang the test; a
        // non-blocking one returns EAGAIN, which is what gets counted.
        c = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.data(), path.size());
        if (::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == EAGAIN) ++busy;
    }
    // Without at least one client turned away the queue would not be full, and the Busy check
    // below would prove nothing.
    ASSERT_GT(busy, 0);
    EXPECT_EQ(ProbeSocket(path), SocketProbe::Busy);
    EXPECT_FALSE(RemoveStaleSocket(path));
    // symlink_status reports on the entry at the path itself, without following a link.
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
    for (int c : clients) ::close(c);

    ::close(live); // the socket file stays behind, nobody listens
    // A socket file without a listener refuses the connection, and that refusal is what marks it
    // as left over.
    EXPECT_EQ(ProbeSocket(path), SocketProbe::Refused);
    EXPECT_TRUE(RemoveStaleSocket(path));
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));

    // Linux refuses a connection to a regular file as well, so refusal is not enough: the entry
    // must also be a socket before it is removed.
    WriteBytes(path, "not a socket");
    EXPECT_FALSE(RemoveStaleSocket(path));
    EXPECT_TRUE(fs::exists(path));
}

TEST(PeerCheck, AcceptsOurUserAndRefusesAnother)
{
    // The folder is opened to 0755 and the socket to 0777 so that a different user can connect at
    // all; the decision is then left to PeerIsSameUser and not to file permissions.
    TempDir dir;
    const std::string path = (dir / "s").native();
    ::chmod(dir.path().c_str(), 0755);
    const int server = Listener(path, 4);
    ASSERT_GE(server, 0);
    ::chmod(path.c_str(), 0777);

    // Forks a child that connects under the given user id, while the parent accepts the connection
    // and returns what PeerIsSameUser says about it.
    auto connectAs = [&](uid_t uid) {
        const pid_t child = ::fork();
        if (child == 0) {
            // The group must change before the user, because once root is given up setgid is no
            // longer allowed. The child leaves through _exit so that it does not run the test
            // program's cleanup, such as the destructor of dir.
            if (uid != ::geteuid() && (::setgid(65534) != 0 || ::setuid(uid) != 0)) ::_exit(3);
            const int c = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::memcpy(a.sun_path, path.data(), path.size());
            if (::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(4);
            // The child waits in this read, which keeps its end of the connection open while the
            // parent checks it.
            char b;
            (void)!::read(c, &b, 1);
            ::_exit(0);
        }
        const int accepted = ::accept(server, nullptr, nullptr);
        const bool same = PeerIsSameUser(accepted);
        ::close(accepted);
        // The accepted end is closed before the wait: that ends the child's read and lets it exit.
        // In the opposite order parent and child would wait for each other.
        int status = 0;
        ::waitpid(child, &status, 0);
        return same;
    };
    EXPECT_TRUE(connectAs(::geteuid()));
    // Only root can start a child under another user id, so other users skip this half.
    if (::geteuid() == 0) {
        EXPECT_FALSE(connectAs(65534));
    }
    ::close(server);
    // A descriptor that cannot be queried counts as a different user.
    EXPECT_FALSE(PeerIsSameUser(-1));
}

TEST(FailureMessage, ListsTheNamesByReasonUpToAScreenful)
{
    OpenFailureList list;
    list.Add(OpenFailure::Missing, "/a/gone.jpg");
    EXPECT_EQ(list.Format().text, "指定されたファイルは存在しません。\n/a/gone.jpg");
    EXPECT_EQ(list.Format().caption, "確認");

    list.Add(OpenFailure::Unreadable, "/a/bad.jpg");
    list.Add(OpenFailure::Missing, "/a/gone2.jpg");
    // Names are grouped by reason, not by order of arrival: gone2.jpg was added last but stands
    // with the first missing file. A blank line separates the groups.
    EXPECT_EQ(list.Format().text,
              "指定されたファイルは存在しません。\n/a/gone.jpg\n/a/gone2.jpg\n\n読込めないデータ形式です\n/a/bad.jpg");
    EXPECT_EQ(list.Format().caption, "Kumirona");
    // The limit counts names across both groups. The two missing files use it up, so the
    // unreadable group loses its heading too and appears just as one more in the closing line.
    EXPECT_EQ(list.Format(2).text, "指定されたファイルは存在しません。\n/a/gone.jpg\n/a/gone2.jpg\nほか 1 件");

    OpenFailureList flood;
    for (int i = 0; i < 5328; ++i) flood.Add(OpenFailure::Unreadable, "/f/" + std::to_string(i));
    const FailureMessage m = flood.Format();
    // By default 25 names are listed, and 5328 - 25 leaves 5303 for the closing line.
    EXPECT_NE(m.text.find("\nほか 5303 件"), std::string::npos);
    // One heading, 25 names and the closing line make 27 lines and so 26 line feeds.
    EXPECT_EQ(std::count(m.text.begin(), m.text.end(), '\n'), 1 + 25);
}

TEST(FailureMessage, LongNamesAreCutAtACharacter)
{
    OpenFailureList list;
    std::string name = "/";
    // Each of these characters takes three bytes, so the name is 301 bytes long and a cut at an
    // arbitrary byte could split one.
    for (int i = 0; i < 100; ++i) name += "写";
    list.Add(OpenFailure::Missing, name);
    const std::string text = list.Format().text;
    EXPECT_LT(text.size(), name.size());
    // fromUtf8 replaces broken bytes, so a split character would come back different and the
    // comparison would fail.
    EXPECT_TRUE(QString::fromUtf8(text.c_str()).toUtf8().toStdString() == text); // valid UTF-8
    EXPECT_NE(text.find("…"), std::string::npos);
}

TEST(FailureMessage, CollectedOnlyInsideAScope)
{
    // Outside a scope the failure is not collected, and false tells the caller so.
    EXPECT_FALSE(CollectOpenFailure(OpenFailure::Missing, "/x"));
    {
        OpenFailureScope scope;
        EXPECT_TRUE(CollectOpenFailure(OpenFailure::Missing, "/x"));
        {
            OpenFailureScope nested;
            EXPECT_TRUE(CollectOpenFailure(OpenFailure::Unreadable, "/y"));
        }
        // The end of the nested scope must not stop the collecting of the outer one.
        EXPECT_TRUE(CollectOpenFailure(OpenFailure::Missing, "/z"));
    }
    EXPECT_FALSE(CollectOpenFailure(OpenFailure::Missing, "/w"));
    // The failures outlive the scope that collected them: /x, /y and /z make three, while those
    // reported outside are not among them. Taking them empties the collection, so a second call
    // finds nothing.
    EXPECT_EQ(TakeCollectedFailures().Size(), 3u);
    EXPECT_TRUE(TakeCollectedFailures().Empty());
}

} // namespace
