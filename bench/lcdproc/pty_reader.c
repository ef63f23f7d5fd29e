/* pty_reader LINK: the baseline of lcdd_serial_bench.sh, a bare
 * pseudo-terminal reader. It makes a pseudo-terminal in raw mode, links its
 * device at LINK (as vboard --serial does) and reads and drops whatever is
 * written to it, with nothing else on the way, until SIGTERM. */
#define _DEFAULT_SOURCE /* cfmakeraw */
#define _XOPEN_SOURCE 600
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

static volatile sig_atomic_t stop;

static void Stop(int signal_number)
{
	(void)signal_number;
	stop = 1;
}

int main(int argc, char **argv)
{
	struct termios raw;
	struct sigaction action;
	char buffer[4096];
	const char *device;
	int master, slave;
	if (argc != 2) {
		fprintf(stderr, "usage: pty_reader LINK\n");
		return 2;
	}
	master = posix_openpt(O_RDWR | O_NOCTTY);
	if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || (device = ptsname(master)) == NULL) {
		perror("pty_reader: pseudo-terminal");
		return 1;
	}
	/* Raw on the writer's side, as vboard's adapter sets it; kept open so
	 * that the reader sees no hang-up between writers. */
	slave = open(device, O_RDWR | O_NOCTTY);
	if (slave < 0 || tcgetattr(slave, &raw) != 0) {
		perror("pty_reader: its device");
		return 1;
	}
	cfmakeraw(&raw);
	tcsetattr(slave, TCSANOW, &raw);
	if (symlink(device, argv[1]) != 0) {
		perror("pty_reader: the link");
		return 1;
	}
	action.sa_handler = Stop;
	sigemptyset(&action.sa_mask);
	action.sa_flags = 0;
	sigaction(SIGTERM, &action, NULL);
	sigaction(SIGINT, &action, NULL);
	while (!stop)
		if (read(master, buffer, sizeof buffer) < 0 && !stop)
			break;
	unlink(argv[1]);
	return 0;
}
