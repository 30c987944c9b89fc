// Where a daemon listens: "host:port" read into a socket address, without a name lookup.
#pragma once

#include <string>
#include <string_view>
#include <sys/socket.h>

namespace talven {

struct NetAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    std::string text;  // as written, for messages
};

struct NetAddressResult {
    bool ok = false;
    NetAddress address;
    std::string reason;  // why the text is no address, when !ok
};

// Accepts "a.b.c.d:port", "localhost:port" and "[ipv6]:port". Host names other than
// localhost are refused: their lookup can block for seconds, and nothing may wait.
NetAddressResult ParseNetAddress(std::string_view text);

}  // namespace talven
