// Reading "host:port" into a socket address.
#include "sys/net_address.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstring>
#include <netinet/in.h>

namespace talven {
namespace {

// Turns "host:port" text into a socket address without any name lookup: the text is split, the
// port checked, and the host read as IPv6 when bracketed and as IPv4 otherwise. The first check
// that fails returns through Refused with a reason, and ok is set only at the very end, so a
// caller must look at it before using the address.
NetAddressResult Refused(std::string reason) {
    NetAddressResult r;
    r.reason = std::move(reason);
    return r;
}

bool ReadPort(std::string_view text, in_port_t& port) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "80x" leaves ptr short of the end, and a number too big for
    // unsigned sets ec.
    if (text.empty() || ec != std::errc() || ptr != end || value == 0 || value > 65535) return false;
    // Stored in network byte order, so both address forms below take it unchanged.
    port = htons(static_cast<uint16_t>(value));
    return true;
}

}  // namespace

NetAddressResult ParseNetAddress(std::string_view text) {
    std::string_view host;
    std::string_view port;
    bool bracketed = false;
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return Refused("\"[\" without \"]\"");
        if (close + 1 >= text.size() || text[close + 1] != ':') return Refused("no \":port\" after \"]\"");
        // For "[::1]:80" close is 4: the host is the 3 characters from 1, "::1", and the port
        // starts at 6.
        host = text.substr(1, close - 1);
        port = text.substr(close + 2);
        bracketed = true;
    } else {
        // The last colon splits, so an unbracketed "::1:80" gives the host "::1", which is then
        // refused as IPv4.
        const auto colon = text.rfind(':');
        if (colon == std::string_view::npos) return Refused("no \":port\"");
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
    }
    if (host.empty()) return Refused("no host before the port");

    NetAddressResult r;
    r.address.text = std::string(text);
    in_port_t netPort = 0;
    if (!ReadPort(port, netPort)) return Refused("port is not a number from 1 to 65535");

    // inet_pton needs a terminated string, which a view into the text does not give.
    const std::string hostText(host);
    if (bracketed) {
        sockaddr_in6 a{};
        a.sin6_family = AF_INET6;
        a.sin6_port = netPort;
        if (inet_pton(AF_INET6, hostText.c_str(), &a.sin6_addr) != 1) return Refused("not an IPv6 address in brackets");
        std::memcpy(&r.address.storage, &a, sizeof a);
        r.address.length = sizeof a;
    } else {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = netPort;
        const char* dotted = hostText == "localhost" ? "127.0.0.1" : hostText.c_str();
        if (inet_pton(AF_INET, dotted, &a.sin_addr) != 1) {
            return Refused("host is not an IPv4 address, localhost or [IPv6 address]");
        }
        std::memcpy(&r.address.storage, &a, sizeof a);
        r.address.length = sizeof a;
    }
    r.ok = true;
    return r;
}

}  // namespace talven
