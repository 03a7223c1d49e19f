// Network shares and mapped network drives.
#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "utils/network_drives.h"

namespace nex {
namespace {

using Drives = std::vector<std::string>;

// Three rows carry a drive letter, each with a different status, and the ipc$ row has none, so a
// scan yields Z:, Y: and X: in row order. Two tests share this text, so a changed row changes the
// answers of both.
constexpr std::string_view kListing =
    "New connections will be remembered.\r\n\r\n\r\n"
    "Status       Local     Remote                    Network\r\n\r\n"
    "-------------------------------------------------------------------------------\r\n"
    "OK           Z:        \\\\srv\\apps                Microsoft Windows Network\r\n"
    "Unavailable  Y:        \\\\srv\\old                 Microsoft Windows Network\r\n"
    "Disconnected X:        \\\\srv\\gone                Microsoft Windows Network\r\n"
    "OK                     \\\\srv\\ipc$                Microsoft Windows Network\r\n"
    "The command completed successfully.\r\n";

TEST(DriveScan, EveryUpperCaseDesignatorInOrder) {
    // A designator is one upper-case letter directly before a colon, wherever it stands: "AB:"
    // gives B:, a lone "Z" gives nothing and the lower-case "z:" is passed over.
    const std::pair<std::string_view, Drives> cases[] = {
        {kListing, {"Z:", "Y:", "X:"}},
        {"There are no entries in the list.\r\n", {}},
        {"", {}},
        {"OK           z:        \\\\srv\\apps", {}},
        {"AB:", {"B:"}},
        {"Z:Y:", {"Z:", "Y:"}},
        {"Z", {}},
        // Bytes that are not UTF-8 (an OEM code page) around the designators.
        {"\x82t\x82 \xC3Z: \xE9\xFF"
         "Y:\xC3",
         {"Z:", "Y:"}},
    };
    for (const auto& [listing, expected] : cases) {
        EXPECT_EQ(scan_drive_designators(listing), expected) << listing;
    }
}

/// Counts the listings asked for.
class CountingPlatform : public testing::FakePlatform {
public:
    std::optional<std::string> network_drive_listing() override {
        // Counts first and then returns the fake's own answer, so a test can set the listing and
        // still see how often it was asked for.
        ++listings;
        return FakePlatform::network_drive_listing();
    }
    int listings = 0;
};

class NetworkPathTest : public ::testing::Test {
protected:
    CountingPlatform fake_;
};

TEST_F(NetworkPathTest, TwoSeparatorsNeedNoListing) {
    // Two equal separators at the start settle the answer in either syntax; the last path shows
    // that no server or share name has to follow them.
    for (std::string_view path : {R"(\\srv\share\app.exe)", "//srv/share/app.exe", R"(\\)"}) {
        EXPECT_TRUE(is_network_path(fake_, path, PathSyntax::Windows)) << path;
        EXPECT_TRUE(is_network_path(fake_, path, PathSyntax::Posix)) << path;
    }
    EXPECT_EQ(fake_.listings, 0);
    // A mixed pair of separators does not start a share, so this call falls through to the listing
    // and moves the counter from 0 to 1.
    EXPECT_FALSE(is_network_path(fake_, R"(\/srv\share)", PathSyntax::Windows));
    EXPECT_EQ(fake_.listings, 1);
}

TEST_F(NetworkPathTest, WindowsMappedDrivesFromTheListing) {
    fake_.network_drive_listing_value = std::string{kListing};
    const std::pair<std::string_view, bool> cases[] = {
        {R"(Z:\apps\viewer.exe)", true},  {R"(X:\old\viewer.exe)", true},
        {R"(z:\apps\viewer.exe)", false}, {R"(C:\apps\viewer.exe)", false},
        {R"(apps\Z:\x)", false},          {"", false},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(is_network_path(fake_, path, PathSyntax::Windows), expected) << path;
    }
    // Six paths cost six listings, the empty path included: nothing is kept from one call to the
    // next.
    EXPECT_EQ(fake_.listings, 6);
}

TEST_F(NetworkPathTest, WithoutListingOnlySharesAreNetworkPaths) {
    fake_.network_drive_listing_value = std::nullopt;
    EXPECT_FALSE(is_network_path(fake_, R"(Z:\apps\viewer.exe)", PathSyntax::Windows));
    fake_.network_drive_listing_value = "There are no entries in the list.\r\n";
    EXPECT_FALSE(is_network_path(fake_, R"(Z:\apps\viewer.exe)", PathSyntax::Windows));
}

TEST_F(NetworkPathTest, PosixNetworkMountPoints) {
    // One mount point ends in a slash and one does not, and both must match by whole names:
    // /mnt/shared is not below /mnt/share.
    fake_.network_mount_points_value = {"/mnt/share", "/srv/nfs/"};
    const std::pair<std::string_view, bool> cases[] = {
        {"/mnt/share/apps/viewer", true}, {"/mnt/share", true},
        {R"(\mnt\share\apps)", true},     {"/srv/nfs/x", true},
        {"/mnt/shared/x", false},         {"/home/lea/viewer", false},
        {"mnt/share/x", false},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(is_network_path(fake_, path, PathSyntax::Posix), expected) << path;
    }
    EXPECT_EQ(fake_.listings, 0);
}

}  // namespace
}  // namespace nex
