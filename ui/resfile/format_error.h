// The one error of the compiled-resource reader: what is wrong and where.
#pragma once

#include <stdexcept>
#include <string>

namespace afxres {

class FormatError : public std::runtime_error {
public:
	explicit FormatError(const std::string &what) : std::runtime_error(what) {}
};

} // namespace afxres
