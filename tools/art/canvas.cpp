// A flat-colour drawing surface for pictures that are wanted both as pixels and as vector
// graphics.
#include "canvas.h"

#include "shapes.h"

namespace vardello {

namespace {

// Shortest decimal form with at most three decimals: "12", "12.5", "12.333".
QString number(qreal value) {
    // Format 'f' with precision 3 writes a decimal point followed by three digits, which the
    // trimming relies on: 100 becomes "100.000", loses its zeros down to "100.", then the point.
    // Without that point the loop would eat the zeros of the whole number too.
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
    }
    // A tiny negative value such as -0.0001 rounds to "-0.000" and is trimmed to "-0", so it is
    // turned into a plain zero here.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString point(qreal x, qreal y) {
    return number(x) + QLatin1Char(' ') + number(y);
}

// The document's default fill rule is even-odd, Qt's default; winding paths say so.
QString fillRuleAttribute(const QPainterPath& path) {
    return path.fillRule() == Qt::WindingFill ? QStringLiteral(" fill-rule=\"nonzero\"")
                                              : QString();
}

// Shapes inside a clipPath element follow clip-rule and ignore fill-rule, so clips need an
// attribute of their own.
QString clipRuleAttribute(const QPainterPath& path) {
    return path.fillRule() == Qt::WindingFill ? QStringLiteral(" clip-rule=\"nonzero\"")
                                              : QString();
}

} // namespace

void PainterCanvas::fillPath(const QPainterPath& path, const QColor& colour) {
    // The namespace is spelled out because an unqualified fillPath would find this member function
    // first.
    vardello::fillPath(painter_, path, colour);
}

void PainterCanvas::fillRect(const QRectF& rect, const QColor& colour) {
    vardello::fillRect(painter_, rect, colour);
}

void PainterCanvas::clipTo(const QPainterPath& clip) {
    // With Qt's default operation the new clip replaces the old one instead of intersecting it,
    // which is what Canvas promises.
    painter_.setClipPath(clip);
}

void PainterCanvas::clipToRect(const QRectF& rect) {
    painter_.setClipRect(rect);
}

// Each subpath is closed with a Z, before the next M or at the end, so a triangle reads "M0 0 L10
// 0 L10 10 Z". An empty path gives an empty string.
QString svgPathData(const QPainterPath& path) {
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (i > 0) {
                parts << QStringLiteral("Z");
            }
            parts << QStringLiteral("M") + point(e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") + point(e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            // A cubic curve is one CurveToElement followed by two CurveToDataElements.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << QStringLiteral("C") + point(e.x, e.y) + QLatin1Char(' ') + point(c2.x, c2.y) +
                         QLatin1Char(' ') + point(end.x, end.y);
            // Steps over the two data elements just used; the loop's own increment then moves past
            // the curve's first element.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!parts.isEmpty()) {
        parts << QStringLiteral("Z");
    }
    return parts.join(QLatin1Char(' '));
}

void SvgCanvas::fillPath(const QPainterPath& path, const QColor& colour) {
    // The colour is written as #rrggbb, so an alpha value is not carried into the SVG.
    lines_ << QStringLiteral("%1<path d=\"%2\" fill=\"%3\"%4/>")
                  .arg(inGroup_ ? QStringLiteral("  ") : QString(), svgPathData(path),
                       colour.name(), fillRuleAttribute(path));
}

void SvgCanvas::fillRect(const QRectF& rect, const QColor& colour) {
    lines_ << QStringLiteral("%1<rect x=\"%2\" y=\"%3\" width=\"%4\" height=\"%5\" fill=\"%6\"/>")
                  .arg(inGroup_ ? QStringLiteral("  ") : QString(), number(rect.x()),
                       number(rect.y()), number(rect.width()), number(rect.height()),
                       colour.name());
}

void SvgCanvas::clipTo(const QPainterPath& clip) {
    // Closing the open group first keeps groups from nesting; nested ones would intersect their
    // clips instead of replacing them.
    if (inGroup_) {
        lines_ << QStringLiteral("</g>");
    }
    // Counting up before use numbers the clips clip1, clip2 and so on, so each group refers to its
    // own definition.
    const QString id = QStringLiteral("clip%1").arg(++clipCount_);
    lines_ << QStringLiteral("<clipPath id=\"%1\"><path d=\"%2\"%3/></clipPath>")
                  .arg(id, svgPathData(clip), clipRuleAttribute(clip));
    lines_ << QStringLiteral("<g clip-path=\"url(#%1)\">").arg(id);
    inGroup_ = true;
}

void SvgCanvas::clipToRect(const QRectF& rect) {
    QPainterPath path;
    path.addRect(rect);
    // Goes through clipTo so that the group handling and id numbering stay in one place.
    clipTo(path);
}

QByteArray SvgCanvas::document() const {
    QStringList all;
    all << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\" fill-rule=\"evenodd\" clip-rule=\"evenodd\">")
               .arg(width_)
               .arg(height_);
    for (const QString& line : lines_) {
        all << QStringLiteral("  ") + line;
    }
    // The last group is closed only in the output, not in lines_, so drawing can go on after this
    // call and a later call still gives a well-formed document.
    if (inGroup_) {
        all << QStringLiteral("  </g>");
    }
    all << QStringLiteral("</svg>");
    return (all.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace vardello
