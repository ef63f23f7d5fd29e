// Replays saved inputs through a fuzz target's entry point, for the normal
// test run: every argument is a file or a folder of files. A broken property
// aborts, which fails the test.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

namespace {

std::size_t Replay(const std::filesystem::path &file)
{
	std::ifstream in(file, std::ios::binary);
	const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
	std::fprintf(stderr, "replaying %s (%zu bytes)\n", file.c_str(), bytes.size());
	// A zero-length input still needs a valid pointer.
	const uint8_t none = 0;
	LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
	return 1;
}

} // namespace

int main(int argc, char **argv)
{
	std::size_t replayed = 0;
	for (int i = 1; i < argc; ++i) {
		const std::filesystem::path path(argv[i]);
		if (!std::filesystem::is_directory(path)) {
			replayed += Replay(path);
			continue;
		}
		for (const auto &entry : std::filesystem::directory_iterator(path))
			if (entry.is_regular_file())
				replayed += Replay(entry.path());
	}
	std::printf("%zu inputs replayed\n", replayed);
	return replayed > 0 ? 0 : 1;
}
