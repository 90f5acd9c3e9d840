// Placing a span's nodes over its pieces in the submesh's triangles.
#pragma once
#include <cstddef>
#include <functional>

#include "store/submesh.h"

// A stretch of a span inside one submesh triangle, along which the size
// varies linearly from s0 to s1.
struct Piece {
    double length;
    double s0;
    double s1;
    SubmeshTriangle* triangle;  // the triangle of its first point
};

// The piece's ideal element count, the integral of 1/size along it:
// length/s0 when the sizes are equal within 2^-28.
double ideal_count(const Piece& piece);

// Places one node at distance pos from the start of the span, with size
// size, on a piece lying in triangle.
using PlaceNode = std::function<void(double pos, double size, SubmeshTriangle* triangle)>;

// Spreads n elements over the pieces of one span so that each covers the
// same share of the span's ideal count m, piece after piece; an element that
// straddles the end of a piece is completed in the next one. The n-th
// element ends with the span and places no node, so at most n - 1 nodes.
class PieceDistribution {
public:
    PieceDistribution(double m, int n, PlaceNode place) : m_(m), n_(n), place_(std::move(place)) {}
    // Hands over the next piece of the span, calling place for every node
    // that falls in it.
    void add(const Piece& piece);

private:
    void add_uniform(const Piece& piece, double& rem, double& used);
    void add_graded(const Piece& piece, double& rem, double& used);

    double m_;
    int n_;
    PlaceNode place_;
    double pos_ = 0;      // distance from the span's start to the last node placed
    int k_ = 0;           // elements completed
    double carry_ = 0;    // share of the current element covered by earlier pieces
    double carried_ = 0;  // length of the current element covered by earlier pieces
};

// The whole distribution over count pieces given at once.
void distribute_over_pieces(const Piece* pieces, size_t count, double m, int n, PlaceNode place);
