/*
 * Turns icon groups and the images they name into the library's icons. Bitmaps become strings of
 * palette digits, while PNGs stay encoded and only their size is read. IconImages first indexes
 * the raw images by id; ReadIconGroup then walks a group's entries and asks Get for each image,
 * which decodes it on first use and keeps it for other groups. Pixels and PNG bytes go into the
 * store, so it must outlive the icons.
 */
#include "resfile/icon_group.h"

#include <algorithm>
#include <string>

#include "resfile/byte_reader.h"

namespace afxres {
namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kMaxSide = 256;

bool IsPng(std::span<const std::uint8_t> data)
{
	// The size is tested first, so that a shorter block is not compared past its end; it is then
	// read as a bitmap.
	return data.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + sizeof kPngSignature, data.begin());
}

char HexDigit(unsigned index) { return "0123456789ABCDEF"[index & 0xF]; }

// The bitmap's pixels as a string of palette indexes, '.' where the mask is set.
IconImage ReadBitmap(std::span<const std::uint8_t> data, const std::string &what, TextStore &store)
{
	ByteReader in(data, what);
	const std::uint32_t headerSize = in.U32();
	const std::int32_t width = static_cast<std::int32_t>(in.U32());
	// The stored height covers the colour rows and the mask rows together, so an icon 32 pixels
	// high says 64.
	const std::int32_t doubleHeight = static_cast<std::int32_t>(in.U32());
	const std::uint16_t planes = in.U16();
	const std::uint16_t bits = in.U16();
	const std::uint32_t compression = in.U32();
	in.Bytes(12); // image size, resolution
	const std::uint32_t coloursUsed = in.U32();
	if (headerSize < 40)
		in.Fail("not a bitmap (header size " + std::to_string(headerSize) + ")");
	// These limits also keep the stride and pixel counts below small enough not to overflow.
	if (width <= 0 || width > kMaxSide || doubleHeight <= 0 || doubleHeight % 2 != 0 || doubleHeight / 2 > kMaxSide)
		in.Fail("bitmap size " + std::to_string(width) + " x " + std::to_string(doubleHeight) +
		        " is not an icon's (width, and twice the height, up to 256)");
	const int height = doubleHeight / 2;
	if (planes != 1 || (bits != 1 && bits != 4) || compression != 0)
		in.Fail(std::to_string(bits) + " bits per pixel (planes " + std::to_string(planes) + ", compression " +
		        std::to_string(compression) + "); uncompressed 1- and 4-bit bitmaps are supported");
	// 2 colours for 1 bit and 16 for 4 bits; the depth was checked above, so the shift is in
	// range.
	const std::uint32_t paletteSize = 1u << bits;
	// A count of zero means the full palette.
	const std::uint32_t colours = coloursUsed == 0 ? paletteSize : coloursUsed;
	if (colours > paletteSize)
		in.Fail(std::to_string(colours) + " colours for " + std::to_string(bits) + " bits per pixel");
	// The palette begins where the header says it ends, which also passes header fields not read
	// above.
	in.Seek(headerSize);

	IconImage image{};
	image.width = width;
	image.height = height;
	for (std::uint32_t i = 0; i < colours; ++i) {
		const auto bgrx = in.Bytes(4);
		// Stored as blue, green, red and an unused byte, kept as 0xRRGGBB: the bytes 10 20 30 00
		// (hex) give 0x302010.
		image.palette[i] = (static_cast<std::uint32_t>(bgrx[2]) << 16) | (bgrx[1] << 8) | bgrx[0];
	}
	// Rows are padded to whole groups of four bytes. At width 20 and 4 bits, 80 bits take 12
	// bytes; the mask's 20 bits take 4.
	const std::size_t xorStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
	const std::size_t andStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
	// All colour rows come before all mask rows. Taking both blocks whole checks their length
	// once, so the loop below stays inside them.
	const auto xorRows = in.Bytes(xorStride * static_cast<std::size_t>(height));
	const auto andRows = in.Bytes(andStride * static_cast<std::size_t>(height));

	std::string pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '.');
	for (int y = 0; y < height; ++y) {
		// Rows are stored bottom up.
		const std::size_t row = static_cast<std::size_t>(height - 1 - y);
		for (int x = 0; x < width; ++x) {
			const std::size_t ux = static_cast<std::size_t>(x);
			// The leftmost pixel is the highest bit: for x = 10 this is byte 1 of the row, shifted
			// right by 5.
			const bool transparent = (andRows[row * andStride + ux / 8] >> (7 - ux % 8)) & 1;
			const std::uint8_t packed = xorRows[row * xorStride + ux * bits / 8];
			// With 4 bits the even pixel has the high half of the byte: x = 4 and x = 5 share byte
			// 2, high half first. With 1 bit the order is that of the mask.
			const unsigned index = bits == 4 ? (ux % 2 ? packed & 0xF : packed >> 4) : (packed >> (7 - ux % 8)) & 1;
			// Checked for transparent pixels too, so a bad index is refused even where it would
			// not show. It can occur only if the palette is shorter than the depth allows.
			if (index >= colours)
				in.Fail("pixel " + std::to_string(x) + "," + std::to_string(y) + " uses colour " + std::to_string(index) +
				        " of " + std::to_string(colours));
			if (!transparent)
				pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + ux] = HexDigit(index);
		}
	}
	image.pixels = store.Keep(std::move(pixels));
	return image;
}

// A PNG's size, from its header chunk.
IconImage ReadPng(std::span<const std::uint8_t> data, const std::string &what, TextStore &store)
{
	ByteReader in(data, what);
	in.Bytes(sizeof kPngSignature + 8); // signature, header chunk's length and type
	const auto size = in.Bytes(8);
	// PNG stores numbers with the high byte first, so the reader's U32 cannot be used here.
	auto big32 = [](std::span<const std::uint8_t> b) {
		return (static_cast<std::uint32_t>(b[0]) << 24) | (static_cast<std::uint32_t>(b[1]) << 16) |
		       (static_cast<std::uint32_t>(b[2]) << 8) | b[3];
	};
	const std::uint32_t width = big32(size.subspan(0, 4));
	const std::uint32_t height = big32(size.subspan(4, 4));
	if (width == 0 || width > kMaxSide || height == 0 || height > kMaxSide)
		in.Fail("PNG size " + std::to_string(width) + " x " + std::to_string(height) + " is not an icon's (up to 256)");
	IconImage image{};
	image.width = static_cast<int>(width);
	image.height = static_cast<int>(height);
	// The whole PNG is copied, so the image does not depend on the input staying alive. Its length
	// is kept beside it because the data may contain zero bytes.
	const char *bytes = store.Keep(std::string(data.begin(), data.end()));
	image.encoded = reinterpret_cast<const unsigned char *>(bytes);
	image.encodedSize = data.size();
	return image;
}

} // namespace

IconImages::IconImages(const std::vector<RawResource> &resources, TextStore &store) : m_store(store)
{
	for (const RawResource &r : resources) {
		// Groups name their images by number, so images named by text are left out. If an id
		// occurs twice, the later one counts.
		if (r.type.numeric && r.type.id == kTypeIcon && r.name.numeric)
			m_data.insert_or_assign(r.name.id, r.data);
	}
}

const IconImage &IconImages::Get(std::uint16_t id, int width, int height, const std::string &group)
{
	const std::string what = group + ", image " + std::to_string(id);
	// Decoded images are kept by id alone, so the size is compared on each call, below: another
	// group may state a different one for the same image.
	auto read = m_read.find(id);
	if (read == m_read.end()) {
		const auto data = m_data.find(id);
		if (data == m_data.end())
			throw FormatError(what + ": missing");
		IconImage image = IsPng(data->second) ? ReadPng(data->second, what, m_store) : ReadBitmap(data->second, what, m_store);
		read = m_read.emplace(id, image).first;
	}
	const IconImage &image = read->second;
	if (image.width != width || image.height != height)
		throw FormatError(what + ": the group gives " + std::to_string(width) + " x " + std::to_string(height) +
		                  ", the image is " + std::to_string(image.width) + " x " + std::to_string(image.height));
	return image;
}

Icon ReadIconGroup(std::span<const std::uint8_t> group, UINT id, IconImages &images)
{
	const std::string what = "icon group " + std::to_string(id);
	ByteReader in(group, what);
	const std::uint16_t reserved = in.U16();
	const std::uint16_t type = in.U16();
	const std::uint16_t count = in.U16();
	// Type 1 marks icons; cursor groups have the same layout with type 2.
	if (reserved != 0 || type != 1)
		in.Fail("not an icon group (reserved " + std::to_string(reserved) + ", type " + std::to_string(type) + ")");
	if (count == 0)
		in.Fail("no images");
	Icon icon{id, {}};
	for (std::uint16_t i = 0; i < count; ++i) {
		const std::uint8_t width = in.U8();
		const std::uint8_t height = in.U8();
		in.Bytes(10); // colours, reserved, planes, bits per pixel, size
		const std::uint16_t image = in.U16();
		// One byte cannot hold 256, so a side of that length is stored as 0.
		icon.images.push_back(images.Get(image, width == 0 ? kMaxSide : width, height == 0 ? kMaxSide : height, what));
	}
	return icon;
}

} // namespace afxres
