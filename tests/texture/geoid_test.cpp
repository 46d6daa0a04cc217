// The earth model: its models and table, the local frame, the two dialogs and Fit Geoid.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "core/surf_map.h"
#include "core/undo.h"
#include "support/document_fixture.h"
#include "support/surface_test_doubles.h"
#include "texture/geoid.h"
#include "texture/geoid_dialogs.h"

namespace {

// CGeoid takes and returns angles in radians, while the tests write degrees; multiply by this
// going in and divide coming out.
constexpr double kRad = 3.14159265358979323846 / 180.0;

double Height(double latDeg, double lonDeg) { return CGeoid::GeoidHeight(latDeg * kRad, lonDeg * kRad); }

TEST(Geoid, ANewModelIsWgs84AtItsOrigin) {
  CGeoid g;
  EXPECT_EQ(g.Model(), 8);
  EXPECT_EQ(g.SemiMajorAxis(), 6378137.0);
  EXPECT_EQ(g.SemiMinorAxis(), 6356752.314245179);
  EXPECT_NEAR(g.FirstEccentricitySquared(), 0.00669437999014, 1e-13);
  EXPECT_NEAR(g.SecondEccentricitySquared(), 0.00673949674228, 1e-13);
  EXPECT_NEAR(g.OriginLatitude() / kRad, 35.69939, 1e-7);
  EXPECT_NEAR(g.OriginLongitude() / kRad, -117.6260236, 1e-7);
  // 659.1 m above the geoid, whose height there the table gives (with EGM96 at 240 and 250
  // degrees east).
  EXPECT_DOUBLE_EQ(g.OriginHeight(), CGeoid::GeoidHeight(g.OriginLatitude(), g.OriginLongitude()) + 659.1);
  // The table gives about -29.27 m here, so 659.1 m above the geoid is only 629.83 m above the
  // ellipsoid.
  EXPECT_NEAR(g.OriginHeight(), 629.83, 0.01);
  // The origin is the frame's zero.
  double x, y, z, e, n, u;
  // The point passes through earth-centred coordinates of millions of metres, where a double
  // resolves about a nanometre, so the zeros are checked to 1e-8.
  g.GeodeticToECEF(g.OriginLatitude(), g.OriginLongitude(), g.OriginHeight(), x, y, z);
  g.ECEFToLocal(x, y, z, e, n, u);
  EXPECT_NEAR(e, 0, 1e-8);
  EXPECT_NEAR(n, 0, 1e-8);
  EXPECT_NEAR(u, 0, 1e-8);
}

// Nodes lie 10 degrees apart. Latitude -25 at longitude 0 lies halfway between 17 and 22, giving
// 19.5. Latitudes beyond a pole are held at the pole, and longitudes wrap, so -5 reads between the
// columns at 350 and 0.
TEST(Geoid, TheTableIsReadBilinearly) {
  struct Case {
    double lat, lon, height;
  } cases[] = {
      {0, 0, 18},       {-25, 0, 19.5},   {-15, 0, 14.5},   {45, 90, -50.5},  {-45, 180, 3},
      {90, 17, 13},     {95, 17, 13},     {-90, 250, -30},  {-123, 0, -30},   {10, 270, 3},
      {0, 360, 18},     {0, 720.0, 18},   {0, -5, 18.5},    {0, -10, 19},     {85, 0, 23},
  };
  for (const Case& c : cases) EXPECT_NEAR(Height(c.lat, c.lon), c.height, 1e-9) << c.lat << ", " << c.lon;
  // Every node of the four given columns is as given.
  const int lons[] = {0, 90, 180, 270};
  // Each column runs from latitude 90 at index 0 down to -90 at index 18.
  const int given[4][19] = {{13, 33, 51, 47, 47, 52, 36, 31, 22, 18, 12, 17, 22, 18, 25, 16, 16, -4, -30},
                            {13, 1, -12, -32, -42, -59, -34, -59, -63, -63, -63, -47, -25, -2, 13, 10, 10, -6, -30},
                            {13, 3, 2, 2, -8, -12, -7, 5, 13, 22, 36, 51, 46, 21, -15, -45, -61, -53, -30},
                            {13, 5, -25, -46, -35, -34, -26, -10, 3, -3, -9, -1, 1, -1, -2, -10, -16, -26, -30}};
  // The pole rows are left out here because the cases above cover them.
  for (int k = 0; k < 4; ++k)
    for (int r = 1; r < 18; ++r) EXPECT_NEAR(Height(90 - 10 * r, lons[k]), given[k][r], 1e-9) << lons[k] << " row " << r;
}

TEST(Geoid, FarOrMissingAnglesAnswerAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  // At 1e300 subtracting one turn no longer changes a double, so a loop taking off turn after turn
  // would never end. The time limit guards against that.
  EXPECT_TRUE(std::isfinite(CGeoid::GeoidHeight(0.1, 1e300)));
  EXPECT_TRUE(std::isfinite(CGeoid::GeoidHeight(0.1, -1e300)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // An infinite or missing angle has no place in the table and answers exactly 0.
  EXPECT_EQ(CGeoid::GeoidHeight(0.1, std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(CGeoid::GeoidHeight(std::nan(""), 0.3), 0);
}

TEST(Geoid, ModelsByNumber) {
  EXPECT_EQ(CGeoid::GetModelName(0), "NAD-27/Clarke 1866");
  EXPECT_EQ(CGeoid::GetModelName(9), "User Model");
  EXPECT_EQ(CGeoid::GetModelName(12), "Unknown: 12");
  double a, b, e2, ep2;
  EXPECT_EQ(CGeoid::GetModelAxes(2, a, b, e2, ep2), 0);
  EXPECT_EQ(a, 6378388);
  EXPECT_DOUBLE_EQ(e2, 1 - (b / a) * (b / a));
  EXPECT_DOUBLE_EQ(ep2, (a / b) * (a / b) - 1);
  // An unknown number is not an error here: it yields the GRS-80 axes and still returns 0.
  // SetModel below refuses such a number instead.
  EXPECT_EQ(CGeoid::GetModelAxes(42, a, b, e2, ep2), 0);  // GRS-80's
  EXPECT_EQ(b, 6356752.314140348);

  CGeoid g;
  EXPECT_EQ(g.SetModel(10), -1);
  // A refused number leaves the former model in place.
  EXPECT_EQ(g.Model(), 8);
  EXPECT_EQ(g.SetModel(1), 0);
  EXPECT_EQ(g.SemiMajorAxis(), 6377397.155);
  const double e2Bessel = g.FirstEccentricitySquared();
  // The user model has axes of 0 until they are given. No ratio can be formed from them, so the
  // eccentricities of the model before it remain.
  EXPECT_EQ(g.SetModel(9), 0);
  EXPECT_EQ(g.SemiMajorAxis(), 0);
  EXPECT_EQ(g.FirstEccentricitySquared(), e2Bessel);
}

// The user's axes decide the eccentricities; without an ellipsoid the given ones stay.
TEST(Geoid, UserAxesDecideTheEccentricities) {
  CGeoid g;
  // Giving axes also selects model 9. The 0.5 and 0.7 are ignored, since the axes yield about
  // 0.0310 and 0.0320.
  g.SetUserAxes(6400000, 6300000, 0.5, 0.7);
  EXPECT_EQ(g.Model(), 9);
  EXPECT_DOUBLE_EQ(g.FirstEccentricitySquared(), 1 - std::pow(6300000.0 / 6400000.0, 2));
  EXPECT_DOUBLE_EQ(g.SecondEccentricitySquared(), std::pow(6400000.0 / 6300000.0, 2) - 1);
  g.SetUserAxes(0, 0, 0.25, 0.5);
  EXPECT_EQ(g.FirstEccentricitySquared(), 0.25);
  // Axes of 0 put every point at the earth's centre.
  double x, y, z;
  // The height must be 0 as well, because a height would still move the point away from the
  // centre.
  g.GeodeticToECEF(0.3, 0.2, 0, x, y, z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(z, 0);
}

TEST(Geoid, TheLocalFrameIsEastNorthUp) {
  CGeoid g;
  // At latitude and longitude 0 the earth-centred x axis points up, y east and z north, so each
  // step below should move mainly one local coordinate.
  g.SetOrigin(0, 0, 0);
  double x, y, z, e, n, u;
  g.GeodeticToECEF(0, 0, 1000, x, y, z);
  g.ECEFToLocal(x, y, z, e, n, u);
  EXPECT_NEAR(u, 1000, 1e-7);
  g.GeodeticToECEF(0, 0.001, 0, x, y, z);
  g.ECEFToLocal(x, y, z, e, n, u);
  EXPECT_NEAR(e, 6378137 * std::sin(0.001), 1e-6);
  // The surface curves away below the tangent plane: 6378137 * (1 - cos 0.001) is about 3.2 m.
  EXPECT_LT(u, 0);
  g.GeodeticToECEF(0.001, 0, 0, x, y, z);
  g.ECEFToLocal(x, y, z, e, n, u);
  // Along the meridian 0.001 radian is about 6335 m, a little less than the 6378 m along the
  // equator, hence the looser bound.
  EXPECT_GT(n, 6300);
  EXPECT_NEAR(e, 0, 1e-9);
}

class GeoidDialogTest : public DocumentViewTest {
 protected:
  CGeoid& Geoid() { return *doc_->GetGeoid(); }
  SurfMap& Surface() { return *doc_->GetSurface(); }
  DocContext& Context() { return doc_->GetContext(); }
  // This is the state in which the latest dialog closed, so a command must have opened one before
  // it is read.
  const platform::DialogState& LastState() { return host().Dialogs().back().finalState; }
};

TEST_F(GeoidDialogTest, GeoidParametersChoosesTheModelAndKeepsTheUsersOwn) {
  OpenDocument(16, 16);
  // The answer is queued before the command runs, because the command opens the dialog itself and
  // takes its answer from the queue.
  host().QueueDialog(platform::DialogAnswer(428)
                         .Set("Ellipsoid:", "User Model")
                         .Set("Semi-major axis a (m):", "6400000")
                         .Set("Semi-minor axis b (m):", "6390000"));
  RunGeoidParameters(Context());
  EXPECT_EQ(Geoid().Model(), 9);
  EXPECT_EQ(Geoid().SemiMajorAxis(), 6400000);
  EXPECT_EQ(Geoid().SemiMinorAxis(), 6390000);
  // Opened again on the user model the fields show its ellipsoid, and OK keeps it.
  host().QueueDialog(platform::DialogAnswer(428));
  RunGeoidParameters(Context());
  EXPECT_EQ(LastState().Text(GeoidModelFields::kA), "6400000");
  EXPECT_TRUE(LastState().Enabled(GeoidModelFields::kA));
  // Selecting model 9 by number alone gives axes of 0, so OK has to pass on the axes shown in the
  // fields.
  EXPECT_EQ(Geoid().SemiMajorAxis(), 6400000);
  EXPECT_EQ(Geoid().SemiMinorAxis(), 6390000);
  // A table's model: the fields show its axes and cannot be typed in.
  host().QueueDialog(platform::DialogAnswer(428).Set("Ellipsoid:", "International"));
  RunGeoidParameters(Context());
  EXPECT_EQ(Geoid().Model(), 2);
  EXPECT_EQ(Geoid().SemiMajorAxis(), 6378388);
  EXPECT_EQ(LastState().Text(GeoidModelFields::kA), "6378388");
  EXPECT_FALSE(LastState().Enabled(GeoidModelFields::kB));
  // Cancel changes nothing.
  host().QueueDialog(platform::DialogAnswer(428, {{"Ellipsoid:", "WGS-60"}}, false));
  RunGeoidParameters(Context());
  EXPECT_EQ(Geoid().Model(), 2);
}

// Fit Geoid from the centre of a surface two degrees across: the centre stays, the corners drop
// by the earth's curvature, some 1.9 km.
TEST_F(GeoidDialogTest, FitGeoidBendsTheSurfaceAboutTheReferencePoint) {
  OpenDocument(64, 64);
  Surface().SetEdges(-1, 1, 1, -1);
  host().QueueDialog(platform::DialogAnswer(427).Set("Relative to:", "Center"));
  // The command returns 1 after OK and 2 after Cancel.
  EXPECT_EQ(RunFitGeoid(Context()), 1);
  EXPECT_EQ(LastState().Text(GeoidAdjustDlg::kLatitude), "0");
  // While the main area is used, the edge fields are closed to typing.
  EXPECT_FALSE(LastState().Enabled(GeoidAdjustDlg::kTop));
  const SurfMap& s = Surface();
  // With 64 columns over two degrees, column 32 lies at -1 + 32 * 2 / 64 = 0, exactly on the
  // reference point; rows work the same way.
  EXPECT_NEAR(s.GetRows()[32][32], 0, 1e-3);
  // The drop is about the distance squared over twice the earth's radius. One degree is some 111
  // km, giving 111 * 111 / (2 * 6378), or 0.97 km. The corner is a degree away both ways and drops
  // twice that; the middle of an edge drops it once.
  EXPECT_NEAR(s.GetRows()[0][0], -1936, 10);
  EXPECT_NEAR(s.GetRows()[0][32], -968, 10);
  EXPECT_LT(s.GetRows()[0][0], s.GetRows()[0][16]);
  // The fit also moves the document's geoid origin to the reference point.
  EXPECT_NEAR(Geoid().OriginLatitude(), 0, 1e-15);
  EXPECT_EQ(Geoid().OriginHeight(), 0);
  EXPECT_EQ(doc_->GetUndoList().GetUndoName(), "Fit Geoid");
  float lo, hi;
  // The stored minimum must follow the bent heights, or it would still describe the flat surface.
  s.GetMinMax(lo, hi);
  EXPECT_NEAR(lo, s.GetRows()[0][0], 1);
  doc_->GetUndoList().Undo();
  EXPECT_EQ(Surface().GetRows()[0][0], 0);
}

TEST_F(GeoidDialogTest, FitGeoidOverATypedAreaMovesTheEdgesFirst) {
  OpenDocument(20, 10);
  Surface().SetEdges(-1, 1, 1, -1);
  host().QueueDialog(platform::DialogAnswer(427)
                         .Set("Use Main Area", "0")
                         .Set("Top", "50")
                         .Set("Left", "10")
                         .Set("Right", "12")
                         .Set("Bottom", "49")
                         .Set("Relative to:", "Absolute")
                         .Set("Latitude", "49")
                         .Set("Longitude", "10")
                         .Set("Add to Surface", "0"));
  EXPECT_EQ(RunFitGeoid(Context()), 1);
  double l, r, t, b;
  Surface().GetEdges(l, r, t, b);
  EXPECT_EQ(l, 10);
  EXPECT_EQ(r, 12);
  EXPECT_EQ(t, 50);
  EXPECT_EQ(b, 49);
  // Subtracted: the reference corner stays, the far side rises.
  EXPECT_NEAR(Surface().GetRows()[0][0], 0, 1e-3);
  // Row 0 is the bottom edge, at latitude 49, so this is the upper right corner. It lies about 1.9
  // degrees east and 0.9 north of the reference, a curvature of over 2 km; the bound of 100 mainly
  // checks the sign.
  EXPECT_GT(Surface().GetRows()[9][19], 100);
  // The dialog keeps its values for the next time.
  host().QueueDialogCancel(427);
  EXPECT_EQ(RunFitGeoid(Context()), 2);
  // The values belong to the dialog and not to one run, so even a cancelled one opens with those
  // of the last OK.
  EXPECT_EQ(LastState().Text(GeoidAdjustDlg::kLatitude), "49");
  EXPECT_EQ(LastState().State(GeoidAdjustDlg::kUseMain), 0);
  EXPECT_TRUE(LastState().Enabled(GeoidAdjustDlg::kTop));
  // Back to the first values for the tests after.
  host().QueueDialog(platform::DialogAnswer(427)
                         .Set("Use Main Area", "1")
                         .Set("Relative to:", "Lower Left")
                         .Set("Add to Surface", "1"));
  // This run must end with OK, as its purpose is to have the kept values replaced.
  RunFitGeoid(Context());
}

TEST_F(GeoidDialogTest, ACancelledFitLeavesTheSurfaceAsItWas) {
  OpenDocument(16, 300);
  Surface().SetEdges(-1, 1, 1, -1);
  test::RecordingTherm therm;
  therm.cancelAtPump = 1;
  // Declared after therm, this object is destroyed first, so the recorder outlives its use.
  test::ScopedTherm scoped(therm);
  // The dialog itself is accepted; the cancel comes later, from the progress display while the
  // heights are being adjusted.
  host().QueueDialog(platform::DialogAnswer(427).Set("Relative to:", "Center"));
  RunFitGeoid(Context());
  EXPECT_EQ(therm.begins, std::vector<std::string>{"Adjusting for geoid"});
  // A completed fit would have lowered this corner by about 1.9 km, as in the centred fit above.
  EXPECT_EQ(Surface().GetRows()[0][0], 0);
  // A cancelled fit leaves no undo step behind either.
  EXPECT_EQ(doc_->GetUndoList().GetUndoCount(), 0);
}

}  // namespace
