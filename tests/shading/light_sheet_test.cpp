// The lighting property sheet: values copied into the pages and back with the corrections of
// LightParms::Edit, the remembered page, the Intensity page's typed direction and its picture,
// the latitude texture's set-up and the texture image's set-up.
#include "shading/light_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/surf_map.h"
#include "support/scripted_host.h"
#include "support/surface_test_doubles.h"

namespace {

using platform::DialogAnswer;

// Ends every sheet on a chosen page and records the page it opened on.
class SheetHost : public platform::ScriptedHost {
 public:
  // A value of -1 keeps whatever page the sheet is on when it closes. A value from 0 up stands in
  // for a user who moved to that tab.
  int endOnPage = -1;
  int openedOn = -1;
  // The opening page is read before the base class plays the queued answers, and the closing page
  // is set after them. Set any earlier, endOnPage would change what openedOn records. The result
  // of the base class is passed on untouched, so a cancelled sheet also ends on the chosen page.
  int RunPropertySheet(platform::PropertySheet& sheet) override {
    openedOn = sheet.ActivePage();
    const int r = ScriptedHost::RunPropertySheet(sheet);
    if (endOnPage >= 0) sheet.SetActivePage(endOnPage);
    return r;
  }
};

class LightSheetTest : public ::testing::Test {
 protected:
  LightSheetTest() : scoped_(host) {
    // The remembered page is static and outlives each test, so it is put back to 0 here and in the
    // destructor. Otherwise a test ending on Slope would change the page on which a later one
    // opens.
    LightParms::LastPage() = 0;
    surface.SetSize(4, 4);
    // The texture image test reads these edges back as the proposed Left of 10 and Top of 50.
    surface.SetEdges(10, 12, 50, 48);
    // Each row holds -50, -40, -30, -20. The lowest height, -50, is the value the SeaLowest check
    // expects.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) surface.GetRows()[y][x] = float(x * 10 - 50);
    surface.UpdateMinMax();
  }
  ~LightSheetTest() override {
    // An error collected by the scripted host fails the test even when its own checks pass. The
    // message shows the first error, and the inner test for empty keeps the index valid.
    EXPECT_TRUE(host.Errors().empty()) << (host.Errors().empty() ? "" : host.Errors()[0]);
    LightParms::LastPage() = 0;
  }
  // One answer per page, in tab order; `pages` replaces the plain OK of the pages it names, and
  // `followUp` answers a dialog that the page's answer opens.
  void QueuePages(std::map<int, DialogAnswer> pages, std::map<int, DialogAnswer> followUp = {}) {
    // The ids stand in tab order because the host hands out its answers in the order they were
    // queued. A follow-up is queued straight after its page, since that dialog opens while the
    // page is being answered and so takes the next answer.
    for (int id : {440, 441, 437, 442, 443, 439, 438}) {
      host.QueueDialog(pages.count(id) ? pages[id] : DialogAnswer(id));
      if (followUp.count(id)) host.QueueDialog(followUp[id]);
    }
  }
  // Gives the first record with this template id, or null when the dialog was never shown, so
  // callers assert on it before reading. The pointer refers into the host's own list.
  const platform::DialogRecord* Record(int templateId) const {
    for (const auto& d : host.Dialogs())
      if (d.templateId == templateId) return &d;
    return nullptr;
  }

  SheetHost host;
  // Declared after host, which it is built from, so that it is destroyed before host.
  test::ScopedHost scoped_;
  SurfMap surface;
};

}  // namespace

// Each tab is its own page class, holding its template.
TEST(LightSheetPages, EachTabIsItsPagesClassInTabOrder) {
  SurfMap surface;
  LightPropertySheet sheet(&surface, LightParms());
  // The second argument is a null pointer used for its type alone: decltype turns it into the
  // target of the dynamic_cast. The pointer is never read through.
  auto is = [&](int tab, auto* type, int templateId, const char* caption) {
    platform::Dialog& page = sheet.PageDialog(tab);
    EXPECT_NE(dynamic_cast<decltype(type)>(&page), nullptr) << tab;
    EXPECT_EQ(page.Template().id, templateId) << tab;
    EXPECT_EQ(page.Template().caption, caption) << tab;
  };
  is(LightPropertySheet::kGeneral, static_cast<LightGeneralPage*>(nullptr), 440, "General");
  is(LightPropertySheet::kIntensity, static_cast<LightIntensityPage*>(nullptr), 441, "Intensity");
  is(LightPropertySheet::kAltitude, static_cast<LightAltitudePage*>(nullptr), 437, "Altitude");
  is(LightPropertySheet::kLatitude, static_cast<LightLatitudePage*>(nullptr), 442, "Latitude");
  is(LightPropertySheet::kSlope, static_cast<LightSlopePage*>(nullptr), 443, "Slope");
  is(LightPropertySheet::kFacing, static_cast<LightFacingPage*>(nullptr), 439, "Facing");
  is(LightPropertySheet::kBlending, static_cast<LightBlendingPage*>(nullptr), 438, "Blending");
}

// Follows values through the whole sheet. Typed numbers outside the range are limited (400 becomes
// 359.99, -100 becomes -90), and the weights -1, 3, 0 become 1, 3, 0 and are divided by their sum
// 4, which gives 0.25 and 0.75.
TEST_F(LightSheetTest, ValuesGoInAndComeBackCorrected) {
  LightParms p;
  p.az = 100;
  p.el = 30;
  p.Gamma = 0.5;
  // With AbsColor at 0 the SeaLowest of 7 set below must not survive: the surface's lowest height
  // replaces it.
  p.AbsColor = 0;
  p.SeaLowest = 7;
  p.VertExag = 2;
  QueuePages({{441, DialogAnswer(441).Set("1289", "400").Set("1290", "-100")},
              {438, DialogAnswer(438).Set("Facing:", "-1").Set("Altitude:", "3").Set("Latitude:", "0")}});
  ASSERT_EQ(p.Edit(&surface), platform::IDOK);
  EXPECT_DOUBLE_EQ(p.az, 359.99);
  EXPECT_DOUBLE_EQ(p.el, -90);
  EXPECT_DOUBLE_EQ(p.Gamma, 0.5) << "no control, handed back unchanged";
  EXPECT_DOUBLE_EQ(p.VertExag, 2);
  EXPECT_DOUBLE_EQ(p.BlendFacingVal, 0.25) << "weights made positive and normalised";
  EXPECT_DOUBLE_EQ(p.BlendAltVal, 0.75);
  EXPECT_DOUBLE_EQ(p.SeaLowest, -50) << "relative colouring takes the surface's lowest height";

  const platform::DialogRecord* intensity = Record(441);
  ASSERT_NE(intensity, nullptr);
  // The slider holds whole degrees, so it shows 359 where the field itself comes back as 359.99.
  EXPECT_EQ(intensity->finalState.State(1075), 359) << "typing 400 moves the azimuth slider to 359";
  EXPECT_EQ(intensity->finalState.State(1191), 90) << "the elevation slider shows minus the elevation";
}

TEST_F(LightSheetTest, CancelChangesNothingAndOkRemembersThePage) {
  LightParms p;
  p.az = 123;
  // The text of the whole parameter block is compared, so a change to another value it holds would
  // show up as well as one to the azimuth.
  const std::string before = p.BlockText();
  host.endOnPage = LightPropertySheet::kSlope;
  host.QueueDialog(DialogAnswer(440));
  // The azimuth of 10 is accepted on its page before the Altitude page cancels, so the test shows
  // that an answered page does not leak into p. The pages after Altitude need no answers.
  host.QueueDialog(DialogAnswer(441).Set("1289", "10"));
  host.QueueDialogCancel(437);
  EXPECT_EQ(p.Edit(&surface), platform::IDCANCEL);
  EXPECT_EQ(p.BlockText(), before);
  // The host moved the sheet to Slope on this run too, so a remembered page of 0 shows that the
  // page is stored on OK and not on Cancel.
  EXPECT_EQ(LightParms::LastPage(), 0) << "Cancel leaves the remembered page";

  QueuePages({});
  ASSERT_EQ(p.Edit(&surface), platform::IDOK);
  EXPECT_EQ(LightParms::LastPage(), LightPropertySheet::kSlope);
  // With the override off, the third sheet closes where it stands, and openedOn shows the page it
  // took from LastPage.
  host.endOnPage = -1;
  QueuePages({});
  p.Edit(&surface);
  EXPECT_EQ(host.openedOn, LightPropertySheet::kSlope) << "the next sheet opens on Slope";
}

TEST_F(LightSheetTest, TypedDirectionIgnoresTextThatIsNoNumber) {
  LightParms p;
  p.az = 45;
  p.el = 20;
  // The azimuth text is a number outside the range and the elevation text is no number at all. The
  // first moves its slider to the nearest end; the second leaves its slider at -20, which is minus
  // the starting elevation of 20.
  QueuePages({{441, DialogAnswer(441).Set("1289", "-5").Set("1290", "abc")}});
  ASSERT_EQ(p.Edit(&surface), platform::IDCANCEL) << "OK refuses the elevation text";
  const platform::DialogRecord* intensity = Record(441);
  ASSERT_NE(intensity, nullptr);
  EXPECT_EQ(intensity->finalState.State(1075), 0) << "-5 moves the slider to 0";
  EXPECT_EQ(intensity->finalState.State(1191), -20) << "the slider stays";
  // The typed azimuth was usable, but the refused elevation keeps the whole sheet from being taken
  // over, so az stays 45.
  EXPECT_DOUBLE_EQ(p.az, 45);
}

// Checks the outline through its far end instead of point by point. Points 1 and 2 are the far
// corners and point 4 repeats point 0 to close the shape. The expected half-widths 10, 20 and 0
// fit 10 * (1 + sin el) at elevations 0, 90 and -90.
TEST(LightDirectionPolygonTest, PointsToTheSunAndNarrowsWithItsHeight) {
  struct Case {
    double az, el;
    int farX, farY;  // the middle of the far end (p1 + p2) / 2
    int length, farHalfWidth;
  } cases[] = {
      // 100 x 100 at the origin: m = 10, l = 46 cos(el), centre (50, 50).
      {0, 0, 50, 4, 46, 10},     // north: straight up
      {90, 0, 96, 50, 46, 10},   // east: to the right
      {0, 90, 50, 50, 0, 20},    // overhead: length 0, far half-width 2 m
      {0, -90, 50, 50, 0, 0},    // below: length 0, width 0
  };
  for (const Case& c : cases) {
    // For azimuth 90 and elevation 0 the length is 46 * cos 0 = 46, so the far end lies at x = 50
    // + 46 = 96 and y stays 50. North has the smaller y because y grows downwards in the picture.
    const auto p = LightDirectionPolygon(c.az, c.el, 0, 0, 100, 100);
    const double fx = (p[1].x + p[2].x) / 2.0, fy = (p[1].y + p[2].y) / 2.0;
    EXPECT_NEAR(fx, c.farX, 1) << c.az << " " << c.el;
    EXPECT_NEAR(fy, c.farY, 1) << c.az << " " << c.el;
    // The length runs from the centre (50, 50) to the middle of the far end. The tolerance of 1
    // leaves room for corners rounded to whole pixels.
    EXPECT_NEAR(std::hypot(fx - 50, fy - 50), c.length, 1) << c.az << " " << c.el;
    EXPECT_NEAR(std::hypot(p[1].x - p[2].x, p[1].y - p[2].y) / 2, c.farHalfWidth, 1) << c.az << " " << c.el;
    EXPECT_EQ(p[4].x, p[0].x);
    EXPECT_EQ(p[4].y, p[0].y);
  }
}

TEST_F(LightSheetTest, LatitudeSetupTakesTheNoiseBackAndForgetsTheSphericalCheck) {
  LightParms p;
  p.fracParms.H = 0.9;
  // Setting control 1203 to an empty text presses it as a button, and the set-up dialog it opens
  // takes the follow-up answer queued for page 442.
  QueuePages({{442, DialogAnswer(442).Set("1203", "")}},
             {{442, DialogAnswer(LatitudeTexturePropertiesDlg::kTemplateId)
                        .Set("&H:", "0.4")
                        .Set("Spherical E&valuation", "1")
                        .Set("Top", "60")}});
  ASSERT_EQ(p.Edit(&surface), platform::IDOK);
  EXPECT_DOUBLE_EQ(p.fracParms.H, 0.4);
  EXPECT_DOUBLE_EQ(p.fracParms.top, 60);
  const platform::DialogRecord* setup = Record(LatitudeTexturePropertiesDlg::kTemplateId);
  ASSERT_NE(setup, nullptr);
  // Top can be edited here because the answer checked the spherical box, which also renames the
  // two groups checked below.
  EXPECT_TRUE(setup->finalState.Enabled(LatitudeTexturePropertiesDlg::kTop));
  EXPECT_EQ(setup->finalState.Text(LatitudeTexturePropertiesDlg::kPositionGroup), "S&phere Center");
  EXPECT_EQ(setup->finalState.Text(LatitudeTexturePropertiesDlg::kRangeGroup), "&Sphere Radii");

  // The next sheet starts with the check cleared: the area edits are disabled again.
  LatitudeTexturePropertiesDlg fresh;
  // The dialog is driven by hand, without the host: the exchange with false loads the members into
  // the controls, then OnInitDialog sets what is enabled from them. Its H and Top are not looked
  // at, since just the cleared check matters.
  platform::DialogState state(fresh.Template());
  platform::DataExchange load(state, false);
  fresh.DoDataExchange(load);
  fresh.OnInitDialog(state);
  EXPECT_FALSE(state.Enabled(LatitudeTexturePropertiesDlg::kTop));
  EXPECT_EQ(state.Text(LatitudeTexturePropertiesDlg::kPositionGroup), "&Position");
}

TEST_F(LightSheetTest, TextureImageProposesTheSurfaceEdgesAndTurnsTheWeightOn) {
  LightParms p;
  // Starts from 0 so that the weight checked at the end can come from nowhere but the chosen
  // image.
  p.BlendTextureVal = 0;
  QueuePages({{438, DialogAnswer(438).Set("1461", "")}},
             {{438, DialogAnswer(TextureLightingDlg::kTemplateId)
                        .Set("File Name:", "/tmp/earth.raw")
                        .Set("Image Width:", "100")}});
  ASSERT_EQ(p.Edit(&surface), platform::IDOK);
  const platform::DialogRecord* setup = Record(TextureLightingDlg::kTemplateId);
  ASSERT_NE(setup, nullptr);
  // The answer leaves the edges alone, so these texts are the proposal itself, taken from the
  // surface set up in the fixture.
  EXPECT_EQ(setup->finalState.Text(TextureLightingDlg::kTop), "50");
  EXPECT_EQ(setup->finalState.Text(TextureLightingDlg::kLeft), "10");
  EXPECT_EQ(p.texture.fileName, "/tmp/earth.raw");
  // A width of 100 samples gives 300 bytes per row, three for each sample.
  EXPECT_EQ(p.texture.rowBytes, 300);
  EXPECT_GT(p.BlendTextureVal, 0) << "the Texture weight becomes 1 even from 0 (then normalised)";
}

// A picture's name turns the header and width off with their labels and units; a raw file's name
// turns them on. The edges carry their "deg".
TEST(TextureLightingDlgControls, APictureTurnsOffTheHeaderAndWidthWithTheirLabelsAndUnits) {
  TextureLightingDlg dlg;
  const platform::DialogTemplate t = dlg.Template();
  for (auto [id, text] : {std::pair{TextureLightingDlg::kHeaderLabel, "Header Length:"},
                          std::pair{TextureLightingDlg::kHeaderUnit, "bytes"},
                          std::pair{TextureLightingDlg::kWidthLabel, "Image Width:"},
                          std::pair{TextureLightingDlg::kWidthUnit, "samples"}}) {
    ASSERT_NE(t.Find(id), nullptr) << id;
    EXPECT_EQ(t.Find(id)->label, text);
  }
  int degrees = 0;
  // The text alone is not enough: RoleOfStatic must also see the label as the unit of a control.
  // One is expected for each of the four edges.
  for (size_t i = 0; i < t.controls.size(); ++i)
    if (t.controls[i].label == "deg" && platform::RoleOfStatic(t, i) == platform::StaticRole::Unit) ++degrees;
  EXPECT_EQ(degrees, 4);
  const int switched[] = {TextureLightingDlg::kHeader, TextureLightingDlg::kHeaderLabel, TextureLightingDlg::kHeaderUnit,
                          TextureLightingDlg::kWidth,  TextureLightingDlg::kWidthLabel,  TextureLightingDlg::kWidthUnit};
  // The upper-case ending shows that the test for a picture ignores case. Each name gets a new
  // state, so nothing switched off by the first carries over to the second.
  for (auto [name, enabled] : {std::pair{"/maps/earth.JPG", false}, std::pair{"/maps/earth.raw", true}}) {
    platform::DialogState state(t);
    state.SetText(TextureLightingDlg::kFileName, name);
    dlg.OnInitDialog(state);
    for (int id : switched) EXPECT_EQ(state.Enabled(id), enabled) << name << " " << id;
    // The edges apply to both kinds of file, so Top stays enabled either way.
    EXPECT_TRUE(state.Enabled(TextureLightingDlg::kTop));
  }
}
