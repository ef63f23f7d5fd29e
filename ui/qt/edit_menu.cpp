/*
 * Builds a context menu each time one is asked for, with its entries enabled by the edit's state
 * at that moment. The chosen entry calls the matching QLineEdit slot directly.
 */
#include "qt/edit_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>

namespace afx_detail {
namespace {

template <class Slot>
void AddEntry(QMenu *menu, const char *utf8, bool enabled, QLineEdit *edit, Slot slot)
{
	QAction *action = menu->addAction(QString::fromUtf8(utf8));
	action->setEnabled(enabled);
	// With edit as the context object the connection ends when the edit is destroyed, so the
	// lambda can't run on a dangling pointer.
	QObject::connect(action, &QAction::triggered, edit, [edit, slot] { (edit->*slot)(); });
}

void ShowEditMenu(QLineEdit *edit, const QPoint &pos)
{
	auto *menu = new QMenu(edit);
	// popup() returns at once, so the menu has to outlive this function and deletes itself when it
	// closes.
	menu->setAttribute(Qt::WA_DeleteOnClose);
	const bool writable = !edit->isReadOnly();
	const bool selected = edit->hasSelectedText();
	AddEntry(menu, "元に戻す(&U)", writable && edit->isUndoAvailable(), edit, &QLineEdit::undo);
	menu->addSeparator();
	AddEntry(menu, "切り取り(&T)", writable && selected, edit, &QLineEdit::cut);
	AddEntry(menu, "コピー(&C)", selected, edit, &QLineEdit::copy);
	AddEntry(menu, "貼り付け(&P)", writable && !QApplication::clipboard()->text().isEmpty(), edit, &QLineEdit::paste);
	AddEntry(menu, "削除(&D)", writable && selected, edit, &QLineEdit::del);
	menu->addSeparator();
	AddEntry(menu, "すべて選択(&A)", !edit->text().isEmpty(), edit, &QLineEdit::selectAll);
	menu->popup(edit->mapToGlobal(pos));
}

} // namespace

void InstallEditMenu(QLineEdit *edit)
{
	edit->setContextMenuPolicy(Qt::CustomContextMenu);
	QObject::connect(edit, &QLineEdit::customContextMenuRequested, edit, [edit](const QPoint &pos) { ShowEditMenu(edit, pos); });
}

} // namespace afx_detail
