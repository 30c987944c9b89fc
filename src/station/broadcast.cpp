// The broadcast documents and their sending.
#include "station/broadcast.h"

#include "model/version.h"

namespace talven {
namespace {

// Turns a contact or radio report into one XML text and sends that text as a datagram to each
// address on a list. The two document functions chain elements through a small builder, which
// escapes the values on the way in. Broadcaster keeps a socket per address and opens it when a
// send finds it closed. Nothing is queued or reported back, so a lost document stays lost.
constexpr std::string_view ContestName = "TALVEN-CONTEST";
constexpr std::string_view XmlDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// The frequencies of the documents are in units of 10 Hz.
std::string TensOfHertz(long long hz) { return std::to_string(hz / 10); }

// A whole number of a number text; 0 where it holds anything but digits.
std::string NumberOf(std::string_view text) {
    // Leading zeros go and empty text gives 0: "0012" becomes "12", while "12A" becomes "0".
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return "0";
        value = value * 10 + (c - '0');
    }
    return std::to_string(value);
}

// Builds one document in call order: the constructor writes the declaration and opens the root,
// Element adds a line, and Done closes the root. Names go in unescaped, so they must be valid XML
// names already.
class Document {
public:
    explicit Document(std::string_view root) : root_(root) {
        text_.append(XmlDeclaration).append("<").append(root).append(">\n");
    }
    Document& Element(std::string_view name, std::string_view value) {
        text_.append("\t<").append(name).append(">").append(XmlEscaped(value)).append("</").append(name).append(">\n");
        return *this;
    }
    // Appends to the stored text itself, so a second call would close the root twice.
    std::string Done() { return text_.append("</").append(root_).append(">\n"); }

private:
    std::string root_;
    std::string text_;
};

}  // namespace

std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c >= ' ' && c <= '~' ? c : '?'; break;
        }
    }
    return out;
}

std::string ContactDocument(ContactKind kind, const ContactReport& qso) {
    // A deletion needs only enough to find the QSO, chiefly its ID, and returns before the full
    // layout below.
    if (kind == ContactKind::Deleted) {
        return Document("contactdelete")
            .Element("app", ProgramName)
            .Element("timestamp", qso.timestamp)
            .Element("call", qso.call)
            .Element("contestnr", "1")
            .Element("StationName", "")
            .Element("ID", qso.id)
            .Done();
    }
    Document doc(kind == ContactKind::Edited ? "contactreplace" : "contactinfo");
    doc.Element("app", ProgramName)
        .Element("contestname", ContestName)
        .Element("contestnr", "1")
        .Element("timestamp", qso.timestamp)
        .Element("mycall", qso.ownCall)
        .Element("band", qso.band)
        .Element("rxfreq", TensOfHertz(qso.hz))
        .Element("txfreq", TensOfHertz(qso.hz))
        .Element("operator", qso.ownCall)
        .Element("mode", qso.mode)
        .Element("call", qso.call)
        .Element("snt", qso.sent)
        .Element("sntnr", NumberOf(qso.sent))
        .Element("rcv", qso.received)
        .Element("rcvnr", NumberOf(qso.received))
        .Element("exchange1", qso.received)
        .Element("points", std::to_string(qso.points))
        .Element("radionr", "1")
        .Element("IsOriginal", "True")
        .Element("ID", qso.id);
    // Only a replacement carries the earlier call and time, which come after the elements shared
    // with a new contact. Element changes doc in place, so its result need not be kept.
    if (kind == ContactKind::Edited) doc.Element("oldcall", qso.oldCall).Element("oldtimestamp", qso.oldTimestamp);
    return doc.Done();
}

// Receive and transmit frequency are the same value, in keeping with IsSplit being False. Division
// drops the last digit: 14025009 Hz goes out as 1402500.
std::string RadioDocument(const RadioReport& radio) {
    return Document("RadioInfo")
        .Element("app", ProgramName)
        .Element("StationName", "")
        .Element("RadioNr", "1")
        .Element("Freq", TensOfHertz(radio.hz))
        .Element("TXFreq", TensOfHertz(radio.hz))
        .Element("Mode", radio.mode)
        .Element("OpCall", radio.ownCall)
        .Element("IsRunning", "False")
        .Element("FocusRadioNr", "1")
        .Element("IsSplit", "False")
        .Element("ActiveRadioNr", "1")
        .Element("IsTransmitting", "False")
        .Element("RadioName", "rigctld")
        .Element("IsConnected", radio.connected ? "True" : "False")
        .Done();
}

Broadcaster::Broadcaster(const std::vector<NetAddress>& to) {
    // Each entry starts with an empty socket, and opening is left to Send.
    for (const NetAddress& address : to) to_.push_back({address, Socket()});
}

void Broadcaster::Send(std::string_view document) {
    // Destinations are handled one by one, so one that cannot be opened or refuses does not keep
    // the document from the rest.
    for (Destination& d : to_) {
        // A socket that could not be had is tried again with the next datagram.
        if (!d.socket.IsOpen()) d.socket = OpenBroadcastUdp(d.address).socket;
        // A refusal from an address nobody listens on, or a full buffer, drops this one.
        if (d.socket.IsOpen()) SendSome(d.socket, document);
    }
}

}  // namespace talven
