/*
 * Overrides one string resource for a scope, or removes it when given null, then on destruction
 * puts back the saved text or unregisters the id.
 */
#include "afx_resources.h"
#include "afxtest.h"

namespace afxtest {

ScopedString::ScopedString(UINT id, const char *utf8) : m_id(id)
{
	const char *previous = afxres::FindString(id);
	m_had = previous != nullptr;
	if (previous)
		m_saved = previous;
	if (utf8)
		afxres::Register(afxres::String{id, utf8});
	else
		afxres::UnregisterString(id);
}

ScopedString::~ScopedString()
{
	if (m_had)
		afxres::Register(afxres::String{m_id, m_saved.c_str()});
	else
		afxres::UnregisterString(m_id);
}

} // namespace afxtest
