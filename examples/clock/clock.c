/*
 * clock: rewrites line 1 of the display on board 0 with the date and time
 * every second ("MM/DD HH:MM:SS", local time) until Ctrl+C, or for the
 * number of seconds given as its argument. The display keeps the last time
 * shown.
 *
 * Each tick goes to the start of line 1 (LCD_HOME) and writes all 20
 * characters, so nothing of an older line is left.
 *
 * Build:  cc clock.c -o clock $(pkg-config --cflags --libs quasel)
 *    or:  cmake -S . -B build && cmake --build build   (find_package(Quasel))
 * Try it: vboard &   (the simulated board), then ./clock
 */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 199309L /* nanosleep */
#endif

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <quasel/brantor.h>
#include <quasel/lcd_api.h>

static volatile sig_atomic_t stop_requested = 0;

static void RequestStop(int signal_number)
{
	(void)signal_number;
	stop_requested = 1;
}

static void SleepTenthOfASecond(void)
{
#if defined(_WIN32)
	Sleep(100);
#else
	struct timespec tenth = {0, 100000000L};
	nanosleep(&tenth, NULL);
#endif
}

static int Failed(const char *call, int32_t result)
{
	const char *name = ATF_LCDErrorName(result);
	const char *sentence = ATF_LCDStrError(result);
	if (name == NULL) {
		name = BRT_ErrorName(result);
		sentence = BRT_StrError(result);
	}
	fprintf(stderr, "clock: %s failed: %s (%s)\n", call, name, sentence);
	return 1;
}

/* Line 1 for `now`: month/day, hours:minutes:seconds and six spaces, 20
 * characters in all. */
static void FormatClockLine(time_t now, char line[21])
{
	const struct tm *local = localtime(&now);
	if (local == NULL || strftime(line, 21, "%m/%d %H:%M:%S      ", local) != 20)
		sprintf(line, "%-20s", "--/-- --:--:--");
}

static int ShowTime(BRT_HANDLE board, time_t now)
{
	char line[21];
	int32_t result;
	FormatClockLine(now, line);
	if ((result = ATF_LCDWriteReg(board, LCD_HOME)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_HOME)", result);
	if ((result = ATF_LCDPuts(board, line)) != 0)
		return Failed("ATF_LCDPuts", result);
	return 0;
}

/* Shows the time whenever the second changes, until a stop is asked for or
 * `seconds` (0: no limit) have passed. */
static int RunClock(BRT_HANDLE board, long seconds)
{
	const time_t start = time(NULL);
	time_t shown = (time_t)-1;
	int32_t result;
	if ((result = ATF_LCDInit(board)) != 0)
		return Failed("ATF_LCDInit", result);
	if ((result = ATF_LCDWriteReg(board, LCD_CLEAR)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_CLEAR)", result);
	if ((result = ATF_LCDWriteReg(board, LCD_DISPLAY_ON)) != 0)
		return Failed("ATF_LCDWriteReg(LCD_DISPLAY_ON)", result);
	while (!stop_requested) {
		const time_t now = time(NULL);
		if (seconds > 0 && difftime(now, start) >= (double)seconds)
			break;
		if (now != shown) {
			if (ShowTime(board, now) != 0)
				return 1;
			shown = now;
		}
		SleepTenthOfASecond();
	}
	return 0;
}

int main(int argc, char **argv)
{
	BRT_HANDLE board;
	int32_t result;
	long seconds = 0;
	int status;

	if (argc > 2 || (argc == 2 && (seconds = strtol(argv[1], NULL, 10)) <= 0)) {
		fprintf(stderr, "usage: clock [SECONDS]\n");
		return 2;
	}
	signal(SIGINT, RequestStop);
	signal(SIGTERM, RequestStop);

	board = BRT_Open(0);
	if (board == 0) {
		fprintf(stderr, "clock: board 0 is not plugged in, or another program holds it\n");
		return 1;
	}
	if ((result = BRT_Initialize(board)) != 0) {
		status = Failed("BRT_Initialize", result);
	} else if ((result = ATF_LCDAttach(board)) != 0) {
		status = Failed("ATF_LCDAttach", result);
	} else {
		status = RunClock(board, seconds);
		if ((result = ATF_LCDDetach(board)) != 0 && status == 0)
			status = Failed("ATF_LCDDetach", result);
	}
	BRT_Close(board);
	return status;
}
