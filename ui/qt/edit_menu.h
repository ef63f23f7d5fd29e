// The edit box's context menu with the platform's Japanese entries.
#ifndef UI_QT_EDIT_MENU_H
#define UI_QT_EDIT_MENU_H

class QLineEdit;

namespace afx_detail {

// Replaces the toolkit's own (untranslated) menu of edit.
void InstallEditMenu(QLineEdit* edit);

}  // namespace afx_detail

#endif
