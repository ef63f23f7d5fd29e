// Compiled resource files as the dialog library reads them: any bytes are
// refused with a message or read into well-formed resources, never read
// past their end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz_check.h"
#include "resfile/compiled_resources.h"
#include "resfile/format_error.h"

namespace {

void CheckIcon(const afxres::Icon &icon)
{
	FUZZ_CHECK(!icon.images.empty());
	for (const afxres::IconImage &image : icon.images) {
		FUZZ_CHECK(image.width > 0 && image.width <= 256 && image.height > 0 && image.height <= 256);
		if (image.encoded) {
			// An encoded image has no pixel text, so the strlen below must not be reached with its
			// null pointer.
			FUZZ_CHECK(image.pixels == nullptr && image.encodedSize >= 8);
			continue;
		}
		FUZZ_CHECK(image.pixels != nullptr);
		// One character per pixel and a closing zero: a 32 by 16 image needs exactly 512. A zero
		// inside the text would shorten it and fail here.
		FUZZ_CHECK(std::strlen(image.pixels) == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
	}
}

void CheckDialog(const afxres::Dialog &dialog)
{
	FUZZ_CHECK(dialog.caption != nullptr);
	// Checked in both directions: a face without DS_SETFONT is as wrong as DS_SETFONT without a
	// face.
	FUZZ_CHECK(((dialog.style & DS_SETFONT) != 0) == (dialog.face != nullptr));
	for (const afxres::Control &control : dialog.controls) {
		// Icons must have no text, and edit controls may go either way, so neither check covers
		// Edit.
		const bool titled = control.kind != afxres::ControlKind::Icon && control.kind != afxres::ControlKind::Edit;
		if (titled)
			FUZZ_CHECK(control.text != nullptr);
		if (control.kind == afxres::ControlKind::Icon)
			FUZZ_CHECK(control.text == nullptr);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
	const std::span<const uint8_t> bytes(data, size);
	try {
		const auto resources = afxres::ReadCompiledResources(bytes);
		for (const afxres::Dialog &dialog : resources->dialogs)
			CheckDialog(dialog);
		for (const afxres::String &string : resources->strings)
			FUZZ_CHECK(string.text != nullptr && string.text[0] != '\0');
		for (const afxres::Icon &icon : resources->icons)
			CheckIcon(icon);
		if (resources->version) {
			// The version block is a view into the input, not a copy, so both of its ends must lie
			// within data.
			FUZZ_CHECK(resources->versionBlock.data() >= data &&
			           resources->versionBlock.data() + resources->versionBlock.size() <= data + size);
		}
	} catch (const afxres::FormatError &error) {
		FUZZ_CHECK(std::strlen(error.what()) > 0);
	}
	return 0;
}
