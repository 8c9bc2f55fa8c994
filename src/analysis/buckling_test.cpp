#include "analysis/buckling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/buckling_ritz.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

constexpr double kPiSquared = std::numbers::pi * std::numbers::pi;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// An isotropic plate of D = 1 and nu = 0.3: D12 = 0.3, D66 = 0.35, so that
// D12 + 2 D66 = D and lambda = pi^2 (t + s)^2 / (p t + q s).
constexpr BendingStiffness kIsotropic{1, 0.3f, 0, 1, 0, 0.35f};

BendingStiffness laminate_d(const std::vector<float>& half_angles) {
  testing::LaminateBuilder builder;
  const int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, half_angles).mirrored();
  auto p = builder.build();
  prepare_laminate(*p);
  return bending_stiffness(p->abd);
}

TEST(OrthotropicBuckling, HandWorkedPlates) {
  const struct {
    const char* what;
    BendingStiffness d;
    Plate plate;
    InPlaneLoads loads;
    double factor;  // over pi^2
    int m, n;
  } cases[] = {
      // (1 + 1)^2 / 1 = 4 at one half-wave each way.
      {"square, Nxx", kIsotropic, {1, 1}, {-1, 0, 0}, 4, 1, 1},
      // t = (2/1.5)^2 = 16/9: (25/9)^2 / (16/9) = 625/144 beats m = 1 (4.694).
      {"a = 1.5 b, Nxx", kIsotropic, {1.5f, 1}, {-1, 0, 0}, 625.0 / 144, 2, 1},
      // (t + s)^2 / (t + s) = t + s = 2.
      {"square, biaxial", kIsotropic, {1, 1}, {-1, -1, 0}, 2, 1, 1},
      // Nyy stretches: m = 1 has no positive denominator; (4 + 1)^2 / 3.
      {"square, Nxx with Nyy in tension", kIsotropic, {1, 1}, {-1, 1, 0}, 25.0 / 3, 2, 1},
      // Across the plate: the roles of x and y exchange.
      {"b = 1.5 a, Nyy", kIsotropic, {1, 1.5f}, {0, -1, 0}, 625.0 / 144, 1, 2},
      // D11 = 10, D22 = 1, H = 1, a = 4: 10 t + 2 + 1/t at t = (m/4)^2,
      // m = 2 gives 8.5, m = 3 gives 9.403.
      {"orthotropic, a = 4 b", {10, 0.3f, 0, 1, 0, 0.35f}, {4, 1}, {-1, 0, 0}, 8.5, 2, 1},
      // Twice the load, half the factor; D16, D26 and Nxy do not enter.
      {"coupling ignored", {1, 0.3f, 0.2f, 1, 0.2f, 0.35f}, {1, 1}, {-2, 0, 5}, 2, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Buckling b = orthotropic_buckling(c.d, c.plate, c.loads);
    ASSERT_EQ(b.status, BucklingStatus::ok);
    EXPECT_FLOAT_EQ(b.factor, static_cast<float>(c.factor * kPiSquared));
    EXPECT_EQ(b.m, c.m);
    EXPECT_EQ(b.n, c.n);
  }
}

TEST(OrthotropicBuckling, WithoutCompressionOrWithBadInput) {
  const struct {
    const char* what;
    BendingStiffness d;
    Plate plate;
    InPlaneLoads loads;
    BucklingStatus status;
    bool closed_form_only = false;  // the Ritz series takes Nxy
  } cases[] = {
      {"no load", kIsotropic, {1, 1}, {0, 0, 0}, BucklingStatus::no_buckling},
      {"tension both ways", kIsotropic, {1, 1}, {2, 1, 0}, BucklingStatus::no_buckling},
      {"shear alone", kIsotropic, {1, 1}, {0, 0, -3}, BucklingStatus::no_closed_form, true},
      {"a load too small for a float factor",
       kIsotropic,
       {1, 1},
       {-1e-38f, 0, 0},
       BucklingStatus::no_buckling},
      {"zero side", kIsotropic, {0, 1}, {-1, 0, 0}, BucklingStatus::invalid_plate},
      {"negative side", kIsotropic, {1, -2}, {-1, 0, 0}, BucklingStatus::invalid_plate},
      {"infinite side",
       kIsotropic,
       {1, std::numeric_limits<float>::infinity()},
       {-1, 0, 0},
       BucklingStatus::invalid_plate},
      {"load not a number", kIsotropic, {1, 1}, {-1, nan, 0}, BucklingStatus::invalid_loads},
      {"shear not a number", kIsotropic, {1, 1}, {-1, 0, nan}, BucklingStatus::invalid_loads},
      {"no stiffness", {}, {1, 1}, {-1, 0, 0}, BucklingStatus::not_stiff},
      {"D12 too large", {1, 1.5f, 0, 1, 0, 0.35f}, {1, 1}, {-1, 0, 0}, BucklingStatus::not_stiff},
      {"D16 too large",
       {1, 0.3f, 0.9f, 1, 0, 0.35f},
       {1, 1},
       {-1, 0, 0},
       BucklingStatus::not_stiff},
      // Half a million half-waves along a plate a million widths long.
      {"a needle", kIsotropic, {1e6f, 1}, {-1, 0, 0}, BucklingStatus::beyond_reach},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (BucklingMethod method :
         {BucklingMethod::orthotropic, BucklingMethod::ritz, BucklingMethod::automatic}) {
      if (c.closed_form_only && method != BucklingMethod::orthotropic) continue;
      const Buckling b = plate_buckling(c.d, c.plate, c.loads, {method});
      EXPECT_EQ(b.status, c.status);
      EXPECT_EQ(b.factor, 0.0f);
      EXPECT_EQ(b.m, 0);
    }
  }
}

// The search stops where its lower bound L(m, n) = pi^2 c (t + s) / (2 r)
// reaches the best factor found. Held against every m, n up to 300 on
// plates whose minimum lies far inside that range, with [D] of every shape
// the proof allows (D12 + 2 D66 negative too) and loads of every sign.
TEST(OrthotropicBuckling, StopsOnlyWhereNoSmallerFactorCanLie) {
  std::mt19937 random(28);
  std::uniform_real_distribution<double> unit(0, 1);
  int checked = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const double d11 = 0.2 + 20 * unit(random), d22 = 0.2 + 20 * unit(random);
    const double root = std::sqrt(d11 * d22);
    BendingStiffness d;
    d.d11 = static_cast<float>(d11);
    d.d22 = static_cast<float>(d22);
    d.d12 = static_cast<float>((-0.8 + 1.6 * unit(random)) * root);
    d.d66 = static_cast<float>((0.02 + unit(random)) * root);
    const Plate plate{static_cast<float>(0.2 + 5 * unit(random)),
                      static_cast<float>(0.2 + 5 * unit(random))};
    InPlaneLoads loads;
    loads.nxx = static_cast<float>(-2 + 3 * unit(random));
    loads.nyy = static_cast<float>(-2 + 3 * unit(random));
    const Buckling got = orthotropic_buckling(d, plate, loads);
    if (got.status == BucklingStatus::not_stiff) continue;

    double best = std::numeric_limits<double>::infinity();
    int best_m = 0, best_n = 0;
    const double a = plate.a, b = plate.b, p = -double(loads.nxx), q = -double(loads.nyy);
    const double h = double(d.d12) + 2 * double(d.d66);
    for (int m = 1; m <= 300; ++m) {
      for (int n = 1; n <= 300; ++n) {
        const double t = (m / a) * (m / a), s = (n / b) * (n / b);
        const double denominator = p * t + q * s;
        if (!(denominator > 0)) continue;
        const double factor = kPiSquared *
                              (double(d.d11) * t * t + 2 * h * t * s + double(d.d22) * s * s) /
                              denominator;
        if (factor < best) {
          best = factor;
          best_m = m;
          best_n = n;
        }
      }
    }
    SCOPED_TRACE(trial);
    if (best_m == 0) {
      EXPECT_EQ(got.status, BucklingStatus::no_buckling);
      continue;
    }
    // The brute force's minimum must not sit at its own edge.
    ASSERT_LT(best_m, 150);
    ASSERT_LT(best_n, 150);
    ASSERT_EQ(got.status, BucklingStatus::ok);
    EXPECT_EQ(got.factor, static_cast<float>(best));
    EXPECT_EQ(got.m, best_m);
    EXPECT_EQ(got.n, best_n);
    ++checked;
  }
  EXPECT_GT(checked, 200);
}

TEST(RitzBuckling, AgreesWithTheClosedFormWithoutCoupling) {
  const struct {
    const char* what;
    BendingStiffness d;
    Plate plate;
    InPlaneLoads loads;
  } cases[] = {
      {"square, Nxx", kIsotropic, {1, 1}, {-1, 0, 0}},
      {"a = 1.5 b, Nxx", kIsotropic, {1.5f, 1}, {-1, 0, 0}},
      {"biaxial, long plate", kIsotropic, {3, 1}, {-1, -0.5f, 0}},
      {"Nxx with Nyy in tension", kIsotropic, {1, 1}, {-1, 1, 0}},
      {"orthotropic, a = 4 b", {10, 0.3f, 0, 1, 0, 0.35f}, {4, 1}, {-1, 0, 0}},
      // A cross-ply laminate in mm and N/mm: a 500 x 125 mm panel.
      {"[0/90/0/90]s", laminate_d({0, 90, 0, 90}), {500, 125}, {-100, -12.5f, 0}},
      {"[0/90/0/90]s across", laminate_d({0, 90, 0, 90}), {125, 500}, {-30, -100, 0}},
      // Many half-waves along a long plate: the series grows to hold them.
      {"a = 20 b", kIsotropic, {20, 1}, {-1, 0, 0}},
  };
  // Every method gives the closed form's digits here; each series, solved
  // on its own, comes to it: the sines exactly (each term is one of its
  // modes), the polynomials from above.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Buckling closed = plate_buckling(c.d, c.plate, c.loads, {BucklingMethod::orthotropic});
    ASSERT_EQ(closed.status, BucklingStatus::ok);
    for (BucklingMethod method : {BucklingMethod::ritz, BucklingMethod::automatic}) {
      const Buckling same = plate_buckling(c.d, c.plate, c.loads, {method});
      EXPECT_EQ(same.status, BucklingStatus::ok);
      EXPECT_EQ(same.factor, closed.factor);
      EXPECT_EQ(same.terms, 0);
    }
    const int along_a = std::max(12, 2 * closed.m + 4), along_b = std::max(12, 2 * closed.n + 4);
    for (RitzBasis basis : {RitzBasis::sine, RitzBasis::polynomial}) {
      double factor = 0;
      int m = 0, n = 0;
      ASSERT_TRUE(
          ritz_smallest_factor(c.d, c.plate, c.loads, basis, along_a, along_b, factor, m, n));
      const double tolerance = basis == RitzBasis::sine ? 1e-6 : 1e-4;
      EXPECT_GE(factor, closed.factor * (1 - 1e-6));
      EXPECT_LE(factor, closed.factor * (1 + tolerance));
      EXPECT_EQ(m, closed.m);
      EXPECT_EQ(n, closed.n);
    }
  }
}

TEST(RitzBuckling, ShearOfAnIsotropicSquarePlate) {
  // The shear buckling coefficient of a simply supported square plate,
  // N = k pi^2 D / b^2 with k = 9.3245 (the 9.34 often quoted is an early,
  // coarser figure); the series approaches it from above. Either sign of
  // shear buckles it alike.
  for (float nxy : {-1.0f, 1.0f}) {
    SCOPED_TRACE(nxy);
    const Buckling b = plate_buckling(kIsotropic, {1, 1}, {0, 0, nxy}, {BucklingMethod::ritz});
    ASSERT_EQ(b.status, BucklingStatus::ok);
    const double k = b.factor / kPiSquared;
    EXPECT_GT(k, 9.3245);
    EXPECT_LT(k, 9.3245 * 1.001);
    EXPECT_EQ(b.m, 1);
    EXPECT_EQ(b.n, 1);
  }
  // More terms come closer.
  const Buckling coarse = plate_buckling(kIsotropic, {1, 1}, {0, 0, -1}, {BucklingMethod::ritz, 6});
  const Buckling fine = plate_buckling(kIsotropic, {1, 1}, {0, 0, -1}, {BucklingMethod::ritz, 16});
  EXPECT_LT(fine.factor, coarse.factor);
  // Longer plates against the classical k = 5.35 + 4 (b/a)^2 for a >= b
  // (Timoshenko and Gere, Theory of Elastic Stability, 2nd ed., 1961,
  // section 9.7; the fit is within a few per cent of the exact values, which
  // Stein and Neff, NACA TN 1222, 1947, put at 9.34 for the square plate and
  // 6.55 for a = 2 b).
  for (const float a : {1.5f, 2.0f, 3.0f}) {
    SCOPED_TRACE(a);
    const Buckling b = plate_buckling(kIsotropic, {a, 1}, {0, 0, 1});
    ASSERT_EQ(b.status, BucklingStatus::ok);
    const double classical = 5.35 + 4 / (double(a) * a);
    EXPECT_NEAR(b.factor / kPiSquared, classical, 0.035 * classical);
  }
  EXPECT_NEAR(plate_buckling(kIsotropic, {2, 1}, {0, 0, -1}).factor / kPiSquared, 6.55, 0.005);
  // No load, or tension alone, does not buckle it.
  EXPECT_EQ(plate_buckling(kIsotropic, {1, 1}, {0, 0, 0}, {BucklingMethod::ritz}).status,
            BucklingStatus::no_buckling);
  EXPECT_EQ(plate_buckling(kIsotropic, {1, 1}, {3, 1, 0}, {BucklingMethod::ritz}).status,
            BucklingStatus::no_buckling);
}

TEST(RitzBuckling, AngledPliesMakeTheClosedFormUnconservative) {
  // [45/-45]s carbon/epoxy (1 mm thick), a 200 mm square plate under Nxx:
  // D16 and D26 lower the buckling load that the closed form, which leaves
  // them out, overstates.
  const BendingStiffness d = laminate_d({45, -45});
  ASSERT_GT(d.d16, 0.2f * d.d11);
  const Plate plate{200, 200};
  const InPlaneLoads loads{-1, 0, 0};
  const Buckling closed = plate_buckling(d, plate, loads, {BucklingMethod::orthotropic});
  const Buckling ritz = plate_buckling(d, plate, loads, {BucklingMethod::ritz});
  ASSERT_EQ(closed.status, BucklingStatus::approximate);
  EXPECT_EQ(buckling_status_text(closed.status), "approximate: D16, D26, Nxy left out");
  ASSERT_EQ(ritz.status, BucklingStatus::ok);
  EXPECT_GT(closed.factor, 1.2f * ritz.factor);
  // auto is the Ritz solution here.
  const Buckling automatic = plate_buckling(d, plate, loads);
  EXPECT_EQ(automatic.factor, ritz.factor);
  EXPECT_GT(automatic.terms, 0);
  // With the sign of the angles reversed the bending-twisting coupling
  // changes sign and the plate buckles at the same load: the mode mirrors.
  const Buckling mirrored =
      plate_buckling(laminate_d({-45, 45}), plate, loads, {BucklingMethod::ritz});
  EXPECT_FLOAT_EQ(mirrored.factor, ritz.factor);
  // Under shear it does not: one sign of Nxy works with the coupling, the
  // other against it.
  const Buckling plus = plate_buckling(d, plate, {0, 0, 1}, {BucklingMethod::ritz});
  const Buckling minus = plate_buckling(d, plate, {0, 0, -1}, {BucklingMethod::ritz});
  EXPECT_GT(std::max(plus.factor, minus.factor), 1.5f * std::min(plus.factor, minus.factor));
}

// [45/-45]s, 200 mm square, Nxx = -1: the polynomial series at 32 and 40
// terms a side gives 0.753491 and 0.753412; its error falls as N^-2 there,
// so the limit is 0.75327 (Richardson). The double sine series creeps down
// from above (0.78159 at 12 x 12, 0.76386 at 40 x 40). The default solution
// stops within its tolerance of that limit, never below it; a tolerance the
// cap cannot meet says so, with the last factor.
TEST(RitzBuckling, ConvergesToTheLimitOfBothSeries) {
  const BendingStiffness d = laminate_d({45, -45});
  const Plate plate{200, 200};
  const InPlaneLoads loads{-1, 0, 0};
  constexpr double limit = 0.75327;
  const Buckling b = plate_buckling(d, plate, loads);
  ASSERT_EQ(b.status, BucklingStatus::ok);
  EXPECT_LE(b.change, DEFAULT_BUCKLING_TOLERANCE);
  EXPECT_GT(b.factor, limit);
  EXPECT_LT(b.factor, limit * (1 + DEFAULT_BUCKLING_TOLERANCE));
  EXPECT_GT(b.terms, 0);
  double sine = 0;
  int m = 0, n = 0;
  ASSERT_TRUE(ritz_smallest_factor(d, plate, loads, RitzBasis::sine, 24, 24, sine, m, n));
  EXPECT_NEAR(sine, 0.769493, 1e-6);
  EXPECT_GT(sine, b.factor);
  // A tighter tolerance comes nearer, with more terms.
  BucklingOptions tight;
  tight.tolerance = 0.001f;
  const Buckling closer = plate_buckling(d, plate, loads, tight);
  ASSERT_EQ(closer.status, BucklingStatus::ok);
  EXPECT_LT(closer.factor, b.factor);
  EXPECT_GT(closer.factor, limit);
  EXPECT_GT(closer.terms, b.terms);
  BucklingOptions capped;
  capped.tolerance = 1e-6f;
  capped.max_terms = 400;
  const Buckling short_of = plate_buckling(d, plate, loads, capped);
  EXPECT_EQ(short_of.status, BucklingStatus::not_converged);
  EXPECT_EQ(buckling_status_text(short_of.status), "not converged");
  EXPECT_GT(short_of.change, 1e-6f);
  EXPECT_LE(short_of.terms, 400);
  EXPECT_GT(short_of.factor, limit);
}

// A plate twice as wide as long under Nyy buckles with one half-wave along
// it and two across: by hand, for an isotropic plate of a = 1, b = 2,
// lambda(1, n) = pi^2 (1 + n^2/4)^2 / (n^2/4) is 6.25 pi^2 at n = 1,
// 4 pi^2 at n = 2 and 4.69 pi^2 at n = 3. With a little D16 and D26 the
// Ritz series, sized along each side by its own half-waves, keeps n > m
// and comes in just below the closed form.
TEST(RitzBuckling, ModeWithMoreHalfWavesAcross) {
  const BendingStiffness d{1, 0.3f, 0.05f, 1, 0.05f, 0.35f};
  const Buckling b = plate_buckling(d, {1, 2}, {0, -1, 0});
  ASSERT_EQ(b.status, BucklingStatus::ok);
  EXPECT_EQ(b.m, 1);
  EXPECT_EQ(b.n, 2);
  EXPECT_LT(b.factor, 4 * kPiSquared);
  EXPECT_GT(b.factor, 0.95 * 4 * kPiSquared);
}

// The half-waves of a mode are those of its largest amplitude by magnitude;
// of equal magnitudes, the first term in m-major order. Each tie is exact,
// and the other choice would name other half-waves.
TEST(RitzBuckling, HalfWavesOfTheLargestAmplitudeFirstOfEquals) {
  const std::vector<std::pair<int, int>> terms = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  const struct {
    const char* what;
    std::vector<double> amplitudes;
    std::pair<int, int> half_waves;
  } cases[] = {
      {"one largest", {0.25, -0.5, 0.125, 0.75}, {2, 2}},
      {"the sign does not count", {0.25, -0.75, 0.5, 0.125}, {1, 2}},
      // A square plate's (1, 2) and (2, 1) alike.
      {"a tie of equal signs", {0.25, 0.5, 0.5, 0.125}, {1, 2}},
      {"a tie of opposite signs", {0.25, 0.5, -0.5, 0.125}, {1, 2}},
      {"a tie of opposite signs, the negative first", {0.25, -0.5, 0.5, 0.125}, {1, 2}},
      {"a tie with the first term", {-1, 0.5, 0.5, 1}, {1, 1}},
      {"all zero but the last", {0, 0, 0, -1e-300}, {2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(dominant_half_waves(c.amplitudes, terms), c.half_waves);
  }
  // A single term is its own mode.
  const std::vector<std::pair<int, int>> one = {{3, 1}};
  EXPECT_EQ(dominant_half_waves(std::vector<double>{-2}, one), std::make_pair(3, 1));
}

TEST(RitzBuckling, ThePlateSeenAcrossBucklesAlike) {
  // Exchanging x and y exchanges a and b, Nxx and Nyy, D11 and D22, D16 and
  // D26 (Nxy and D12, D66 stay): the same plate, its half-waves exchanged.
  // A term of the coupling put on the wrong side or with the wrong sign
  // breaks the symmetry.
  const BendingStiffness d{590, 250, 335, 300, 120, 485};
  const BendingStiffness across{d.d22, d.d12, d.d26, d.d11, d.d16, d.d66};
  const struct {
    Plate plate;
    InPlaneLoads loads;
  } cases[] = {
      {{200, 150}, {-1, -0.3f, 0.4f}}, {{500, 125}, {-1, 0.2f, -0.5f}}, {{300, 300}, {0, 0, 1}}};
  for (const auto& c : cases) {
    const Buckling b = plate_buckling(d, c.plate, c.loads, {BucklingMethod::ritz});
    const Buckling t =
        plate_buckling(across, {c.plate.b, c.plate.a}, {c.loads.nyy, c.loads.nxx, c.loads.nxy},
                       {BucklingMethod::ritz});
    ASSERT_EQ(b.status, BucklingStatus::ok);
    ASSERT_EQ(t.status, BucklingStatus::ok);
    EXPECT_NEAR(t.factor, b.factor, 1e-5 * b.factor);
    EXPECT_EQ(t.m, b.n);
    EXPECT_EQ(t.n, b.m);
  }
}

TEST(Buckling, MethodNamesAndStiffnessFromAbd) {
  EXPECT_EQ(buckling_method_name(BucklingMethod::orthotropic), "orthotropic");
  EXPECT_EQ(buckling_method_named("ritz"), BucklingMethod::ritz);
  EXPECT_EQ(buckling_method_named("orthotropic"), BucklingMethod::orthotropic);
  EXPECT_FALSE(buckling_method_named("Ritz"));
  EXPECT_FALSE(buckling_method_named(""));
  EXPECT_EQ(buckling_status_text(BucklingStatus::no_buckling), "no buckling");
  Matrix1<float, 6, 6> abd;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) abd(i, j) = static_cast<float>(10 * i + j);
  }
  for (int i = 1; i <= 3; ++i) {
    for (int j = 4; j <= 6; ++j) abd(i, j) = abd(j, i) = 0;
  }
  const BendingStiffness d = bending_stiffness(abd);
  EXPECT_EQ(d.d11, 44);
  EXPECT_EQ(d.d12, 45);
  EXPECT_EQ(d.d16, 46);
  EXPECT_EQ(d.d22, 55);
  EXPECT_EQ(d.d26, 56);
  EXPECT_EQ(d.d66, 66);
  EXPECT_FALSE(d.reduced);
}

// D* = D - B A^-1 B by hand: A = diag(2, 4, 5), B with B11 = 2, B26 = 2,
// D = 10 I: B' A^-1 B has (1,1) = 2 * 2 / 2 = 2, (2,2) = 0, (6,6) = 2 * 2 / 4
// = 1 (B26 = B62 through A22), (2,6) = 0.
TEST(Buckling, ReducedBendingStiffnessOfACoupledLaminate) {
  Matrix1<float, 6, 6> abd;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) abd(i, j) = 0;
  }
  abd(1, 1) = 2;
  abd(2, 2) = 4;
  abd(3, 3) = 5;
  abd(1, 4) = abd(4, 1) = 2;
  abd(2, 6) = abd(6, 2) = 2;
  for (int i = 4; i <= 6; ++i) abd(i, i) = 10;
  const BendingStiffness d = bending_stiffness(abd);
  EXPECT_TRUE(d.reduced);
  EXPECT_EQ(d.d11, 8);
  EXPECT_EQ(d.d22, 10);
  EXPECT_EQ(d.d66, 9);
  EXPECT_EQ(d.d12, 0);
  EXPECT_EQ(d.d16, 0);
  EXPECT_EQ(d.d26, 0);
}

// A symmetric laminate bends with its [D] (the digits of the closed form
// unchanged); the same plies unsymmetric bend with a lower D* and buckle
// lower than their [D] alone would say.
TEST(Buckling, CouplingLowersTheFactor) {
  const BendingStiffness symmetric = laminate_d({0, 90});
  EXPECT_FALSE(symmetric.reduced);
  testing::LaminateBuilder builder;
  builder.plies(builder.material(testing::carbon_epoxy()), {0, 0, 90, 90});
  auto p = builder.build();
  prepare_laminate(*p);
  const BendingStiffness reduced = bending_stiffness(p->abd);
  ASSERT_TRUE(reduced.reduced);
  const BendingStiffness plain{p->abd(4, 4), p->abd(4, 5), p->abd(4, 6),
                               p->abd(5, 5), p->abd(5, 6), p->abd(6, 6)};
  EXPECT_LT(reduced.d11, plain.d11);
  EXPECT_LT(reduced.d22, plain.d22);
  const Buckling with = plate_buckling(reduced, {200, 200}, {-1, 0, 0});
  const Buckling without = plate_buckling(plain, {200, 200}, {-1, 0, 0});
  ASSERT_EQ(with.status, BucklingStatus::ok);
  EXPECT_LT(with.factor, 0.9f * without.factor);
}

}  // namespace
}  // namespace quarven
