/*
 * Checks which addresses count as the maker's site, and that SystemUrlOpener::open refuses any
 * other address with an error while passing an allowed one to the program named in its second
 * argument.
 */
#include "shell/url_opener.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace qf {
namespace {

// Only https to the exact host is allowed, with the scheme and host in any case, with or without
// the default port 443, and with or without the trailing "/". Look-alike hosts, the host in the
// path or the user part, user info, other ports, subdomains, other schemes and the empty string
// are refused.
TEST(UrlOpenerTest, OnlyTheMakersSecureSiteIsAllowed) {
    const struct {
        const char *url;
        bool allowed;
    } cases[] = {
        {"https://tallowmere.com/", true},
        {"https://tallowmere.com/typewriter?from=app#top", true},
        {"HTTPS://TALLOWMERE.COM/a", true},
        {"https://tallowmere.com:443/a", true},
        {"https://tallowmere.com", true}, // the badge's link: the root without its "/"
        {"http://tallowmere.com/", false},
        {"https://tallowmere.com.evil.example/", false},
        {"https://evil.example/tallowmere.com/", false},
        {"https://tallowmere.com@evil.example/", false},
        {"https://user@tallowmere.com/", false},
        {"https://tallowmere.com:8443/", false},
        {"https://sub.tallowmere.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(isMakerAddress(c.url), c.allowed) << c.url;
}

TEST(UrlOpenerTest, RefusedAddressesAreAnErrorAndOpenNothing) {
    SystemUrlOpener opener;
    // The error names the refused address.
    const HostStatus refused = opener.open("https://evil.example/", "/bin/false");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "address not allowed: https://evil.example/");
}

TEST(UrlOpenerTest, AllowedAddressGoesToTheNamedProgram) {
    SystemUrlOpener opener;
    EXPECT_TRUE(opener.open(QString(makerSiteUrl), "/bin/true").ok());
    // A program that cannot be started is reported by its path.
    EXPECT_EQ(opener.open(QString(makerSiteUrl), "/no/such/program").error(), "could not start /no/such/program");
}

} // namespace
} // namespace qf
