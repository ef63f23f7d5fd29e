// Where the minimised window draws its icon: centred in the client area,
// with the halves rounded toward zero.
#pragma once

#include "afx.h"

inline CPoint CenteredIconOrigin(const CRect &client, int iconWidth, int iconHeight)
{
	return CPoint((client.Width() - iconWidth + 1) / 2, (client.Height() - iconHeight + 1) / 2);
}
