// The serial board's display port, with the module's runtime on a clock the
// test moves and a line that records when each byte went: each access
// reaches the adapter no sooner after the one before than the controller
// needs (a clear or home its 1.52 ms), counting each byte's time on the
// line; a slow line makes the accesses late, never early; reads come from
// the model; a line that goes away or stops taking bytes is the port's fault.
#include <gtest/gtest.h>

#include <vector>

#include "brantor.h"
#include "framing.h"
#include "module_runtime.h"
#include "serial_display_port.h"

namespace {

using namespace std::chrono_literals;
using hd44780::Instant;

// Time moves only when someone sleeps.
class SteppedClock final : public atf::BusClock {
public:
	Instant Now() override { return now_; }
	void SleepUntil(Instant when) override { now_ = std::max(now_, when); }
	Instant now_ = Instant(std::chrono::seconds(100));
};

struct Sent {
	uint8_t byte;
	Instant at;
};

class RecordingLine final : public device::SerialDevice {
public:
	RecordingLine(SteppedClock &clock, std::vector<Sent> &sent) : clock_(clock), sent_(sent) {}
	device::WriteStatus Write(std::span<const uint8_t> bytes, device::Deadline) override
	{
		if (status != device::WriteStatus::Ok)
			return status;
		for (const uint8_t byte : bytes)
			sent_.push_back({byte, clock_.Now()});
		return device::WriteStatus::Ok;
	}
	bool Gone() const override { return gone; }

	device::WriteStatus status = device::WriteStatus::Ok;
	bool gone = false;

private:
	SteppedClock &clock_;
	std::vector<Sent> &sent_;
};

atf::ModuleImage QuaselModule()
{
	atf::ModuleImage image;
	image.name = "Quasel";
	image.init = {{atf::InitStepKind::Delay, 15200},  {atf::InitStepKind::Write, 0x30},   {atf::InitStepKind::Delay, 4200},
	              {atf::InitStepKind::Write, 0x30},   {atf::InitStepKind::Delay, 110},    {atf::InitStepKind::Write, 0x30},
	              {atf::InitStepKind::Command, 0x38}, {atf::InitStepKind::Command, 0x08}, {atf::InitStepKind::Command, 0x01},
	              {atf::InitStepKind::Command, 0x06}};
	return image;
}

class SerialPortTest : public ::testing::Test {
protected:
	void Open(uint32_t baud, const char *framing = "lcdserializer")
	{
		auto line = std::make_unique<RecordingLine>(clock_, sent_);
		line_ = line.get();
		port_ = std::make_unique<brantor::SerialDisplayPort>(std::move(line), *framing::Find(framing), baud, clock_);
		runtime_ = std::make_unique<atf::ModuleRuntime>(QuaselModule(), *port_, clock_);
	}
	int32_t Command(uint32_t code, uint32_t param = 0, const std::string &text = {})
	{
		EXPECT_EQ(port_->BeginTransfer(), BRT_SUCCESS);
		const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
		return runtime_->UserCommand(code, param, 0, {bytes, text.size()});
	}
	// When the byte sent as `index` had arrived at the adapter.
	Instant Arrival(std::size_t index) const { return sent_.at(index).at + port_->ByteTime(); }

	SteppedClock clock_;
	std::vector<Sent> sent_;
	RecordingLine *line_ = nullptr;
	std::unique_ptr<brantor::SerialDisplayPort> port_;
	std::unique_ptr<atf::ModuleRuntime> runtime_;
};

TEST_F(SerialPortTest, AClearIsFollowedByItsTimeAndBytesByTheirLineTime)
{
	Open(115200);
	ASSERT_EQ(Command(6), BRT_SUCCESS); // init
	ASSERT_EQ(Command(7, 3, "ABC"), BRT_SUCCESS);
	const std::vector<uint8_t> expected = {0xFE, 0x30, 0xFE, 0x30, 0xFE, 0x30, 0xFE, 0x38, 0xFE,
	                                       0x08, 0xFE, 0x01, 0xFE, 0x06, 'A',  'B',  'C'};
	ASSERT_EQ(sent_.size(), expected.size());
	for (std::size_t i = 0; i < expected.size(); ++i)
		EXPECT_EQ(sent_[i].byte, expected[i]) << i;
	// No byte is sent before the one before it has gone.
	for (std::size_t i = 1; i < sent_.size(); ++i)
		EXPECT_GE(sent_[i].at - sent_[i - 1].at, port_->ByteTime()) << i;
	// Init's declared waits between its first writes, as they arrive.
	EXPECT_GE(Arrival(3) - Arrival(1), 4200us);
	EXPECT_GE(Arrival(5) - Arrival(3), 110us);
	// The clear (index 11) is done before the entry mode set arrives.
	EXPECT_GE(Arrival(13) - Arrival(11), hd44780::kClearHomeTime);
	// The escape before it may go while the clear runs: only the controller's bytes wait.
	EXPECT_LT(Arrival(12) - Arrival(11), hd44780::kClearHomeTime);
	// A command returns when its last byte has arrived.
	EXPECT_EQ(port_->DoneAt(), Arrival(16));
}

// A clear, then at once another command's home: at any line rate the home
// arrives when the clear is done, though the line ran behind the module's
// instants and the next command starts afresh.
TEST_F(SerialPortTest, ACommandAfterAClearWaitsForItAtEveryLineRate)
{
	for (const uint32_t baud : {115200u, 9600u, 1200u}) {
		Open(baud);
		ASSERT_EQ(Command(6), BRT_SUCCESS);
		ASSERT_EQ(Command(4, 0x01), BRT_SUCCESS); // clear
		ASSERT_EQ(Command(4, 0x02), BRT_SUCCESS); // home, right after
		const std::size_t clear = sent_.size() - 3, home = sent_.size() - 1;
		EXPECT_EQ(sent_[clear].byte, 0x01);
		EXPECT_EQ(sent_[home].byte, 0x02);
		EXPECT_GE(Arrival(home) - Arrival(clear), hd44780::kClearHomeTime) << baud;
		EXPECT_GE(Arrival(home) - Arrival(clear), 2 * port_->ByteTime()) << baud;
		sent_.clear();
	}
}

TEST_F(SerialPortTest, AnAdapterPauseComesAfterTheEscapeAndAfterTheInstruction)
{
	Open(2400, "ezio"); // 40 ms after the escape and after the instruction
	ASSERT_EQ(Command(4, 0x80), BRT_SUCCESS);
	ASSERT_EQ(Command(5, 'X'), BRT_SUCCESS);
	ASSERT_EQ(sent_.size(), 3u);
	EXPECT_GE(sent_[1].at - Arrival(0), 40ms);
	EXPECT_GE(sent_[2].at - Arrival(1), 40ms);
}

// The backlight goes on before the first command where the adapter switches
// it; pertelian's code is also an instruction (home), which the model takes.
TEST_F(SerialPortTest, TheBacklightGoesOnFirst)
{
	struct Case {
		const char *framing;
		std::vector<uint8_t> first;
	};
	for (const Case &c : {Case{"pertelian", {0xFE, 0x03, 0xFE, 0x80}}, Case{"los-panel", {0xFD, 0xFF, 0xFE, 0x80}},
	                      Case{"lcdserializer", {0xFE, 0x80}}}) {
		sent_.clear();
		Open(9600, c.framing);
		ASSERT_EQ(Command(4, 0x80), BRT_SUCCESS) << c.framing;
		ASSERT_EQ(Command(4, 0x80), BRT_SUCCESS) << c.framing; // only once
		std::vector<uint8_t> bytes;
		for (const Sent &sent : sent_)
			bytes.push_back(sent.byte);
		std::vector<uint8_t> expected = c.first;
		expected.insert(expected.end(), {0xFE, 0x80});
		EXPECT_EQ(bytes, expected) << c.framing;
	}
	// The home that pertelian's backlight code is reaches the controller
	// before the set address: done before the next byte for it arrives.
	Open(9600, "pertelian");
	sent_.clear();
	ASSERT_EQ(Command(4, 0x80), BRT_SUCCESS);
	ASSERT_EQ(sent_.size(), 4u);
	EXPECT_GE(Arrival(3) - Arrival(1), hd44780::kClearHomeTime);
}

TEST_F(SerialPortTest, ReadsComeFromTheModelOfWhatWasSent)
{
	Open(115200);
	ASSERT_EQ(Command(6), BRT_SUCCESS);
	ASSERT_EQ(Command(7, 5, "HI?\xFEZ"), BRT_SUCCESS);
	ASSERT_EQ(Command(2), BRT_SUCCESS);
	EXPECT_EQ(runtime_->TakeFetched(), uint8_t{0x05}); // not busy, the counter after five bytes
	ASSERT_EQ(Command(4, 0x83), BRT_SUCCESS);
	ASSERT_EQ(Command(3), BRT_SUCCESS);
	// A data byte equal to the escape cannot be sent: the display gets '?',
	// and so does the model.
	EXPECT_EQ(runtime_->TakeFetched(), uint8_t{'?'});
}

TEST_F(SerialPortTest, ALineThatFailsIsThePortsFault)
{
	Open(115200);
	ASSERT_EQ(Command(6), BRT_SUCCESS);
	line_->status = device::WriteStatus::Timeout;
	EXPECT_EQ(Command(5, 'A'), BRT_ERROR_TIMEOUT);
	EXPECT_EQ(port_->Fault(), BRT_ERROR_TIMEOUT);

	Open(115200);
	ASSERT_EQ(Command(6), BRT_SUCCESS);
	line_->gone = true;
	EXPECT_EQ(port_->BeginTransfer(), BRT_ERROR_NO_DEVICE);

	Open(115200);
	line_->status = device::WriteStatus::Gone;
	EXPECT_EQ(Command(5, 'A'), BRT_ERROR_NO_DEVICE);
}

} // namespace
