// The C locale for the length of a scope, whatever locale the process runs
// in: "%X" is then HH:MM:SS on the 24-hour clock.
#pragma once

class ClassicLocaleScope {
public:
	ClassicLocaleScope();
	~ClassicLocaleScope();
	ClassicLocaleScope(const ClassicLocaleScope &) = delete;
	ClassicLocaleScope &operator=(const ClassicLocaleScope &) = delete;

private:
	void *m_previous = nullptr;
};
