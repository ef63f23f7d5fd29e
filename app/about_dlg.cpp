#include "about_dlg.h"

// OK and Esc end the box through the standard handling.
BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()
