// What a single-line edit box takes of what is typed, pasted or dropped into
// it: the first line of it, then what fits a limit counted in code-page 932
// bytes, whole characters only. Text the program sets is kept whole.
#pragma once

#include <QValidator>

class QLineEdit;

namespace afx_detail {

int Cp932Size(const QString &text);

class EditValidator : public QValidator {
public:
	explicit EditValidator(QLineEdit *edit);

	void SetLimit(int bytes) { m_limit = bytes; } // 0: no limit
	// Sets the edit's text for the program: no line is cut off.
	void SetProgramText(const QString &text);

	State validate(QString &input, int &pos) const override;

private:
	QLineEdit *m_edit;
	// The edit's text before the change being validated (the edit already
	// holds the changed text while validate() runs).
	QString m_previous;
	int m_limit = 0;
	bool m_programText = false;
};

} // namespace afx_detail
