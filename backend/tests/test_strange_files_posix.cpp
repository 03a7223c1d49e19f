// Files that are not what a reader expects: a named pipe, a device, a socket or a huge file where
// a shared file, a configuration file, a project file or a program should be. Each read ends at
// once with its failure, never waits for a writer, never fills the memory.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "state/project.h"
#include "support/command_harness.h"
#include "support/reported_lines.h"
#include "utils/file_hash.h"

namespace nex {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using ::testing::HasSubstr;

constexpr char kNotRegular[] = "Could not open file : not a regular file";
constexpr char kTooLarge[] = "Could not read file : File too large";

class StrangeFilesTest : public testing::PackageTest {
protected:
    StrangeFilesTest() : PackageTest("pkg/NEX/app/nex") {}

    // A reader that waits on a pipe anyway is let go at the end, so the suite fails instead of
    // hanging: a writer that opens and closes gives it the end of the file.
    ~StrangeFilesTest() override {
        for (const std::string& pipe : pipes_) {
            // With O_NONBLOCK, opening a pipe for writing fails at once when nobody is reading it,
            // so this can't hang. If a reader is waiting, the open succeeds and the close lets it
            // go.
            const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
    }

    std::string pipe(const std::string& relative) {
        const std::string path = dir_.text(relative);
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_EQ(::mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
        // Remembered so that the destructor can release a reader still waiting on it.
        pipes_.push_back(path);
        return path;
    }

    std::string link(const std::string& target, const std::string& relative) {
        const std::string path = dir_.text(relative);
        fs::create_directories(fs::path(path).parent_path());
        // The target does not have to exist, which is how a dangling link is made.
        fs::create_symlink(target, path);
        return path;
    }

    // A file of `bytes` that takes no room on the disk.
    std::string sparse(const std::string& relative, off_t bytes) {
        const std::string path = dir_.write(relative, "");
        EXPECT_EQ(::truncate(path.c_str(), bytes), 0) << std::strerror(errno);
        return path;
    }

    std::string socket_file(const std::string& relative) {
        const std::string path = dir_.text(relative);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroing the address and copying one byte less than the array holds keeps the path
        // terminated. A path that would not fit is reported by the check on its length.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(path.size(), sizeof(address.sun_path));
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // Binding is what creates the file. Closing the descriptor afterwards does not remove it,
        // so a socket file with no listener stays behind.
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0)
            << std::strerror(errno);
        ::close(fd);
        return path;
    }

    std::vector<std::string> pipes_;
};

// The 10 is widened before the shift because the result, 10737418240, does not fit in a 32-bit
// int.
constexpr off_t kTenGigabytes = off_t{10} << 30;

TEST_F(StrangeFilesTest, ReadFileRefusesAnythingButARegularFileAndAHugeOne) {
    struct Case {
        std::string name;
        std::string path;
        std::string failure;
    };
    // The special files are made while this table is built. The last row sets the limit: 268435457
    // bytes, one more than 256 MiB, is already refused. The link to /dev/zero shows that the type
    // of the target counts, not that of the link.
    const Case cases[] = {
        {"pipe as data.json", pipe("pkg/NEX/app/data.json"), kNotRegular},
        {"config.json linked to /dev/zero", link("/dev/zero", "pkg/NEX/app/config.json"),
         kNotRegular},
        {"socket", socket_file("s.sock"), kNotRegular},
        {"10 GB sparse file", sparse("pkg/big.json", kTenGigabytes), kTooLarge},
        {"one byte over 256 MiB", sparse("pkg/over.json", (off_t{256} << 20) + 1), kTooLarge},
    };
    for (const Case& c : cases) {
        const testing::CommandAnswer read = answer("read_file", {{"filePath", c.path}});
        EXPECT_FALSE(read.ok) << c.name;
        EXPECT_EQ(read.value, c.failure) << c.name;
    }
}

TEST_F(StrangeFilesTest, GetConfDataSkipsThemWithTheirFailure) {
    const std::string conf = dir_.write("pkg/a.conf", "A::1");
    const std::string pipe_path = pipe("pkg/pipe.conf");
    const std::string zero = link("/dev/zero", "pkg/zero.conf");
    const std::string big = sparse("pkg/big.conf", kTenGigabytes);
    testing::ReportedLines reported;
    // The readable file comes last, so its line in the answer proves that the three failures
    // before it did not stop the loop. Each failure is reported once, in the order of the list.
    EXPECT_EQ(value("get_conf_data", {{"files", {pipe_path, zero, big, conf}}}), "A::1\r\n");
    EXPECT_EQ(reported.text(), "Could not read file " + pipe_path + " : " + kNotRegular + "\n" +
                                   "Could not read file " + zero + " : " + kNotRegular + "\n" +
                                   "Could not read file " + big + " : " + kTooLarge + "\n");
}

TEST_F(StrangeFilesTest, AProjectFileThatCannotBeReadIsNamedByItsFolder) {
    dir_.write("pkg/PROJETS/Alpha/Korvel.kvp", "<p><name>Alpha</name><owner>Site 3</owner></p>");
    const std::string big = sparse("pkg/PROJETS/Big/Korvel.kvp", kTenGigabytes);
    const std::string piped = pipe("pkg/PROJETS/Piped/Korvel.kvp");
    testing::ReportedLines reported;
    // When the project file can't be read, the name of the folder holding it is used. The listing
    // does the same, so a broken project still appears there; a readable one is shown as owner,
    // dash, name, here "Site 3 - Alpha".
    EXPECT_EQ(value("get_project_name", {{"filePath", big}}), "Big");
    EXPECT_EQ(value("get_project_name", {{"filePath", piped}}), "Piped");
    std::vector<std::string> names;
    for (const Json& project : value("get_package_projects")) names.push_back(project["name"]);
    EXPECT_THAT(names, ::testing::Contains("Site 3 - Alpha"));
    EXPECT_THAT(names, ::testing::Contains("Big"));
    EXPECT_THAT(reported.text(), HasSubstr(big + " : Failed to read file content"));
    EXPECT_THAT(reported.text(), HasSubstr(piped + " : Failed to read file content"));
}

// Both metadata values come back as null, and the fingerprint is nullopt and not the hash of no
// bytes. /dev/zero has no end, so hashing it without checking its type would not finish.
TEST_F(StrangeFilesTest, AProgramThatIsAPipeHasNoMetadataAndNoFingerprint) {
    const std::string program = pipe("pkg/LOGICIELS/korvel");
    EXPECT_EQ(value("get_metadata", {{"filePath", program}}), Json::array({nullptr, nullptr}));
    EXPECT_EQ(hash_file(program), std::nullopt);
    EXPECT_EQ(hash_file(link("/dev/zero", "pkg/LOGICIELS/zero")), std::nullopt);
}

TEST_F(StrangeFilesTest, PerUserFilesAreFoundThroughLinksAndPipesAreLeftAlone) {
    // The date is free text here and marks which file an answer came from.
    const auto kvuser = [](const std::string& project, const std::string& date) {
        return "<KorvelUser><ProjectLastOpenDate>" + date +
               "</ProjectLastOpenDate><lastProjectPath>" + project +
               "</lastProjectPath></KorvelUser>";
    };
    const std::string alpha = dir_.text("pkg/PROJETS/Alpha");
    const std::string beta = dir_.text("pkg/PROJETS/Beta");
    const std::string folder = dir_.text("pkg/Korvel");
    // Five names are tried: a links to a file and is followed, b links to nothing, c links to a
    // folder, d is a pipe and e is a plain file. The file inside c's folder also names Beta, so
    // entering that folder could give "inside a folder" as the answer.
    link(dir_.write("elsewhere/me.kvuser", kvuser(alpha, "through a link")), "pkg/Korvel/a.kvuser");
    link(dir_.text("missing.kvuser"), "pkg/Korvel/b.kvuser");
    dir_.write("elsewhere/folder.kvuser/inner.kvuser", kvuser(beta, "inside a folder"));
    link(dir_.text("elsewhere/folder.kvuser"), "pkg/Korvel/c.kvuser");
    pipe("pkg/Korvel/d.kvuser");
    dir_.write("pkg/Korvel/e.kvuser", kvuser(beta, "a plain file"));
    EXPECT_EQ(find_kvuser_in(alpha, folder), "through a link");
    // Reaching e shows that the dangling link, the folder and the pipe before it by name neither
    // stop the search nor block it.
    EXPECT_EQ(find_kvuser_in(beta, folder), "a plain file");
}

}  // namespace
}  // namespace nex
