// The board's service of its peers without a transport: turns with the
// holder first, bounded output, idle and stuck peers closed, room made in a
// full table, costly snapshots rate-limited, no allocation per request.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "allocation_count.h"
#include "brantor.h"
#include "holder_poll.h"
#include "module/module_format.h"
#include "peer_service.h"

namespace {

using namespace std::chrono_literals;
using vboard::PeerId;

class SimulatedClock final : public atf::BusClock {
public:
	hd44780::Instant Now() override { return now_; }
	void SleepUntil(hd44780::Instant when) override { now_ = std::max(now_, when); }
	void Advance(hd44780::Duration by) { now_ += by; }

private:
	hd44780::Instant now_{};
};

// Lines count as cheap at all times, other kinds only while `cached` is set, which is how a test
// switches the rate limit off. Render appends to `data`, so whatever the caller has already put
// there stays.
class FakeSnapshots final : public vboard::SnapshotSource {
public:
	bool Cheap(wire::SnapshotKind kind) override { return kind == wire::SnapshotKind::Lines || cached; }
	int32_t Render(wire::SnapshotKind, bool, std::vector<uint8_t> &data) override
	{
		++renders;
		data.insert(data.end(), {'s', 'n', 'a', 'p'});
		return BRT_SUCCESS;
	}
	bool cached = false;
	int renders = 0;
};

class FakeTransport final : public vboard::PeerTransport {
public:
	void HangUp(PeerId peer) override { hungUp.insert(peer); }
	std::set<PeerId> hungUp;
};

const wire::Request kOpen{wire::Op::Open, 0, 0, 0, {}};
const wire::Request kClose{wire::Op::Close, 0, 0, 0, {}};
// A request frame of the current version with no data, whose payload
// starts with `start` (op, version, ...) and is zero after it.
std::vector<uint8_t> Frame(std::vector<uint8_t> start)
{
	// Only the first length byte is filled in and the others stay zero, so the header size has to
	// fit in one byte. `start` must not be longer than the header.
	std::vector<uint8_t> frame(wire::kLengthSize + wire::kRequestHeaderSize, 0);
	frame[0] = static_cast<uint8_t>(wire::kRequestHeaderSize);
	std::copy(start.begin(), start.end(), frame.begin() + wire::kLengthSize);
	return frame;
}

const wire::Request kLines{wire::Op::Snapshot, static_cast<uint32_t>(wire::SnapshotKind::Lines), 0, 0, {}};
const wire::Request kJson{wire::Op::Snapshot, static_cast<uint32_t>(wire::SnapshotKind::Json), 0, 0, {}};
const wire::Request kStopModule{wire::Op::SetCommand, 0, 0, 0, {}};

class PeerServiceTest : public ::testing::Test {
protected:
	// Four peers are the holder and three more, so a test fills the table with few admissions.
	// grace and pollAfter keep the values ServiceLimits gives them; tests read those from here
	// instead of writing numbers.
	static vboard::ServiceLimits Limits()
	{
		vboard::ServiceLimits limits;
		limits.maxPeers = 4;
		limits.idleLimit = 2s;
		limits.outputLimit = 256;
		limits.fullLimit = 1s;
		limits.renderInterval = 10ms;
		return limits;
	}

	void SetUp() override { ASSERT_NE(null_, nullptr); }
	void TearDown() override { std::fclose(null_); }

	// Only hands the bytes to the service; no reply exists until a later ServeTurn, which takes
	// one request of each peer.
	void Send(PeerId peer, const wire::Request &request, int times = 1)
	{
		const std::vector<uint8_t> frame = wire::EncodeRequest(request);
		for (int i = 0; i < times; ++i)
			service_.Received(peer, frame);
	}

	// Takes every whole reply waiting for the peer, as a transport that sent them.
	std::vector<wire::Reply> DrainReplies(PeerId peer)
	{
		std::vector<wire::Reply> replies;
		wire::FrameReader reader;
		reader.Feed(service_.Output(peer));
		while (auto payload = reader.Next())
			replies.push_back(*wire::DecodeReply(*payload));
		// Reporting all the output as sent empties it, so this comes after the replies are
		// decoded. It can also change the peer's state: after a Close, this call is what hangs the
		// peer up.
		service_.Sent(peer, service_.Output(peer).size(), now_);
		return replies;
	}
	// Their results.
	std::vector<int32_t> Drain(PeerId peer)
	{
		std::vector<int32_t> results;
		for (const wire::Reply &reply : DrainReplies(peer))
			results.push_back(reply.result);
		return results;
	}

	// Counts the replies waiting for the peer without taking them.
	std::size_t Waiting(PeerId peer) const
	{
		// A new reader starts at the first waiting reply each time, and without a call to Sent the
		// output stays as it was, so counting can be repeated.
		wire::FrameReader reader;
		reader.Feed(service_.Output(peer));
		std::size_t count = 0;
		while (reader.Next())
			++count;
		return count;
	}

	// Admits a peer and makes it the holder through a served Open. That reply is drained here, so
	// a test starts with no output waiting for the holder.
	PeerId Holder()
	{
		const PeerId h = service_.Admit(now_);
		Send(h, kOpen);
		service_.ServeTurn(now_);
		EXPECT_EQ(Drain(h), std::vector<int32_t>{BRT_SUCCESS});
		return h;
	}

	bool HungUp(PeerId peer) const { return transport_.hungUp.count(peer) != 0; }

	// The order of these members matters, since they are built from top to bottom: console_ needs
	// null_, board_ needs clock_, and service_ needs all the others.
	std::FILE *null_ = std::fopen("/dev/null", "w");
	SimulatedClock clock_;
	vboard::Board board_{0, hd44780::Geometry{20, 2}, clock_};
	vboard::Console console_{null_, false, false};
	FakeSnapshots snapshots_;
	FakeTransport transport_;
	vboard::PeerService service_{board_, console_, snapshots_, transport_, Limits()};
	// The service's time, apart from the board's clock_: moving now_ ages peers and limits, moving
	// clock_ lets the controller finish. Starting an hour in leaves room to admit a peer slightly
	// in the past.
	vboard::ServiceTime now_ = vboard::ServiceTime{} + 1h;
};

TEST_F(PeerServiceTest, OneRequestPerPeerPerTurnSoTheHolderNeverWaitsBehindABurst)
{
	const PeerId h = Holder();
	const PeerId burst = service_.Admit(now_);
	Send(burst, kLines, 50);
	Send(h, kStopModule);
	EXPECT_TRUE(service_.ServeTurn(now_));
	EXPECT_EQ(Drain(h), std::vector<int32_t>{BRT_SUCCESS});
	EXPECT_EQ(Drain(burst).size(), 1u);

	// The turn above served the first of 50 requests. ServeTurn returns false on the very turn
	// that takes the last one, so 49 more calls make 50; one more empty turn would make it 51.
	int turns = 1;
	std::size_t replies = 0;
	for (bool more = true; more; ++turns) {
		more = service_.ServeTurn(now_);
		replies += Drain(burst).size();
	}
	EXPECT_EQ(replies, 49u);
	EXPECT_EQ(turns, 50);
}

TEST_F(PeerServiceTest, PeerThatDoesNotReadIsNotServedAndThenClosedButTheHolderIsKept)
{
	const PeerId h = Holder();
	const PeerId deaf = service_.Admit(now_);
	Send(deaf, kLines, 100);
	Send(h, kStopModule, 100);
	// Ends when ServeTurn returns false, which happens with requests still queued because both
	// peers' outputs are full. The bound of 200 only keeps a failing test from running forever.
	for (int turn = 0; turn < 200 && service_.ServeTurn(now_); ++turn) {
	}
	// Served only until its buffer passed the limit.
	EXPECT_LT(Waiting(deaf), 100u);
	EXPECT_LT(Waiting(h), 100u);
	EXPECT_GE(service_.Output(deaf).size(), Limits().outputLimit);

	// now_ has not moved while the outputs filled, so the full second counts from here: 999 ms
	// keeps the peer, 1000 ms closes it.
	now_ += Limits().fullLimit - 1ms;
	service_.ServeTurn(now_);
	EXPECT_FALSE(HungUp(deaf));
	now_ += 1ms;
	service_.ServeTurn(now_);
	EXPECT_TRUE(HungUp(deaf));
	now_ += 1h;
	service_.ServeTurn(now_);
	EXPECT_FALSE(HungUp(h));
	EXPECT_TRUE(service_.Held());
	// Once it reads, the holder is served again.
	EXPECT_FALSE(Drain(h).empty());
	EXPECT_TRUE(service_.ServeTurn(now_));
	EXPECT_EQ(Waiting(h), 1u);
}

TEST_F(PeerServiceTest, IdleAndHalfSentPeersAreClosedAfterTheLimitButNotTheHolder)
{
	const PeerId h = Holder();
	const PeerId silent = service_.Admit(now_);
	const PeerId half = service_.Admit(now_);
	const std::vector<uint8_t> frame = wire::EncodeRequest(kLines);
	// Seven bytes are less than a whole frame, so no request completes and this peer's idle time
	// still runs from its admission.
	service_.Received(half, std::span(frame).first(7));
	const PeerId viewer = service_.Admit(now_);
	EXPECT_EQ(service_.NextDeadline(), now_ + Limits().idleLimit);

	now_ += 1500ms;
	Send(viewer, kLines); // a request completed: its idle time starts again
	service_.ServeTurn(now_);
	Drain(viewer);
	// 1500 ms and 500 ms make exactly the 2 s limit for the two peers without a request, while the
	// viewer, served at 1500 ms, has been idle for only 500 ms.
	now_ += 500ms;
	service_.ServeTurn(now_);
	EXPECT_EQ(transport_.hungUp, (std::set<PeerId>{silent, half}));
	EXPECT_FALSE(service_.InUse(silent));
	now_ += 1h;
	service_.ServeTurn(now_);
	EXPECT_EQ(transport_.hungUp, (std::set<PeerId>{silent, half, viewer}));
	EXPECT_TRUE(service_.Held());
	EXPECT_FALSE(HungUp(h));
}

// A full table makes room by closing the peer idle longest, one whose
// request waits only after those with none, and never the holder or a
// newcomer within its grace; while every peer is one, nobody is admitted
// until the first grace ends.
TEST_F(PeerServiceTest, FullTableMakesRoomByClosingThePeerIdleLongestButNeverANewcomer)
{
	const PeerId h = Holder();
	const PeerId idle = service_.Admit(now_);
	const PeerId asked = service_.Admit(now_);
	now_ += 5ms;
	Send(asked, kLines);
	service_.ServeTurn(now_);
	Drain(asked);
	// Admitted 5 ms in the past, at the same instant as `idle` and `asked`. As `asked` was served
	// 5 ms after that, this peer has the longer idle time of the two, yet it goes after `asked`
	// because its request still waits.
	const PeerId waiting = service_.Admit(now_ - 5ms);
	Send(waiting, kLines); // a whole request not yet served, idle longest
	now_ += 30ms;
	EXPECT_TRUE(service_.HasRoom(now_));
	EXPECT_EQ(service_.Admit(now_), idle);
	EXPECT_EQ(transport_.hungUp, std::set<PeerId>{idle});
	EXPECT_EQ(service_.Admit(now_), asked); // its request was served: idle since
	EXPECT_EQ(service_.Admit(now_), waiting);

	// Now every peer but the holder is a newcomer.
	now_ += 1ms;
	EXPECT_FALSE(service_.HasRoom(now_));
	ASSERT_TRUE(service_.NextDeadline());
	// The three newcomers were admitted 1 ms ago, so the first grace ends at that instant plus the
	// grace, and room exists from exactly then.
	EXPECT_EQ(*service_.NextDeadline(), now_ - 1ms + Limits().grace);
	now_ = *service_.NextDeadline();
	EXPECT_TRUE(service_.HasRoom(now_));
	EXPECT_FALSE(HungUp(h));
	EXPECT_TRUE(service_.Held());
}

TEST_F(PeerServiceTest, FreshRenderingsForPeersThatDoNotHoldTheBoardAreRateLimited)
{
	const PeerId h = Holder();
	const PeerId viewer = service_.Admit(now_);
	Send(viewer, kJson, 3);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(viewer).size(), 1u);
	EXPECT_FALSE(service_.ServeTurn(now_)); // waits for the next rendering's time
	EXPECT_EQ(Waiting(viewer), 0u);
	EXPECT_EQ(service_.NextDeadline(), now_ + Limits().renderInterval);
	now_ += Limits().renderInterval;
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(viewer).size(), 1u);

	// The holder's own snapshots and cached renderings wait for nothing.
	Send(h, kJson, 3);
	for (int turn = 0; turn < 3; ++turn)
		service_.ServeTurn(now_);
	EXPECT_EQ(Drain(h).size(), 3u);
	snapshots_.cached = true;
	Send(viewer, kJson, 2);
	for (int turn = 0; turn < 3; ++turn)
		service_.ServeTurn(now_);
	// Three replies for two new requests: the third of the viewer's first batch was still waiting
	// for its rendering time, and the cache frees it too.
	EXPECT_EQ(Drain(viewer).size(), 3u);
}

TEST_F(PeerServiceTest, BrokenFramesHangUpOnlyTheirPeer)
{
	// The first case is a length alone, refused without waiting for its payload. The others are
	// complete frames whose payload is at fault: version 9, op 99, a 16-byte header of version 1,
	// and a payload of 3 bytes.
	const struct {
		const char *name;
		std::vector<uint8_t> bytes;
	} cases[] = {
	    {"oversized frame", {0xFF, 0xFF, 0xFF, 0x7F}},
	    {"wrong version", Frame({8, 9})},
	    {"unknown op", Frame({99, 2})},
	    {"old version's header", {16, 0, 0, 0, 8, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
	    {"short payload", {3, 0, 0, 0, 8, 2, 0}},
	};
	const PeerId h = Holder();
	for (const auto &c : cases) {
		const PeerId peer = service_.Admit(now_);
		service_.Received(peer, c.bytes);
		service_.ServeTurn(now_);
		EXPECT_TRUE(HungUp(peer)) << c.name;
		// A closed peer must give its place back: five cases pass through a table of four that the
		// holder shares.
		EXPECT_FALSE(service_.InUse(peer)) << c.name;
		transport_.hungUp.clear();
	}
	EXPECT_TRUE(service_.Held());
	EXPECT_FALSE(HungUp(h));
}

TEST_F(PeerServiceTest, CloseReleasesTheBoardAndHangsUpOnceTheReplyIsSent)
{
	const PeerId h = Holder();
	const PeerId other = service_.Admit(now_);
	Send(h, kClose);
	Send(h, kStopModule); // after Close: never served
	// One turn serves the Close: the board is free at once, but the peer stays connected until its
	// reply has gone out. Drain reports that, and the hang-up follows without another turn.
	service_.ServeTurn(now_);
	EXPECT_FALSE(service_.Held());
	EXPECT_FALSE(HungUp(h));
	EXPECT_EQ(Drain(h), std::vector<int32_t>{BRT_SUCCESS});
	EXPECT_TRUE(HungUp(h));

	Send(other, kOpen);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(other), std::vector<int32_t>{BRT_SUCCESS});
	EXPECT_TRUE(service_.Held());
}

TEST_F(PeerServiceTest, AfterAShortCommandOfTheHolderTheBoardStaysAwakeUntilShortlyAfterItsEndAndTheReplySaysSo)
{
	const PeerId h = Holder();
	const atf::ModuleImage module{"Test", 0, {{atf::InitStepKind::Command, 0x38}, {atf::InitStepKind::Command, 0x0C}}};
	Send(h, {wire::Op::Download, 0, 0, 0, atf::Encode(module)});
	Send(h, {wire::Op::UserCommand, 6, 0, 0, {}});
	service_.ServeTurn(now_);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(h), (std::vector<int32_t>{BRT_SUCCESS, BRT_SUCCESS}));
	clock_.Advance(100ms); // past the power-on reset and the initialisation
	const PeerId viewer = service_.Admit(now_);
	const vboard::ServiceLimits limits = Limits();
	const struct {
		const char *name;
		PeerId peer;
		wire::Request request;
		std::optional<vboard::ServiceTime> pollUntil;
		// What the reply says: how long after its due instant the board is awake.
		std::chrono::microseconds awake;
		// How long before the board took it the host sent it.
		hd44780::Duration takenLate{};
	} cases[] = {
	    {"write-data: 41 us busy",
	     h,
	     {wire::Op::UserCommand, 5, 'A', 0, {}},
	     now_ + 41us + limits.pollAfter,
	     41us + limits.pollAfter},
	    {"a look of another peer changes nothing", viewer, kLines, now_ + 41us + limits.pollAfter, 0us},
	    {"set-port: the controller is not touched", h, {wire::Op::UserCommand, 1, 0, 0, {}}, std::nullopt, 0us},
	    {"two characters: awake after the second is due",
	     h,
	     {wire::Op::UserCommand, 7, 2, 0, {'a', 'b'}},
	     now_ + 82us + limits.pollAfter,
	     41us + limits.pollAfter},
	    {"write-data taken 45 us late: done already",
	     h,
	     {wire::Op::UserCommand, 5, 'B', 0, {}},
	     now_ + limits.pollAfter,
	     limits.pollAfter,
	     45us},
	    {"write-data done long before",
	     h,
	     {wire::Op::UserCommand, 5, 'C', 0, {}},
	     std::nullopt,
	     0us,
	     2 * limits.pollAfter + 41us},
	    {"home: busy for longer than is worth polling", h, {wire::Op::UserCommand, 4, 0x02, 0, {}}, std::nullopt, 0us},
	    {"read-status: the controller is free after it", h, {wire::Op::UserCommand, 2, 0, 0, {}}, std::nullopt, 0us},
	};
	for (const auto &c : cases) {
		clock_.Advance(2ms);
		wire::Request request = c.request;
		if (c.takenLate > hd44780::Duration::zero())
			request.timing.sentAt = static_cast<uint64_t>((clock_.Now() - c.takenLate).count());
		Send(c.peer, request);
		service_.ServeTurn(now_);
		const std::vector<wire::Reply> replies = DrainReplies(c.peer);
		ASSERT_EQ(replies.size(), 1u) << c.name;
		EXPECT_EQ(replies[0].result, BRT_SUCCESS) << c.name;
		EXPECT_EQ(replies[0].timing.awakeUs, static_cast<uint32_t>(c.awake.count())) << c.name;
		EXPECT_EQ(service_.PollUntil(), c.pollUntil) << c.name;
	}
}

// Between turns with nothing polled for: one wait, as long as the
// transport's own limit allows (the service has no deadline with no peers).
TEST_F(PeerServiceTest, AServerWaitsBetweenTurnsAsLongAsNothingIsDue)
{
	const struct {
		const char *name;
		bool more;
		int own; // -2: the transport has no limit of its own to give
		int waited;
	} cases[] = {
	    {"more to serve: a look only", true, 7, 0},
	    {"the transport's limit", false, 7, 7},
	    {"no limit at all", false, -1, -1},
	    {"no limit given", false, -2, -1},
	};
	for (const auto &c : cases) {
		std::vector<int> waits;
		const vboard::TransportWait wait = [&waits](int timeoutMs) {
			waits.push_back(timeoutMs);
			return false;
		};
		if (c.own == -2)
			vboard::WaitForTurn(service_, c.more, wait);
		else
			vboard::WaitForTurn(service_, c.more, wait, [&c] { return c.own; });
		EXPECT_EQ(waits, std::vector<int>{c.waited}) << c.name;
	}
}

TEST_F(PeerServiceTest, TheHoldersCommandsAllocateNothingOnceTheBuffersHaveGrown)
{
	const PeerId h = Holder();
	const atf::ModuleImage module{"Test", 0, {{atf::InitStepKind::Command, 0x38}, {atf::InitStepKind::Command, 0x0C}}};
	Send(h, {wire::Op::Download, 0, 0, 0, atf::Encode(module)});
	Send(h, {wire::Op::UserCommand, 6, 0, 0, {}});
	// The frames are encoded ahead of the measured stretch, because building them allocates.
	const std::vector<uint8_t> write = wire::EncodeRequest({wire::Op::UserCommand, 5, 'A', 0, {}});
	const std::vector<uint8_t> puts = wire::EncodeRequest({wire::Op::UserCommand, 7, 3, 0, {'a', 'b', 'c'}});
	const std::vector<uint8_t> status = wire::EncodeRequest({wire::Op::UserCommand, 2, 0, 0, {}});
	const std::vector<uint8_t> read = wire::EncodeRequest({wire::Op::Read, 1, 0, 0, {}});
	auto roundTrips = [&](int times) {
		for (int i = 0; i < times; ++i) {
			// Pointers, since a list of the vectors themselves would copy them and be counted. The
			// status command comes before the read that fetches its byte.
			for (const auto *frame : {&write, &puts, &status, &read}) {
				service_.Received(h, *frame);
				service_.ServeTurn(now_);
				// Sent is called directly because Drain builds vectors, whose allocations would be
				// counted as the service's.
				service_.Sent(h, service_.Output(h).size(), now_);
			}
		}
	};
	service_.ServeTurn(now_);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(h), (std::vector<int32_t>{BRT_SUCCESS, BRT_SUCCESS}));
	// Lets the buffers reach their working size before the count is taken.
	roundTrips(3);
	const long before = AllocationCount();
	roundTrips(100);
	EXPECT_EQ(AllocationCount() - before, 0);
	// Shows that the commands reached the display. Each round writes four characters starting with
	// A, and the controller's 80 cells are a multiple of four, so cell 0 gets an A again on every
	// wrap.
	EXPECT_EQ(board_.Display().ddram[0], 'A');
}

// While another driver (the serial adapter) drives the display, Open is
// refused as on a held board; a holder that was there first keeps the board.
TEST_F(PeerServiceTest, AnotherDriverMakesOpenBusy)
{
	bool driving = true;
	// The callback reads `driving` by reference, so setting the variable is enough to change the
	// answer to the next Open.
	service_.SetOtherDriver([&driving] { return driving; });
	const PeerId first = service_.Admit(now_);
	Send(first, kOpen);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(first), std::vector<int32_t>{BRT_ERROR_BUSY});
	EXPECT_FALSE(service_.Held());

	driving = false;
	Send(first, kOpen);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(first), std::vector<int32_t>{BRT_SUCCESS});
	driving = true;
	// The holder opens again while the other driver is active and still succeeds: holding the
	// board counts before the other driver does.
	Send(first, kOpen);
	service_.ServeTurn(now_);
	EXPECT_EQ(Drain(first), std::vector<int32_t>{BRT_SUCCESS});
	EXPECT_TRUE(service_.Held());
}

} // namespace
