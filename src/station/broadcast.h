// The station's other programs told of each QSO and of the radio: one XML document per UDP
// datagram, in the layout of N1MM Logger+'s external UDP broadcasts, sent to every
// address of a list, without ever waiting or failing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sys/net_address.h"
#include "sys/net_socket.h"

namespace talven {

enum class ContactKind { Logged, Edited, Deleted };

// One QSO as the documents carry it.
struct ContactReport {
    std::string id;         // the same for the QSO in every document about it
    std::string timestamp;  // yyyy-mm-dd hh:mm:ss, UT
    std::string ownCall;
    std::string call;
    std::string band;  // MHz, as "1.8", "3.5", "7", "14"
    long long hz = 0;  // the radio's frequency, else the band's lower edge
    std::string mode;  // CW or SSB
    std::string sent;
    std::string received;
    int points = 0;
    // An edited QSO: its call and time before the edit.
    std::string oldCall;
    std::string oldTimestamp;
};

struct RadioReport {
    std::string ownCall;
    bool connected = false;
    long long hz = 0;
    std::string mode;  // as the radio names it
};

// Text as XML character data: the markup characters as entities, and any byte that is no
// printable ASCII (a control byte, a code-page byte of a damaged log) as "?", so that a
// document is always well-formed UTF-8.
std::string XmlEscaped(std::string_view text);

// contactinfo, contactreplace or contactdelete for the QSO.
std::string ContactDocument(ContactKind kind, const ContactReport& qso);
// RadioInfo for the radio.
std::string RadioDocument(const RadioReport& radio);

// A UDP socket for each address; a datagram that cannot go at once is dropped.
class Broadcaster {
public:
    Broadcaster() = default;
    explicit Broadcaster(const std::vector<NetAddress>& to);

    bool On() const { return !to_.empty(); }
    void Send(std::string_view document);

private:
    struct Destination {
        NetAddress address;
        Socket socket;
    };
    std::vector<Destination> to_;
};

}  // namespace talven
