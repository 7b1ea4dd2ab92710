// The font plan: for each font a design asks for, the face, size and bold
// every host draws, with the classic faces there and without them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/font_plan.h"

using namespace rt;

namespace {

// fonts-wine's faces: strikes at 11, 13 and 16 px in both weights, Tahoma.
FaceSet classicFaces(double scale = 1) {
    // Each call builds a fresh set, so a test can vary the scale without touching another test's
    // faces.
    FaceSet f;
    // The weight is ignored, so regular and bold strikes exist at the same three sizes and a size
    // such as 18 or 24 px has neither.
    f.hasStrike = [](int px, bool) { return px == 11 || px == 13 || px == 16; };
    f.hasTahoma = [] { return true; };
    f.scale = scale;
    return f;
}

FaceSet noFaces() {
    FaceSet f;
    f.hasStrike = [](int, bool) { return false; };
    f.hasTahoma = [] { return false; };
    return f;
}

}  // namespace

TEST(FontPlan, EveryFontOfTheDesignsWithTheClassicFaces) {
    struct Case {
        FontSpec spec;
        FontPlan plan;
    };
    // Points become pixels at 4/3: 8.25 gives 11, 9.75 gives 13, 18 gives 24, and Arial's 10 gives
    // 13.33, planned as 13. The last number of a bold Tahoma plan is the extra width in whole
    // pixels: 24 and 32 px both give 2, and 11 px still gives 1 although a twelfth of it is less
    // than a pixel.
    const std::vector<Case> cases{
        {{"MS Sans Serif", 8.25f, false}, {Face::SansSerifStrike, "MS Sans Serif", 11}},
        {{"MS Sans Serif", 8.25f, true}, {Face::SansSerifStrike, "MS Sans Serif", 11, true}},
        {{"MS Sans Serif", 9.75f, false}, {Face::SansSerifStrike, "MS Sans Serif", 13}},
        {{"MS Sans Serif", 12, true}, {Face::SansSerifStrike, "MS Sans Serif", 16, true}},
        // No strike at 24 px: Tahoma at that size, not the 16 px strike.
        {{"MS Sans Serif", 18, true}, {Face::Tahoma, "Tahoma", 24, false, true, 2}},
        {{"MS Sans Serif", 13.5f, false}, {Face::Tahoma, "Tahoma", 18}},
        {{"", 0, false}, {Face::SansSerifStrike, "MS Sans Serif", 11}},
        // Bold Tahoma is the regular face emboldened, a twelfth wider.
        {{"Tahoma", 8.25f, true}, {Face::Tahoma, "Tahoma", 11, false, true, 1}},
        {{"Tahoma", 24, true}, {Face::Tahoma, "Tahoma", 32, false, true, 2}},
        {{"Tahoma", 9.75f, false}, {Face::Tahoma, "Tahoma", 13}},
        {{"Arial", 10, true}, {Face::Named, "Arial", 13, true}},
    };
    // The message prints only the face and the pixel size, so a mismatch in another field fails
    // with those two looking right.
    for (const Case& c : cases)
        EXPECT_EQ(planFont(c.spec, classicFaces()), c.plan)
            << c.spec.name << " " << c.spec.size << (c.spec.bold ? " bold" : "") << ": got "
            << toString(planFont(c.spec, classicFaces()).face) << " " << planFont(c.spec, classicFaces()).pixelSize;
}

TEST(FontPlan, AtAWholeScaleTheStrikeIsDrawnInBlocks) {
    for (int scale : {2, 3}) {
        // The size stays at the strike's own 11 px and only strikeScale changes, so a host must
        // apply both: at 2x each strike pixel covers a 2 by 2 block.
        FontPlan doubled{Face::SansSerifStrike, "MS Sans Serif", 11, true};
        doubled.strikeScale = scale;
        EXPECT_EQ(planFont({"MS Sans Serif", 8.25f, true}, classicFaces(scale)), doubled) << scale << "x";
        EXPECT_EQ(planFont({"MS Sans Serif", 18, true}, classicFaces(scale)),
                  (FontPlan{Face::Tahoma, "Tahoma", 24, false, true, 2}))
            << scale << "x: no strike: Tahoma as on any screen, at its own size";
    }
    EXPECT_EQ(planFont({"MS Sans Serif", 8.25f, false}, classicFaces(1)).strikeScale, 1);
}

TEST(FontPlan, BetweenWholeScalesTahomaStandsInForTheStrikes) {
    // 2.5 is here to show that a fractional scale above 2 is not rounded down to a strike drawn in
    // doubled blocks.
    for (double scale : {1.25, 1.5, 2.5}) {
        EXPECT_EQ(planFont({"MS Sans Serif", 8.25f, true}, classicFaces(scale)),
                  (FontPlan{Face::TahomaAsStrike, "Tahoma", 11, false, true}))
            << scale << "x";
        // The face here is plain Tahoma and not TahomaAsStrike, because 24 px has no strike whose
        // place it could take; this plan also carries the extra width of 2.
        EXPECT_EQ(planFont({"MS Sans Serif", 18, true}, classicFaces(scale)),
                  (FontPlan{Face::Tahoma, "Tahoma", 24, false, true, 2}))
            << scale << "x: no strike to stand in for: Tahoma as on any screen";
    }
}

TEST(FontPlan, WithoutTheClassicFacesTheMachinesSansFaceAtTheSameSizes) {
    for (const FontSpec& spec : {FontSpec{"MS Sans Serif", 8.25f, false}, FontSpec{"MS Sans Serif", 18, true},
                                 FontSpec{"Tahoma", 9.75f, true}}) {
        // The bold specs matter here: without the classic faces even bold Tahoma moves from
        // emboldening to a real bold face.
        const FontPlan p = planFont(spec, noFaces());
        EXPECT_EQ(p.face, Face::Fallback) << spec.name << " " << spec.size;
        EXPECT_EQ(p.family, "DejaVu Sans");
        EXPECT_EQ(p.boldFace, spec.bold) << "the sans face has a real bold";
        // Emboldening on top of the bold face would thicken the text twice.
        EXPECT_FALSE(p.embolden);
    }
}

TEST(FontPlan, AsksForAFaceOnlyWhenItNeedsToKnow) {
    std::set<std::string> asked;
    FaceSet f;
    // Both callbacks record into the same set, which shows what was asked but not how often, since
    // a repeated question leaves it unchanged.
    f.hasStrike = [&](int px, bool bold) {
        asked.insert("strike " + std::to_string(px) + (bold ? " bold" : ""));
        // Only 11 px has a strike here, so the 16 px request below must go on to ask for Tahoma.
        return px == 11;
    };
    f.hasTahoma = [&] {
        asked.insert("tahoma");
        return true;
    };
    planFont({"MS Sans Serif", 8.25f, false}, f);
    EXPECT_EQ(asked, (std::set<std::string>{"strike 11"})) << "a strike there: Tahoma is not loaded for it";
    planFont({"MS Sans Serif", 12, true}, f);
    // The set is not cleared between the two plans, so "strike 11" is still there from the first.
    EXPECT_EQ(asked, (std::set<std::string>{"strike 11", "strike 16 bold", "tahoma"}));
}
