// What a device context paints on: the window during its paint event, or an
// image of the window's size when painting happens outside one.
#pragma once

#include <QImage>
#include <QPainter>
#include <memory>

namespace afx_detail {

class Painter {
public:
	explicit Painter(QPainter *windowPainter) : m_painter(windowPainter) {}
	explicit Painter(const QSize &size)
	    : m_image(std::make_unique<QImage>(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32)),
	      m_own(std::make_unique<QPainter>(m_image.get())), m_painter(m_own.get())
	{
	}

	QPainter &painter() { return *m_painter; }

private:
	std::unique_ptr<QImage> m_image;
	std::unique_ptr<QPainter> m_own;
	QPainter *m_painter;
};

} // namespace afx_detail
