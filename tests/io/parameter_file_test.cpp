#include <map>
#include <string>

#include "base/hooks.h"
#include "base/run_outcome.h"
#include "base/settings.h"
#include "base/stage_slots.h"
#include "improve/renum_fron.h"
#include "improve/renum_sky.h"
#include "improve/renum_std.h"
#include "improve/smoothing.h"
#include "io/input_file.h"
#include "io/mesh_file.h"
#include "io/parameter_file.h"
#include "mesh/mesh_reflex.h"
#include "mesh/mesh_std.h"
#include "mesh/validity.h"
#include "run/read_input.h"
#include "run/stage_settings.h"
#include "store/contour.h"
#include "store/stitch.h"
#include "test_support.h"

namespace {
// The lines, then their stage choices into the slots.
void lines(std::initializer_list<const char*> ls) {
    for (const char* l : ls) process_parameter_line(l);
    apply_stage_settings();
}
}  // namespace

using ParameterFile = KiromTest;

TEST_F(ParameterFile, KeywordsMatchOnTheirFirstFourCharacters) {
    // Extra letters after the fourth are ignored: Outputfile counts as Outp and Zoomed as Zoom,
    // and their arguments are still read.
    lines({"NoSmoothing\n", "Outputfile mesh.out\n", "Statistical\n", "Zoomed 1 2 3\n"});
    EXPECT_EQ(stage_slots.smooth, &do_nothing);
    EXPECT_EQ(stage_slots.write_mesh, &write_mesh_file);
    EXPECT_EQ(settings.mesh_file, "mesh.out");
    EXPECT_EQ(stage_slots.check_mesh, &check_validity_with_statistics);
    EXPECT_TRUE(settings.zoom_on);
    // Three arguments fill zoom in order, so index 2 holds the last one.
    EXPECT_EQ(settings.zoom[2], 3);
}

TEST_F(ParameterFile, LaterSlotKeywordWinsAndTogglesCancel) {
    // Of two keywords for the same slot the later wins, so Skyline replaces Renum. Toggles flip on
    // each use: FSmooth appears once and ends on, while NoDraw, FCosmetics and CSmooth appear
    // twice and end where they began.
    lines({"Renum\n", "Skyline\n", "FixContours\n", "QuietContours\n", "NoDraw\n", "NoDraw\n",
           "FSmooth\n", "FCosmetics\n", "FCosmetics\n", "CSmooth 2.5\n", "CSmooth 4\n"});
    EXPECT_EQ(stage_slots.renumber, &renumber_skyline);
    EXPECT_EQ(stage_slots.stitch_sides, &stitch_shared_sides_quietly);
    EXPECT_EQ(stage_slots.sides_equal, &sides_never_equal);
    EXPECT_TRUE(settings.draw_enabled);
    EXPECT_TRUE(settings.smooth_layer_nodes);
    EXPECT_FALSE(settings.clean_layer_nodes);
    EXPECT_FALSE(settings.constrained_smoothing);
    // The second CSmooth switches the option off again, yet its argument is still stored over 2.5.
    EXPECT_EQ(settings.constraint_factor, 4);
}

TEST_F(ParameterFile, MissingArgumentsLeaveSettingsAsTheyWere) {
    // A keyword without its argument still has its other effects: Output selects the mesh writer
    // but keeps the name stdout, and CSmooth switches on with the factor left at 0. Landscape has
    // an argument and sets both the base name and the orientation.
    lines({"Output\n", "Portrait\n", "CSmooth\n", "Landscape plate\n", "Submesh\n"});
    EXPECT_EQ(settings.mesh_file, "stdout");
    EXPECT_EQ(stage_slots.write_mesh, &write_mesh_file);
    EXPECT_TRUE(settings.constrained_smoothing);
    EXPECT_EQ(settings.constraint_factor, 0);
    EXPECT_EQ(settings.plot_base_name, "plate");
    EXPECT_EQ(settings.orientation, ORIENTATION_LANDSCAPE);
    EXPECT_EQ(settings.submesh_file, "");
}

TEST_F(ParameterFile, SymmetryAndDefaults) {
    // Before any line is processed the slots hold the defaults, which are the functions with the
    // symmetry step.
    EXPECT_EQ(stage_slots.mesh_loop, &convex_entry);
    EXPECT_EQ(stage_slots.mesh_loop_reflex, &reflex_entry);
    EXPECT_EQ(stage_slots.renumber, &renumber_standard);
    EXPECT_EQ(stage_slots.smooth, &smooth_standard);
    EXPECT_EQ(stage_slots.stitch_sides, &stitch_shared_sides);
    // One keyword changes two slots: both the convex and the reflex entry lose symmetry together.
    lines({"NoSimmetry\n", "SmoothMod\n"});
    EXPECT_EQ(stage_slots.mesh_loop, &convex_entry_no_symmetry);
    EXPECT_EQ(stage_slots.mesh_loop_reflex, &reflex_entry_no_symmetry);
    EXPECT_EQ(stage_slots.smooth, &smooth_modified);
}

TEST_F(ParameterFile, StageChoicesReachTheStagesOnlyOnceAppliedAndOnlyWhereAsked) {
    // Set directly and named by none of the lines below, this slot shows whether applying
    // overwrites choices that were not asked for.
    stage_slots.smooth = do_nothing;
    for (const char* l : {"Renum\n", "Frontal\n", "Frontal\n"}) process_parameter_line(l);
    // The frontal renumbering has been asked for, but neither the slot nor the hook list changes
    // before the apply step.
    EXPECT_EQ(stage_slots.renumber, &renumber_standard);
    EXPECT_EQ(preprocess_hook_count(), 0);
    apply_stage_settings();
    EXPECT_EQ(stage_slots.renumber, &renumber_frontal);
    EXPECT_EQ(stage_slots.smooth, &do_nothing);
    EXPECT_EQ(stage_slots.stitch_sides, &stitch_shared_sides);
    // Each Frontal line adds a hook even when it repeats an earlier one, whereas the renumber slot
    // simply holds the last choice.
    EXPECT_EQ(preprocess_hook_count(), 2);
}

TEST_F(ParameterFile, ThirtyThirdFrontalLineIsErrorTwentyTwo) {
    for (int i = 0; i < 32; ++i) process_parameter_line("Frontal\n");
    testing::internal::CaptureStderr();
    // The limit of 32 is enforced while the line is processed, with no call to
    // apply_stage_settings, so pending hooks are counted already.
    EXPECT_EQ(exit_status_of([] { process_parameter_line("Frontal\n"); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:    22 Message: Too many functions to preprocess mesh.\n");
}

TEST_F(ParameterFile, LanguageAppliesToLaterReports) {
    testing::internal::CaptureStderr();
    lines({"Catalan\n", "Spanish\n"});
    EXPECT_EQ(exit_status_of([] { process_parameter_line("Contour /nonexistent/x.dat\n"); }), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "\n\n Error:     8 Message: Fichero no disponible.\n"
              "  cannot open \"/nonexistent/x.dat\": No such file or directory\n");
}

TEST_F(ParameterFile, OrientationIsPortraitWhenReadingStarts) {
    ScratchDir dir;
    parameter_file = dir.write("p.par", "# only a comment\n");
    // Set to the opposite value first, so the check proves that reading resets the orientation
    // even when the file holds no keyword.
    settings.orientation = ORIENTATION_LANDSCAPE;
    read_parameter_file();
    EXPECT_EQ(settings.orientation, ORIENTATION_PORTRAIT);
}

// Name C TEXT and Material D TEXT: a number in range and one word of
// letters, digits, '_' and '-', nothing after it; a later line renames.
TEST_F(ParameterFile, NameAndMaterialTakeOneWordForACodeOrADomain) {
    lines({"Name 1 inlet\n", "Names 2 wall_2\n", "Name 255 out-let\n", "Name 1 INLET\n", "Material 1 steel\n",
           "Material 4294967295 far\n", "Name\t3\tx\r\n"});
    EXPECT_FALSE(run_not_as_asked());
    EXPECT_EQ(settings.code_names,
              (std::map<uint32_t, std::string>{{1, "INLET"}, {2, "wall_2"}, {3, "x"}, {255, "out-let"}}));
    EXPECT_EQ(settings.domain_names, (std::map<uint32_t, std::string>{{1, "steel"}, {4294967295u, "far"}}));
}

TEST_F(ParameterFile, NameAndMaterialLinesOutOfTheirFormAreRejected) {
    for (const char* line : {"Name 1\n", "Name\n", "Name 1 two words\n", "Name 1 a.b\n", "Name 1 a/b\n",
                             "Name 0 zero\n", "Name 256 big\n", "Name -1 minus\n", "Name +1 plus\n", "Name x y\n",
                             "Name 1x y\n", "Material 0 none\n", "Material 4294967296 over\n",
                             "Material 00000000001 long\n", "Material 2 caf\xc3\xa9\n"}) {
        SCOPED_TRACE(line);
        reset_run_outcome();
        lines({line});
        EXPECT_TRUE(run_not_as_asked());
        EXPECT_TRUE(settings.code_names.empty());
        EXPECT_TRUE(settings.domain_names.empty());
    }
}
