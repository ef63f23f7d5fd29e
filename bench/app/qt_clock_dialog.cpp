// The baseline for Orbelin's benchmark: the same dialog and the same board
// work written directly in Qt, with no dialog class library in between, in
// the font Orbelin's dialog resolves: IPAPGothic at 9 pt (12 pixels at the
// dialogs' 96 dots per inch).
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <clocale>
#include <ctime>
#include <locale.h>

#include "brantor.h"
#include "lcd_api.h"

namespace {

class ClockDialog : public QDialog {
public:
	ClockDialog()
	{
		setWindowTitle("Orbelin");
		QFont font("IPAPGothic");
		font.setPixelSize(12);
		setFont(font);
		auto *prompt = new QLabel("半角文字を入力して「表示」を押してください。", this);
		auto *edit = new QLineEdit(this);
		auto *show = new QPushButton("表示", this);
		auto *quit = new QPushButton("終了", this);
		edit->setMaxLength(20);
		prompt->setGeometry(12, 10, 230, 20);
		edit->setGeometry(12, 42, 180, 20);
		show->setGeometry(198, 42, 44, 20);
		quit->setGeometry(160, 86, 84, 24);
		quit->setDefault(true);
		quit->setFocus(); // as Orbelin's dialog starts: no edit box cursor blinking
		resize(256, 120);
		connect(quit, &QPushButton::clicked, this, &QDialog::accept);
		connect(show, &QPushButton::clicked, this, [this, edit] {
			if (device_ == 0)
				return;
			const QByteArray text = edit->text().toLocal8Bit();
			ATF_LCDWriteReg(device_, LCD_LINE2);
			ATF_LCDPuts(device_, text.constData());
		});

		device_ = BRT_Open(0);
		if (device_ == 0)
			return;
		BRT_Initialize(device_);
		if (ATF_LCDAttach(device_) != 0) {
			BRT_Close(device_);
			device_ = 0;
			return;
		}
		ATF_LCDInit(device_);
		ATF_LCDWriteReg(device_, LCD_CLEAR);
		ATF_LCDWriteReg(device_, LCD_DISPLAY_ON);
		timer_.setTimerType(Qt::PreciseTimer);
		connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
		timer_.start(1000);
	}

	~ClockDialog() override
	{
		if (device_ == 0)
			return;
		timer_.stop();
		ATF_LCDDetach(device_);
		BRT_Close(device_);
	}

private:
	void Tick()
	{
		static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
		char buffer[24];
		const std::time_t now = std::time(nullptr);
		const locale_t previous = uselocale(classic);
		std::strftime(buffer, 21, "%m/%d %X      ", std::localtime(&now));
		uselocale(previous);
		ATF_LCDWriteReg(device_, LCD_HOME);
		ATF_LCDPuts(device_, buffer);
	}

	uint32_t device_ = 0;
	QTimer timer_;
};

} // namespace

int main(int argc, char **argv)
{
	QApplication app(argc, argv);
	ClockDialog dialog;
	dialog.exec();
	return 0;
}
