// The edit box's context menu with the platform's Japanese entries.
#pragma once

class QLineEdit;

namespace afx_detail {

// Replaces the toolkit's own (untranslated) menu of edit.
void InstallEditMenu(QLineEdit *edit);

} // namespace afx_detail
