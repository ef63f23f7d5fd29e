// Keeps an edit box's text within a limit counted in code-page 932 bytes:
// what is typed or pasted is cut to what fits, whole characters only.
#ifndef UI_QT_BYTE_LIMIT_VALIDATOR_H
#define UI_QT_BYTE_LIMIT_VALIDATOR_H

#include <QValidator>

class QLineEdit;

namespace afx_detail {

int Cp932Size(const QString& text);

class ByteLimitValidator : public QValidator {
public:
    explicit ByteLimitValidator(QLineEdit* edit);

    void SetLimit(int bytes) { m_limit = bytes; }   // 0: no limit
    int Limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override;

private:
    // The edit's text before the change being validated (the edit already
    // holds the changed text while validate() runs).
    QString m_previous;
    int m_limit = 0;
};

}  // namespace afx_detail

#endif
