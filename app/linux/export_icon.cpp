// Build step: writes the program icon's images as PNG files for the desktop
// entry. Usage: orbelin_export_icon DIR  (writes DIR/orbelin-N.png: N = 16
// and 32 as drawn, 48, 64 and 128 scaled from the 32 x 32 picture without
// smoothing, so its pixels stay sharp)
#include <cstdio>
#include <string>

#include "afx.h"
#include "afx_resources.h"
#include "res/resource.h"

int main(int argc, char **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
		return 2;
	}
	struct Size {
		int drawn, written;
	};
	for (const Size size : {Size{32, 32}, Size{16, 16}, Size{32, 48}, Size{32, 64}, Size{32, 128}}) {
		const std::string path = std::string(argv[1]) + "/orbelin-" + std::to_string(size.written) + ".png";
		if (!afxres::SaveIconPng(IDR_MAINFRAME, size.drawn, path.c_str(), size.written)) {
			std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
			return 1;
		}
	}
	return 0;
}
