// Placing a span's nodes over its pieces in the submesh's triangles.
#include "size/distribute_over_pieces.h"

#include <cmath>

#include "store/geometry_ops.h"
#include "store/subdivide.h"

namespace {

constexpr double ONE_LESS_EPS = 0.9999999962747097;  // 1 - 2^-28

}  // namespace

double ideal_count(const Piece& piece) {
    // Near-equal sizes take this branch because the formula below tends to 0/0. With length 2 and
    // sizes 1 to 2, that formula gives ln 2 * 2 / 1 = 1.386.
    if (std::fabs(piece.s0 - piece.s1) < EPS) return piece.length / piece.s0;
    return std::log(piece.s1 / piece.s0) * piece.length / (piece.s1 - piece.s0);
}

void PieceDistribution::add_uniform(const Piece& piece, double& rem, double& used) {
    double length = piece.length, s0 = piece.s0;
    // The elements falling in this piece once the ideal count is scaled to n_. Length 3, size 1,
    // n_ = 4 and m_ = 6 give sigma = 2 and a step h of 1.5.
    double sigma = length / s0 * n_ / m_;
    rem = sigma;
    if (sigma <= EPS) return;
    double h = length / sigma;
    // Completes the element left open by earlier pieces. With carry_ = 0.4 and sigma = 2, f = 0.6
    // finishes it and 1.4 remains. The slightly lowered limit keeps rounding from losing an
    // element.
    if (carry_ > EPS && carry_ + sigma > ONE_LESS_EPS) {
        double f = 1 - carry_;
        k_ += 1;
        carry_ = 0;
        // pos_ still stands at the last node, so the open length from earlier pieces is added
        // before the part in this one.
        pos_ += carried_ + f * h;
        carried_ = 0;
        used = f * h;
        rem = sigma - f;
        if (k_ < n_) place_(pos_, s0, piece.triangle);
    }
    while (rem > ONE_LESS_EPS && k_ < n_) {
        pos_ += h;
        k_ += 1;
        used += h;
        rem -= 1;
        if (k_ < n_) place_(pos_, s0, piece.triangle);
    }
}

void PieceDistribution::add_graded(const Piece& piece, double& rem, double& used) {
    double length = piece.length, s0 = piece.s0, s1 = piece.s1;
    double c = ideal_count(piece);
    double sigma = n_ * c / m_;
    rem = sigma;
    if (sigma <= EPS) return;
    double rho = c / sigma;
    // Equal shares of the count make the sizes grow by a constant factor. Sizes 1 to 4 over length
    // 3 with sigma = 2 give rho = 0.693 and r = 2, so the sizes run 1, 2, 4.
    double r = std::exp((s1 - s0) * rho / length);
    double z = s0;
    if (carry_ > EPS && carry_ + sigma > ONE_LESS_EPS) {
        double f = 1 - carry_;
        double g = f * rho;
        double p = graded_step(length, g, s0, s0, s1);
        k_ += 1;
        carry_ = 0;
        pos_ += carried_ + p;
        carried_ = 0;
        used = p;
        z = s0 * std::exp((s1 - s0) * g / length);
        rem = sigma - f;
        if (k_ < n_) place_(pos_, z, piece.triangle);
    }
    while (rem > ONE_LESS_EPS && k_ < n_) {
        double p = graded_step(length, rho, z, s0, s1);
        z = z * r;
        k_ += 1;
        pos_ += p;
        used += p;
        rem -= 1;
        if (k_ < n_) place_(pos_, z, piece.triangle);
    }
}

void PieceDistribution::add(const Piece& piece) {
    double rem = 0, used = 0;
    if (std::fabs(piece.s0 - piece.s1) < EPS)
        add_uniform(piece, rem, used);
    else
        add_graded(piece, rem, used);
    // Added, not assigned: a piece too short to finish an element leaves used at 0 and passes on
    // its whole share and length.
    carry_ += rem;
    carried_ += piece.length - used;
}

void distribute_over_pieces(const Piece* pieces, size_t count, double m, int n, PlaceNode place) {
    PieceDistribution distribution(m, n, std::move(place));
    for (size_t i = 0; i < count; ++i) distribution.add(pieces[i]);
}
