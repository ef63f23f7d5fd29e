// A byte queue over one buffer that is kept and reused: appended at the
// back, consumed from the front, compacted only when most of it is spent, so
// that once it has grown a request passing through it costs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vboard {

class ByteQueue {
public:
	std::span<const uint8_t> Data() const { return {bytes_.data() + front_, bytes_.size() - front_}; }
	std::size_t Size() const { return bytes_.size() - front_; }
	bool Empty() const { return Size() == 0; }

	// The storage to append to (e.g. wire::AppendReply); compacts first.
	std::vector<uint8_t> &Back()
	{
		Compact();
		return bytes_;
	}
	void Append(std::span<const uint8_t> bytes) { Back().insert(bytes_.end(), bytes.begin(), bytes.end()); }

	void Consume(std::size_t n)
	{
		front_ += n;
		if (front_ >= bytes_.size())
			Clear();
	}
	void Clear()
	{
		bytes_.clear();
		front_ = 0;
	}

private:
	void Compact()
	{
		if (front_ == 0)
			return;
		bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(front_));
		front_ = 0;
	}

	std::vector<uint8_t> bytes_;
	std::size_t front_ = 0;
};

} // namespace vboard
