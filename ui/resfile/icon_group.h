// Icons: a group (RT_GROUP_ICON) lists its images, each an RT_ICON resource
// holding a device-independent bitmap (XOR image, then the AND mask) or a
// PNG. Bitmaps of 1 or 4 bits per pixel become the library's 16-colour pixel
// strings; PNGs are kept as they are.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "afx_resources.h"
#include "resfile/res_file.h"
#include "resfile/text_store.h"

namespace afxres {

// The images (RT_ICON) of a file, each read once however many groups use it.
class IconImages {
public:
	// Pixel strings and PNG bytes go to store.
	IconImages(const std::vector<RawResource> &resources, TextStore &store);
	// Throws FormatError when image id is missing or malformed, or not of
	// the size the group gives (width, height) for it.
	const IconImage &Get(std::uint16_t id, int width, int height, const std::string &group);

private:
	std::map<std::uint16_t, std::span<const std::uint8_t>> m_data;
	std::map<std::uint16_t, IconImage> m_read;
	TextStore &m_store;
};

// Throws FormatError.
Icon ReadIconGroup(std::span<const std::uint8_t> group, UINT id, IconImages &images);

} // namespace afxres
