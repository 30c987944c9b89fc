// Daemon addresses: what is taken, and the reason given for what is not.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include "sys/net_address.h"

namespace talven {
namespace {

// Two tables drive ParseNetAddress, one of texts it takes and one of texts it refuses. A taken
// text must give the right address family and port in the returned socket address. A refused one
// must give the exact reason. Each row stands alone, and the checks print its text when they fail.
TEST(NetAddress, TakenAddresses) {
    const struct {
        const char* text;
        int family;
        int port;
    } cases[] = {
        {"127.0.0.1:4532", AF_INET, 4532},
        {"localhost:6789", AF_INET, 6789},
        {"192.168.1.20:1", AF_INET, 1},
        {"[::1]:65535", AF_INET6, 65535},
    };
    for (const auto& c : cases) {
        const NetAddressResult r = ParseNetAddress(c.text);
        // The check is fatal because the lines below read the address, which means something only
        // after a successful parse.
        ASSERT_TRUE(r.ok) << c.text << ": " << r.reason;
        ASSERT_EQ(r.address.storage.ss_family, c.family) << c.text;
        const auto& storage = r.address.storage;
        // The storage is generic, and the port lies in a different struct for each family. The
        // family checked just above tells which cast fits.
        const in_port_t port = c.family == AF_INET ? reinterpret_cast<const sockaddr_in&>(storage).sin_port
                                                   : reinterpret_cast<const sockaddr_in6&>(storage).sin6_port;
        // The port is kept in network byte order, so it is turned back before the comparison.
        EXPECT_EQ(ntohs(port), c.port) << c.text;
    }
    const NetAddressResult local = ParseNetAddress("localhost:4532");
    // The table shows only that localhost is IPv4; this pins it to 127.0.0.1.
    EXPECT_EQ(reinterpret_cast<const sockaddr_in&>(local.address.storage).sin_addr.s_addr, htonl(INADDR_LOOPBACK));
}

// Reasons are compared word for word, so rewording one in the parser means changing it here. An
// unbracketed "::1:4532" must be blamed on its host, not on a missing one, which rules out
// splitting at the first colon.
TEST(NetAddress, RefusedAddressesSayWhy) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"127.0.0.1", "no \":port\""},
        {":4532", "no host before the port"},
        {"127.0.0.1:", "port is not a number from 1 to 65535"},
        {"127.0.0.1:0", "port is not a number from 1 to 65535"},
        {"127.0.0.1:65536", "port is not a number from 1 to 65535"},
        {"127.0.0.1:45x", "port is not a number from 1 to 65535"},
        {"127.0.0.1:-1", "port is not a number from 1 to 65535"},
        {"radio.local:4532", "host is not an IPv4 address, localhost or [IPv6 address]"},
        {"127.0.0.256:4532", "host is not an IPv4 address, localhost or [IPv6 address]"},
        {"::1:4532", "host is not an IPv4 address, localhost or [IPv6 address]"},
        {"[::1:4532", "\"[\" without \"]\""},
        {"[::1]4532", "no \":port\" after \"]\""},
        {"[127.0.0.1]:4532", "not an IPv6 address in brackets"},
        {"", "no \":port\""},
    };
    for (const auto& c : cases) {
        const NetAddressResult r = ParseNetAddress(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.reason, c.reason) << c.text;
    }
}

}  // namespace
}  // namespace talven
