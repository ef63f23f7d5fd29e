// Build step: writes the program icon's images as PNG files for the desktop
// entry. Usage: orbelin_export_icon DIR  (writes DIR/orbelin-32.png, DIR/orbelin-16.png)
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
	for (int width : {32, 16}) {
		const std::string path = std::string(argv[1]) + "/orbelin-" + std::to_string(width) + ".png";
		if (!afxres::SaveIconPng(IDR_MAINFRAME, width, path.c_str())) {
			std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
			return 1;
		}
	}
	return 0;
}
