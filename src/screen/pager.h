// A horizontal pager: pages side by side, the current one centred with its neighbours peeking
// in, moved by dragging or by animated page changes.
#pragma once

#include <QWidget>

#include <vector>

class QMouseEvent;
class QVariantAnimation;

namespace vardello {

class Pager : public QWidget {
    Q_OBJECT

public:
    // Each page is this fraction of the pager's width; the rest shows the neighbours' edges.
    static constexpr double viewportFraction = 0.8;
    static constexpr int animationMs = 400;

    explicit Pager(QWidget* parent = nullptr);

    // Appends a page at the right; the pager takes ownership and sizes it.
    void addPage(QWidget* page);
    int count() const { return static_cast<int>(_pages.size()); }
    QWidget* page(int index) const;

    // The page in the centre, fractional while a drag or an animation is under way.
    double currentPage() const { return _position; }
    // Jumps straight to a position (clamped to the pages), stopping any animation.
    void setCurrentPage(double page);
    // Glides from wherever the pager is now to a whole page (clamped to the pages).
    void animateToPage(int page);

    // The page-change animation, so tests can set its time instead of waiting.
    QVariantAnimation* animation() const { return _animation; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct DragSample {
        quint64 timestamp;
        double x;
    };

    double pageWidth() const;
    double clamped(double page) const;
    void moveTo(double page);
    void layoutPages();
    double releaseVelocity() const;

    std::vector<QWidget*> _pages;
    double _position = 0.0;
    QVariantAnimation* _animation;

    bool _pressed = false;
    bool _dragging = false;
    QPointF _pressPoint;
    double _pressPosition = 0.0;
    // Recent pointer positions, to tell a fling from a drag that came to rest before release.
    std::vector<DragSample> _samples;
};

} // namespace vardello
