// Keeps the texts that resources read from a file point to: each stays at
// its address for the store's life (a deque never moves its elements).
#pragma once

#include <deque>
#include <string>

namespace afxres {

class TextStore {
public:
	const char *Keep(std::string text) { return m_texts.emplace_back(std::move(text)).c_str(); }

private:
	std::deque<std::string> m_texts;
};

} // namespace afxres
