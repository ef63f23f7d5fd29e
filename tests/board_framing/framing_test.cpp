#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoder.h"
#include "encoder.h"
#include "four_bit_startup.h"
#include "framing.h"

namespace {

using framing::Decoded;
using Kind = framing::Decoded::Kind;

std::vector<Decoded> DecodeAll(const framing::Framing &f, std::span<const uint8_t> bytes)
{
	framing::Decoder decoder(f);
	std::vector<Decoded> out;
	for (const uint8_t byte : bytes)
		if (const auto event = decoder.Feed(byte))
			out.push_back(*event);
	return out;
}

const framing::Framing &Named(const char *name)
{
	const framing::Framing *f = framing::Find(name);
	EXPECT_NE(f, nullptr) << name;
	return *f;
}

// Every instruction and every data byte, sent as a host encodes it, comes
// out of the adapter's decoder as what the display gets, in every framing.
TEST(Framing, EveryByteRoundTripsThroughEncoderAndDecoder)
{
	for (const framing::Framing &f : framing::All()) {
		for (unsigned value = 0; value < 256; ++value) {
			const auto byte = static_cast<uint8_t>(value);
			std::vector<uint8_t> line;
			const auto instruction = framing::EncodeInstruction(f, byte);
			const auto data = framing::EncodeData(f, byte);
			line.insert(line.end(), instruction.Bytes().begin(), instruction.Bytes().end());
			line.insert(line.end(), data.Bytes().begin(), data.Bytes().end());
			const std::vector<Decoded> expected = {{Kind::Instruction, framing::InstructionForWiring(f, byte)},
			                                       {Kind::Data, framing::DataAsSent(f, byte)}};
			EXPECT_EQ(DecodeAll(f, line), expected) << f.name << " byte " << value;
		}
	}
}

struct EncodingCase {
	const char *framing;
	bool data;
	uint8_t byte;
	std::vector<uint8_t> line;
};

// What LCDd 0.5.9 puts on the line for these bytes (and what a correct
// host sends where LCDd gets it wrong).
TEST(Framing, EncodesAsTheAdaptersExpect)
{
	const EncodingCase cases[] = {
	    {"lcdserializer", false, 0x38, {0xFE, 0x38}}, {"lcdserializer", true, 'A', {'A'}},
	    {"lcdserializer", true, 0xFE, {'?'}},                                                 // the escape cannot be data
	    {"pertelian", false, 0x01, {0xFE, 0x01}},     {"vdr-lcd", false, 0x38, {0xFE, 0x28}}, // 4-bit wiring stays 4-bit
	    {"vdr-lcd", false, 0x28, {0xFE, 0x28}},       {"los-panel", true, 0xFD, {'?'}},       // its backlight escape
	    {"ezio", false, 0x80, {0xFE, 0x80}},          {"vdr-wakeup", false, 0xC0, {0xC0, 0xC0}},
	    {"vdr-wakeup", true, 0xC0, {0xC4, 0xC0}},     {"vdr-wakeup", true, 0xCF, {0xC4, 0xCF}},
	    {"vdr-wakeup", true, 0xBF, {0xBF}},           {"picanlcd", false, 0x01, {0x11, 0x01}},
	    {"picanlcd", true, 0x05, {0x12, 0x05}},       {"picanlcd", true, 0x20, {0x20}},
	};
	for (const EncodingCase &c : cases) {
		const framing::Framing &f = Named(c.framing);
		const auto encoded = c.data ? framing::EncodeData(f, c.byte) : framing::EncodeInstruction(f, c.byte);
		EXPECT_EQ(std::vector<uint8_t>(encoded.Bytes().begin(), encoded.Bytes().end()), c.line)
		    << c.framing << (c.data ? " data " : " instruction ") << int(c.byte);
	}
}

struct DecodingCase {
	const char *framing;
	std::vector<uint8_t> line;
	std::vector<Decoded> events;
};

// The start of what LCDd 0.5.9 sent to a pseudo-terminal for each type
// (Size=20x2), and the adapters' own codes.
TEST(Framing, DecodesWhatLcddSendsAndTheAdaptersCodes)
{
	const DecodingCase cases[] = {
	    {"lcdserializer",
	     {0xFE, 0x38, 0xFE, 0x0C, 0xFE, 0x01, 0x48, 0x00},
	     {{Kind::Instruction, 0x38}, {Kind::Instruction, 0x0C}, {Kind::Instruction, 0x01}, {Kind::Data, 'H'}, {Kind::Data, 0}}},
	    {"vdr-lcd", {0xFE, 0x28, 0xFE, 0x80, 0x48}, {{Kind::Instruction, 0x28}, {Kind::Instruction, 0x80}, {Kind::Data, 'H'}}},
	    {"ezio", {0xFE, 0x28, 0xFE, 0x28, 0x53}, {{Kind::Instruction, 0x28}, {Kind::Instruction, 0x28}, {Kind::Data, 'S'}}},
	    {"vdr-wakeup",
	     {0xC0, 0x28, 0xC0, 0xC0, 0x53, 0xC4, 0xC5, 0xC8, 0xC9, 0xCF},
	     {{Kind::Instruction, 0x28},
	      {Kind::Instruction, 0xC0},
	      {Kind::Data, 'S'},
	      {Kind::Data, 0xC5},
	      {Kind::BacklightOn, 0},
	      {Kind::BacklightOff, 0},
	      {Kind::End, 0}}},
	    {"los-panel", {0xFD, 0xFF, 0xFD, 0x00, 0x41}, {{Kind::BacklightOn, 0}, {Kind::BacklightOff, 0}, {Kind::Data, 'A'}}},
	    // pertelian's backlight codes are instructions of its escape: home.
	    {"pertelian", {0xFE, 0x03}, {{Kind::Instruction, 0x03}}},
	};
	for (const DecodingCase &c : cases)
		EXPECT_EQ(DecodeAll(Named(c.framing), c.line), c.events) << c.framing;
}

TEST(Framing, EscapeSplitAcrossFeedsWaitsAndResetForgetsIt)
{
	framing::Decoder decoder(framing::Default());
	EXPECT_FALSE(decoder.Feed(0xFE));
	EXPECT_TRUE(decoder.Pending());
	EXPECT_EQ(decoder.Feed(0x01), (Decoded{Kind::Instruction, 0x01}));

	EXPECT_FALSE(decoder.Feed(0xFE));
	decoder.Reset(); // a new peer: its first byte is not the old escape's instruction
	EXPECT_FALSE(decoder.Pending());
	EXPECT_EQ(decoder.Feed(0x01), (Decoded{Kind::Data, 0x01}));
}

TEST(Framing, NamesAsLcddTakesThem)
{
	EXPECT_EQ(&framing::Default(), framing::Find("lcdserializer"));
	EXPECT_EQ(framing::Find("LCDSerializer"), framing::Find("lcdserializer"));
	EXPECT_EQ(framing::Find("ethlcd"), nullptr); // a network adapter, not a serial framing
	EXPECT_EQ(framing::Find(""), nullptr);
	EXPECT_EQ(framing::Find("lcdserializerx"), nullptr);
	EXPECT_EQ(framing::Names(), "lcdserializer, los-panel, vdr-lcd, vdr-wakeup, pertelian, ezio");
	EXPECT_FALSE(Named("picanlcd").lcddFault.empty());
}

TEST(Framing, WiringAndPacingAsLcddDrivesThem)
{
	struct Row {
		const char *name;
		framing::Wiring wiring;
		uint32_t baud;
	};
	const Row rows[] = {
	    {"lcdserializer", framing::Wiring::EightBit, 9600}, {"pertelian", framing::Wiring::EightBit, 9600},
	    {"picanlcd", framing::Wiring::EightBit, 9600},      {"los-panel", framing::Wiring::FourBit, 9600},
	    {"vdr-lcd", framing::Wiring::FourBit, 9600},        {"vdr-wakeup", framing::Wiring::FourBit, 9600},
	    {"ezio", framing::Wiring::FourBit, 2400},
	};
	for (const Row &row : rows) {
		EXPECT_EQ(Named(row.name).wiring, row.wiring) << row.name;
		EXPECT_EQ(Named(row.name).defaultBaud, row.baud) << row.name;
	}
	EXPECT_EQ(Named("ezio").instructionPause, std::chrono::milliseconds(40));
	EXPECT_EQ(Named("ezio").preInit, 0x28);
}

TEST(Framing, FourBitStartupIsNibbleThreeThriceThenTwo)
{
	std::string nibbles;
	for (const auto &step : framing::FourBitStartup())
		nibbles += static_cast<char>('0' + step.nibble);
	EXPECT_EQ(nibbles, "3332");
	EXPECT_GE(framing::FourBitStartup()[0].waitAfter, std::chrono::microseconds(4100));
}

} // namespace
