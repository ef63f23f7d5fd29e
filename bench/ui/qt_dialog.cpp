// The same dialog written directly in Qt: same font, sizes and controls;
// ends right after its first paint.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "first_paint.h"

namespace {

class Dialog : public QWidget {
public:
	Dialog()
	{
		setWindowTitle("Bench");
		QFont font("IPAPGothic");
		// Pixels, not points, keep the size independent of the screen's DPI; 9 points at 96 DPI
		// are 9 * 96 / 72 = 12.
		font.setPixelSize(12);
		setFont(font);
		const QFontMetrics metrics(font);
		// Average letter width, rounded: dividing the 52 letters' width by 26 gives twice the
		// average, so 338 gives 13, then (13 + 1) / 2 = 7.
		const int bx = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
		const int by = metrics.height();
		// Dialog units to pixels, rounded to nearest: 4 units span bx, 8 span by. With bx 6 and by
		// 12, 155 x 73 becomes 233 x 110.
		const auto rect = [&](int x, int y, int cx, int cy) {
			return QRect((x * bx + 2) / 4, (y * by + 4) / 8, (cx * bx + 2) / 4, (cy * by + 4) / 8);
		};
		setFixedSize(rect(0, 0, 155, 73).size());
		auto *ok = new QPushButton(QString::fromUtf8("終了"), this);
		ok->setGeometry(rect(96, 52, 50, 14));
		ok->setDefault(true);
		auto *edit = new QLineEdit(this);
		edit->setGeometry(rect(8, 26, 108, 12));
		auto *label = new QLabel(QString::fromUtf8("半角文字を入力してください。"), this);
		label->setGeometry(rect(8, 6, 134, 12));
		QObject::connect(ok, &QPushButton::clicked, this, &QWidget::close);
		ok->setFocus();
	}

protected:
	void paintEvent(QPaintEvent *e) override
	{
		QWidget::paintEvent(e);
		if (m_painted)
			return;
		m_painted = true;
		ReportFirstPaint();
		// Queued, so quit runs from the event loop once this paint event has returned.
		QTimer::singleShot(0, qApp, &QApplication::quit);
	}

private:
	bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
	QApplication app(argc, argv);
	// Declared after app, so it is destroyed before it, as widgets must be.
	Dialog dialog;
	dialog.setWindowModality(Qt::ApplicationModal);
	dialog.show();
	return app.exec();
}
