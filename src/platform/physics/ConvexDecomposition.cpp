/*
 * Turns a polygon outline into convex pieces. DecomposeConvex cleans the corners, makes the
 * winding counter-clockwise, and returns the outline as one piece when it is already convex and
 * small enough; otherwise it cuts triangles and joins neighbours greedily. Between those steps a
 * piece is a list of indices into one cleaned corner list, so a shared edge is found by comparing
 * integers, not positions. The convexity and ear tests read a positive cross product as a left
 * turn, so the winding has to be settled before they run.
 */
#include "platform/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Twice the signed area of the triangle o, a, b, positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Drops repeated and collinear corners; `eps` scales with the outline's size.
std::vector<Vector2> Clean(const std::vector<Vector2>& in, float eps) {
  std::vector<Vector2> pts;
  for (Vector2 p : in)
    if (pts.empty() || (p - pts.back()).SqrMagnitude() > eps * eps) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).SqrMagnitude() <= eps * eps) pts.pop_back();
  bool changed = true;
  // Removing a corner gives its neighbours a new neighbour, so passes repeat until one removes
  // nothing. That also covers the corner skipped when an erase shifts the list under i.
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      Vector2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
      // Cross divided by the length of a-c is b's distance from that line; the floor of eps keeps
      // the division defined when a and c coincide, as at the tip of a spike.
      float len = std::max((c - a).Magnitude(), eps);
      if (std::fabs(Cross(a, b, c)) / len <= eps * 0.5f) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  return pts;
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that only
// touches a candidate ear still blocks it.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0.f && Cross(b, c, p) >= 0.f && Cross(c, a, p) >= 0.f;
}

bool IsConvex(const std::vector<int>& poly, const std::vector<Vector2>& pts) {
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) < 0.f) return false;
  return true;
}

// Ear clipping of a counter-clockwise outline into triangles of indices.
std::vector<std::vector<int>> Triangulate(const std::vector<Vector2>& pts) {
  std::vector<int> ring(pts.size());
  for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  std::vector<std::vector<int>> tris;
  while (ring.size() > 3) {
    size_t n = ring.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
      // A right turn or a straight corner cannot be an ear.
      if (Cross(pts[a], pts[b], pts[c]) <= 0.f) continue;
      bool blocked = false;
      for (size_t k = 0; k < n && !blocked; ++k) {
        int v = ring[k];
        if (v == a || v == b || v == c) continue;
        blocked = InTriangle(pts[v], pts[a], pts[b], pts[c]);
      }
      if (!blocked) ear = i;
    }
    // A crossing outline has no ear left: clip the flattest corner so the loop ends.
    if (ear == n) {
      float best = -INFINITY;
      for (size_t i = 0; i < n; ++i) {
        float c = Cross(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]);
        if (c > best) best = c, ear = i;
      }
      // With no left turn remaining, a triangle here would be flat or clockwise, so the corner
      // goes without one.
      if (best <= 0.f) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
        continue;
      }
    }
    tris.push_back({ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 0.f) tris.push_back(ring);
  return tris;
}

// Joins p and q across their shared edge when the union is convex and small enough.
bool TryMerge(std::vector<int>& p, const std::vector<int>& q, const std::vector<Vector2>& pts,
              size_t maxVertices) {
  // Both polygons count the two shared corners: two triangles join into 3 + 3 - 2 = 4.
  if (p.size() + q.size() - 2 > maxVertices) return false;
  size_t np = p.size(), nq = q.size();
  for (size_t i = 0; i < np; ++i) {
    int u = p[i], v = p[(i + 1) % np];
    for (size_t j = 0; j < nq; ++j) {
      // Both run counter-clockwise, so the shared edge appears as u-v in p and as v-u in q. With p
      // = 0,1,2 and q = 0,2,3 it is p's 2-0, and the union becomes 0,1,2,3.
      if (q[j] != v || q[(j + 1) % nq] != u) continue;
      // p from v around to u, then q's corners strictly between u and v.
      std::vector<int> merged;
      for (size_t k = 0; k < np; ++k) merged.push_back(p[(i + 1 + k) % np]);
      for (size_t k = 2; k < nq; ++k) merged.push_back(q[(j + k) % nq]);
      if (!IsConvex(merged, pts)) return false;
      p = std::move(merged);
      return true;
    }
  }
  return false;
}

}  // namespace

float SignedArea2(const std::vector<Vector2>& poly) {
  float a = 0.f;
  for (size_t i = 0, n = poly.size(); i < n; ++i) {
    Vector2 p = poly[i], q = poly[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& outline, int maxVertices) {
  std::vector<std::vector<Vector2>> out;
  if (outline.size() < 3) return out;
  maxVertices = std::max(maxVertices, 3);
  float extent = 0.f;
  for (Vector2 p : outline) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  // The tolerance follows the largest coordinate: 100 gives 0.001, and anything below 1 gives
  // 0.00001.
  float eps = std::max(extent, 1.f) * 1e-5f;
  std::vector<Vector2> pts = Clean(outline, eps);
  if (pts.size() < 3) return out;
  float area2 = SignedArea2(pts);
  if (std::fabs(area2) <= eps * eps) return out;
  if (area2 < 0.f) std::reverse(pts.begin(), pts.end());

  std::vector<int> all(pts.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  std::vector<std::vector<int>> polys;
  if (IsConvex(all, pts) && pts.size() <= static_cast<size_t>(maxVertices)) {
    polys.push_back(std::move(all));
  } else {
    polys = Triangulate(pts);
    // The search starts over after each merge, because the erase shifts the indices and the grown
    // piece has new edges to offer. As b is above a, erasing it leaves a in place.
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t a = 0; a < polys.size() && !merged; ++a)
        for (size_t b = a + 1; b < polys.size() && !merged; ++b)
          if (TryMerge(polys[a], polys[b], pts, static_cast<size_t>(maxVertices))) {
            polys.erase(polys.begin() + static_cast<std::ptrdiff_t>(b));
            merged = true;
          }
    }
  }
  for (auto& poly : polys) {
    std::vector<Vector2> piece;
    for (int i : poly) piece.push_back(pts[static_cast<size_t>(i)]);
    out.push_back(std::move(piece));
  }
  return out;
}

}  // namespace platform
