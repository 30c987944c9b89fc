// The station's other programs as a test stands in for them: a UDP socket on 127.0.0.1
// that keeps every datagram, and each datagram read by Python's XML parser.
#pragma once

#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "model/formats.h"
#include "support/daemon.h"
#include "support/temp_folder.h"
#include "sys/net_address.h"

namespace talven::testing {

using DatagramFields = std::map<std::string, std::string>;  // "root" and each child element

// A UDP socket on a port of 127.0.0.1 that keeps every datagram it is sent and answers
// none: where the broadcasts go, or where a keyer would stand.
class BroadcastListener {
public:
    BroadcastListener() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        socklen_t length = sizeof at;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &length);
        port_ = ntohs(at.sin_port);
    }
    ~BroadcastListener() { ::close(fd_); }
    // The least receive buffer the system allows, which a few datagrams fill.
    void ShrinkBuffer() {
        const int least = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &least, sizeof least);
    }
    NetAddress Address() const { return ParseNetAddress("127.0.0.1:" + std::to_string(port_)).address; }
    // Everything that has come so far.
    const std::vector<std::string>& Heard() {
        char buffer[65536];
        for (ssize_t n; (n = ::recv(fd_, buffer, sizeof buffer, 0)) >= 0;)
            heard_.emplace_back(buffer, static_cast<std::size_t>(n));
        return heard_;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<std::string> heard_;
};

// Each datagram as Python's XML parser reads it; a datagram it refuses fails the test.
inline std::vector<DatagramFields> ParsedByPython(const std::vector<std::string>& datagrams,
                                                  const std::string& sourceDir) {
    const std::string python = FindProgram("python3");
    EXPECT_FALSE(python.empty()) << "python3 is not installed: the datagrams are read by its XML parser";
    if (python.empty()) return {};
    support::TempFolder folder("talven-datagrams");
    std::string command = python + " " + sourceDir + "/tests/readers/read_broadcasts.py";
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        const std::string path = folder.path() + "/" + std::to_string(i) + ".xml";
        std::ofstream(path, std::ios::binary) << datagrams[i];
        command += " " + path;
    }
    std::vector<DatagramFields> parsed;
    FILE* out = ::popen(command.c_str(), "r");
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    EXPECT_EQ(::pclose(out), 0) << text;
    for (std::string_view line : SplitLines(text)) {
        DatagramFields fields;
        std::size_t start = 0;
        for (std::size_t i = 0; start <= line.size(); ++i) {
            const std::size_t tab = std::min(line.find('\t', start), line.size());
            const std::string_view field = line.substr(start, tab - start);
            if (i == 0) {
                fields["root"] = std::string(field);
            } else {
                const std::size_t equals = field.find('=');
                fields[std::string(field.substr(0, equals))] = std::string(field.substr(equals + 1));
            }
            start = tab + 1;
        }
        parsed.push_back(fields);
    }
    EXPECT_EQ(parsed.size(), datagrams.size()) << text;
    return parsed;
}

inline std::vector<DatagramFields> OfKind(const std::vector<DatagramFields>& all, std::string_view root) {
    std::vector<DatagramFields> kind;
    for (const DatagramFields& fields : all)
        if (fields.at("root") == root) kind.push_back(fields);
    return kind;
}

}  // namespace talven::testing
