#pragma once
// The points of a kept line: up to `kInline` of them lie in the list itself, more on the
// heap. Most kept lines are a dash, an arrowhead or a short route, so keeping a whole view's
// shapes makes next to no allocations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "core/model/geometry.hpp"

namespace morvandel {

class PointList {
public:
    static constexpr std::uint32_t kInline = 10;

    using value_type = Point;
    using size_type = std::size_t;
    using iterator = Point*;
    using const_iterator = const Point*;
    using reference = Point&;
    using const_reference = const Point&;

    PointList() = default;
    PointList(std::span<const Point> points) { assign(points); }  // NOLINT(google-explicit-constructor)
    PointList(std::initializer_list<Point> points) {
        assign(std::span<const Point>(points.begin(), points.size()));
    }
    PointList(const PointList& other) { assign(other); }
    PointList(PointList&& other) noexcept { take(other); }
    PointList& operator=(const PointList& other) {
        if (this != &other) assign(other);
        return *this;
    }
    PointList& operator=(PointList&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~PointList() { release(); }

    void assign(std::span<const Point> points) {
        size_ = 0;
        reserve(points.size());
        if (!points.empty()) std::memmove(data(), points.data(), points.size() * sizeof(Point));
        size_ = static_cast<std::uint32_t>(points.size());
    }
    void push_back(Point p) {
        if (size_ == capacity_) reserve(std::size_t{capacity_} * 2);
        data()[size_++] = p;
    }
    void clear() { size_ = 0; }
    void reserve(std::size_t n) {
        if (n <= capacity_) return;
        Point* bigger = new Point[n];
        if (size_ > 0) std::memcpy(bigger, data(), size_ * sizeof(Point));
        delete[] heap_;
        heap_ = bigger;
        capacity_ = static_cast<std::uint32_t>(n);
    }

    Point* data() { return heap_ ? heap_ : inline_points(); }
    const Point* data() const { return heap_ ? heap_ : inline_points(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Point* begin() { return data(); }
    Point* end() { return data() + size_; }
    const Point* begin() const { return data(); }
    const Point* end() const { return data() + size_; }
    Point& operator[](std::size_t i) { return data()[i]; }
    const Point& operator[](std::size_t i) const { return data()[i]; }
    Point& front() { return data()[0]; }
    const Point& front() const { return data()[0]; }
    Point& back() { return data()[size_ - 1]; }
    const Point& back() const { return data()[size_ - 1]; }

    friend bool operator==(const PointList& a, const PointList& b) { return std::ranges::equal(a, b); }
    friend bool operator==(const PointList& a, const std::vector<Point>& b) {
        return std::ranges::equal(a, b);
    }

private:
    void release() {
        delete[] heap_;
        heap_ = nullptr;
        capacity_ = kInline;
        size_ = 0;
    }
    // Takes `other`'s points, leaving it empty; this list holds none on the heap.
    void take(PointList& other) {
        size_ = other.size_;
        if (other.heap_) {
            heap_ = std::exchange(other.heap_, nullptr);
            capacity_ = std::exchange(other.capacity_, kInline);
        } else if (size_ > 0) {
            std::memcpy(inline_, other.inline_, size_ * sizeof(Point));
        }
        other.size_ = 0;
    }

    // Left as it is when made: a list of a few points writes no more than those.
    Point* inline_points() { return reinterpret_cast<Point*>(inline_); }
    const Point* inline_points() const { return reinterpret_cast<const Point*>(inline_); }

    Point* heap_ = nullptr;  // null while the points lie in `inline_`
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = kInline;
    alignas(Point) std::byte inline_[kInline * sizeof(Point)];
};

}  // namespace morvandel
