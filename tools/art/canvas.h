// A flat-colour drawing surface for pictures that are wanted both as pixels and as vector
// graphics: the same drawing code paints a QImage or writes an SVG document.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace vardello {

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void fillPath(const QPainterPath& path, const QColor& colour) = 0;
    virtual void fillRect(const QRectF& rect, const QColor& colour) = 0;
    // Clips what follows to clip alone, replacing the clip before it.
    virtual void clipTo(const QPainterPath& clip) = 0;
    virtual void clipToRect(const QRectF& rect) = 0;
};

// Paints through a QPainter, exactly as the same calls on the painter itself would.
class PainterCanvas final : public Canvas {
public:
    explicit PainterCanvas(QPainter& painter) : painter_(painter) {}
    void fillPath(const QPainterPath& path, const QColor& colour) override;
    void fillRect(const QRectF& rect, const QColor& colour) override;
    void clipTo(const QPainterPath& clip) override;
    void clipToRect(const QRectF& rect) override;

private:
    QPainter& painter_;
};

// Writes an SVG document of the given size in pixels, one element per fill.
class SvgCanvas final : public Canvas {
public:
    SvgCanvas(int width, int height) : width_(width), height_(height) {}
    void fillPath(const QPainterPath& path, const QColor& colour) override;
    void fillRect(const QRectF& rect, const QColor& colour) override;
    void clipTo(const QPainterPath& clip) override;
    void clipToRect(const QRectF& rect) override;

    // The whole document, UTF-8.
    QByteArray document() const;

private:
    int width_;
    int height_;
    int clipCount_ = 0;
    bool inGroup_ = false;
    QStringList lines_;
};

// SVG path data ("M … L … C … Z") for path.
QString svgPathData(const QPainterPath& path);

} // namespace vardello
