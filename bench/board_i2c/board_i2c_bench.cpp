// Set-address + Puts(20) through the module's runtime on the backpack
// driver over the PCF8574 double. Counters per displayed byte: bus
// transactions and port bytes (the time is the double's, not measured).
// The wiring's minimum is one transaction a byte: both nibbles with their E
// pulses fit one write message; RW wired adds the busy-flag poll before
// each byte (two read messages and three writes).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "backpack_port.h"
#include "module/module_source.h"
#include "pcf8574_double.h"

namespace {

atf::ModuleImage QuaselModule()
{
	std::ifstream in(QUASEL_MODULE_SOURCE);
	const std::string text(std::istreambuf_iterator<char>(in), {});
	atf::ModuleImage image;
	std::string error;
	atf::ParseModuleSource(text, image, error);
	return image;
}

void PutsLine(benchmark::State &state)
{
	const bool rwWired = state.range(0) != 0;
	i2c_testing::ManualClock clock;
	i2c_testing::Pcf8574Double chip(clock, i2c::kBackpackWiring);
	i2c::BackpackPort port(chip, clock, {i2c::kBackpackWiring, rwWired});
	atf::ModuleRuntime runtime(QuaselModule(), port, clock);
	port.StartUp();
	runtime.UserCommand(static_cast<uint32_t>(atf::UserCode::Init), 0, 0, {});
	const std::string line = "12:34:56  Tue 5 Jan ";
	const std::span text(reinterpret_cast<const uint8_t *>(line.data()), line.size());
	const uint32_t transactions = chip.Transactions();
	const uint32_t portBytes = chip.PortBytes();
	uint64_t bytes = 0;
	for (auto _ : state) {
		runtime.UserCommand(static_cast<uint32_t>(atf::UserCode::WriteInstruction), 0x80, 0, {});
		runtime.UserCommand(static_cast<uint32_t>(atf::UserCode::Puts), static_cast<uint32_t>(text.size()), 0, text);
		bytes += 1 + text.size();
	}
	state.counters["transactions_per_byte"] =
	    static_cast<double>(chip.Transactions() - transactions) / static_cast<double>(bytes);
	state.counters["port_bytes_per_byte"] = static_cast<double>(chip.PortBytes() - portBytes) / static_cast<double>(bytes);
}
BENCHMARK(PutsLine)->ArgName("rw")->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
