/*
 * Makes a blank view and lays rows of character codes into it.
 */
#include "lcd_view.h"

#include <algorithm>

namespace lcdpicture {

LcdView blankView(int columns, int rows)
{
	LcdView view;
	view.columns = std::max(columns, 0);
	view.rows = std::max(rows, 0);
	view.cells.assign(static_cast<std::size_t>(view.columns * view.rows), 0x20);
	view.displayOn = true;
	return view;
}

void putText(LcdView &view, int row, const std::vector<std::uint8_t> &bytes)
{
	if (row < 0 || row >= view.rows)
		return;
	// With 20 columns, 25 bytes for row 1 are cut to 20 and land at indexes 20 to 39.
	const std::size_t count = std::min(bytes.size(), static_cast<std::size_t>(view.columns));
	const std::size_t first = static_cast<std::size_t>(row * view.columns);
	// A vector still too short for this row is padded with blanks first, so the copy stays in
	// bounds.
	if (view.cells.size() < first + count)
		view.cells.resize(first + count, 0x20);
	std::copy_n(bytes.begin(), count, view.cells.begin() + static_cast<std::ptrdiff_t>(first));
}

} // namespace lcdpicture
