// The documents told to the station's other programs: text from the log made safe for
// XML, and the elements each kind carries.
#include <gtest/gtest.h>
#include <string>

#include "station/broadcast.h"

namespace talven {
namespace {

// Checks XmlEscaped by itself, then the documents that ContactDocument and RadioDocument build
// from one sample contact and one radio state. The sample holds values that change on their way
// into a document, such as markup in the call and a frequency in hertz, so a skipped conversion
// shows. Elements are searched for one by one, which leaves their order free.
TEST(BroadcastDocuments, TextIsEscapedAndAnyByteBeyondPrintableAsciiIsAQuestionMark) {
    const struct {
        // The text is a std::string since one case holds a zero byte: as a C string "Q\0B" would
        // end after the Q.
        std::string text, escaped;
    } cases[] = {
        {"Q1ABC/P", "Q1ABC/P"}, {"<call>", "&lt;call&gt;"},      {"A&B", "A&amp;B"},           {"\"'", "&quot;&apos;"},
        {"]]>", "]]&gt;"},      {std::string("Q\0B", 3), "Q?B"}, {"\x1b[2J\t\r\n", "?[2J???"}, {"\xb1\xff\x80", "???"},
    };
    for (const auto& c : cases) EXPECT_EQ(XmlEscaped(c.text), c.escaped) << c.text;
}

ContactReport Sample() {
    ContactReport qso;
    qso.id = "00000000000000ff";
    qso.timestamp = "2026-12-22 10:05:00";
    qso.ownCall = "Q1ABC";
    qso.call = "Q2<AA>";
    qso.band = "14";
    qso.hz = 14'033'050;
    qso.mode = "CW";
    // The text goes out whole as snt, while sntnr is a number read up to the first character that
    // is no digit: "0?01" gives 0, and "0102" below gives 102.
    qso.sent = "0?01";
    qso.received = "0102";
    qso.points = 1;
    // Filled in for every kind, so that the missing oldcall in the logged document comes from its
    // kind and not from an empty field.
    qso.oldCall = "Q2AB";
    qso.oldTimestamp = "2026-12-22 10:04:00";
    return qso;
}

TEST(BroadcastDocuments, EachKindHasItsRootItsIdentifierAndItsFields) {
    const std::string logged = ContactDocument(ContactKind::Logged, Sample());
    EXPECT_TRUE(logged.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<contactinfo>\n")) << logged;
    EXPECT_TRUE(logged.ends_with("</contactinfo>\n")) << logged;
    for (const char* element :
         {"<call>Q2&lt;AA&gt;</call>", "<rxfreq>1403305</rxfreq>", "<txfreq>1403305</txfreq>", "<band>14</band>",
          "<sntnr>0</sntnr>", "<snt>0?01</snt>", "<rcvnr>102</rcvnr>", "<ID>00000000000000ff</ID>",
          "<contestname>TALVEN-CONTEST</contestname>", "<mycall>Q1ABC</mycall>"})
        EXPECT_NE(logged.find(element), std::string::npos) << element;
    EXPECT_EQ(logged.find("<oldcall>"), std::string::npos);

    const std::string edited = ContactDocument(ContactKind::Edited, Sample());
    EXPECT_NE(edited.find("<contactreplace>"), std::string::npos);
    EXPECT_NE(edited.find("<oldcall>Q2AB</oldcall>"), std::string::npos);
    EXPECT_NE(edited.find("<oldtimestamp>2026-12-22 10:04:00</oldtimestamp>"), std::string::npos);

    const std::string deleted = ContactDocument(ContactKind::Deleted, Sample());
    EXPECT_NE(deleted.find("<contactdelete>"), std::string::npos);
    EXPECT_NE(deleted.find("<ID>00000000000000ff</ID>"), std::string::npos);
    EXPECT_EQ(deleted.find("<rxfreq>"), std::string::npos);

    // Frequencies go out in tens of hertz: 7'012'340 becomes 701234, as 14'033'050 becomes 1403305
    // in the contact.
    const std::string radio = RadioDocument({"Q1ABC", true, 7'012'340, "C<W"});
    EXPECT_NE(radio.find("<RadioInfo>"), std::string::npos);
    EXPECT_NE(radio.find("<Freq>701234</Freq>"), std::string::npos);
    EXPECT_NE(radio.find("<Mode>C&lt;W</Mode>"), std::string::npos);
    EXPECT_NE(radio.find("<IsConnected>True</IsConnected>"), std::string::npos);
}

}  // namespace
}  // namespace talven
