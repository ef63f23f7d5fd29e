// While the toolkit's application object is made. When Qt finds no display
// to open, it ends the program with a fatal message and an abort (after
// warnings and advice to reinstall the application); the guard says so in
// one line on stderr instead, and the program ends with status 1. Qt's
// other messages of that time are passed on once the guard goes.
#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace afx_detail {

class DisplayGuard {
public:
	explicit DisplayGuard(const char *programPath);
	~DisplayGuard();
	DisplayGuard(const DisplayGuard &) = delete;
	DisplayGuard &operator=(const DisplayGuard &) = delete;

private:
	static void Handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

	struct Held {
		QtMsgType type;
		std::string category, file, function;
		int line;
		QString message;
	};
	QtMessageHandler previous_;
	std::vector<Held> held_;
};

// The one line said when no display can be opened, without its newline.
std::string NoDisplayLine(const char *programPath);

} // namespace afx_detail
