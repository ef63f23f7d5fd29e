// Dialog templates (RT_DIALOG), plain and extended, read into the library's
// Dialog. The library's controls are push buttons, single-line edits, static
// left-aligned texts and static icons; a template with anything else (or a
// menu or window class of its own) is refused.
#pragma once

#include <cstdint>
#include <span>

#include "afx_resources.h"
#include "resfile/text_store.h"

namespace afxres {

// Throws FormatError; the texts of the result live in store.
Dialog ReadDialogTemplate(std::span<const std::uint8_t> data, UINT id, TextStore &store);

} // namespace afxres
