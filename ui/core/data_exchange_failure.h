// Thrown by CDataExchange::Fail and caught by CDialog::UpdateData: a failed
// validation ends the whole exchange.
#pragma once

namespace afx_detail {

struct DataExchangeFailure {};

} // namespace afx_detail
