#include <QMessageBox>

#include "core/hooks.h"
#include "qt/window.h"

namespace afx_detail {

int ShowToolkitMessageBox(const MessageBoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.type & MB_ICONMASK) {
    case MB_ICONHAND: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
    case MB_ICONASTERISK: icon = QMessageBox::Information; break;
    default: break;
    }
    Window* owner = Window::Of(request.owner);
    QMessageBox box(icon, QString::fromStdString(request.caption), QString::fromStdString(request.text),
                    QMessageBox::NoButton, owner ? owner->widget : nullptr);
    box.addButton("OK", QMessageBox::AcceptRole);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return IDOK;
}

}  // namespace afx_detail
