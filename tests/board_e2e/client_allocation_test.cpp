// The stand-in library's hot path: once a board is open and set up, its
// user commands and reads allocate no memory in the host's process.
//
// operator new and delete are replaced by malloc and free to count; GCC
// takes the pairs it inlines for mismatched ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
#include <atomic>
#include <cstdlib>
#include <new>

#include "board_fixture.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

} // namespace

void *operator new(std::size_t size)
{
	if (g_counting)
		++g_allocations;
	if (void *p = std::malloc(size ? size : 1))
		return p;
	throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

TEST_F(BoardTest, UserCommandsAndReadsAllocateNothing)
{
	Connect();
	const char line[] = "12/31 23:59:59      ";
	const auto session = [&] {
		for (int i = 0; i < 20; ++i) {
			uint8_t status = 0;
			ASSERT_EQ(ATF_LCDWriteReg(handle_, LCD_HOME), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDPuts(handle_, line), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDWriteData(handle_, 'x'), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDReadReg(handle_, &status), BRT_SUCCESS);
			ASSERT_EQ(ATF_LCDReadData(handle_, &status), BRT_SUCCESS);
		}
	};
	session(); // the link's buffers reach their size
	g_counting = true;
	session();
	g_counting = false;
	EXPECT_EQ(g_allocations.load(), 0);
}

} // namespace
