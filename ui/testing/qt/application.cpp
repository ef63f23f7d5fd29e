// The toolkit application of the sessions, on the offscreen platform unless
// the environment names another.
#include <QApplication>
#include <cstdlib>

#include "testing/modal_scripts.h"

std::shared_ptr<void> afxtest::StartSessionToolkit()
{
	if (QApplication::instance())
		return nullptr;
	setenv("QT_QPA_PLATFORM", "offscreen", 0);
	static int argc = 1;
	static char name[] = "afxtest";
	static char *argv[] = {name, nullptr};
	return std::make_shared<QApplication>(argc, argv);
}
