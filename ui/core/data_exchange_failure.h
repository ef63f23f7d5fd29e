// Thrown by CDataExchange::Fail and caught by CDialog::UpdateData: a failed
// validation ends the whole exchange.
#ifndef UI_CORE_DATA_EXCHANGE_FAILURE_H
#define UI_CORE_DATA_EXCHANGE_FAILURE_H

namespace afx_detail {

struct DataExchangeFailure {};

}  // namespace afx_detail

#endif
