#include "core/placement.h"

#include <algorithm>

namespace afx_detail {

POINT CenteredOver(const RECT& owner, LONG width, LONG height, const RECT& workArea) {
    LONG x = owner.left + (owner.right - owner.left - width) / 2;
    LONG y = owner.top + (owner.bottom - owner.top - height) / 2;
    x = std::max(workArea.left, std::min(x, workArea.right - width));
    y = std::max(workArea.top, std::min(y, workArea.bottom - height));
    return POINT{x, y};
}

}  // namespace afx_detail
