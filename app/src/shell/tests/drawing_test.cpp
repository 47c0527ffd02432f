/*
 * Tests how the web view's drawing is chosen. drawing_from_args reads the --drawing switch from
 * argv. has_render_node decides from a device folder whether a GPU is present. plan_drawing turns
 * the asked way and that answer into three flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "shell/drawing.h"
#include "shell/tests/scratch_dir.h"

namespace vorrel::shell {
namespace {

// Each case: the process's arguments, its name first.
TEST(Drawing, ReadsTheSwitchOfTheCommandLine) {
  struct Case {
    const char* label;
    std::vector<const char*> argv;
    std::optional<Drawing> asked;
  };
  // argv[0] is never read as a switch, and the last --drawing wins. An unknown or empty value
  // gives nullopt rather than a fallback, and no switch at all gives by_machine.
  const Case cases[] = {
      {"none", {"vorrel"}, Drawing::by_machine},
      {"other switches only", {"vorrel", "--automation"}, Drawing::by_machine},
      {"software", {"vorrel", "--automation", "--drawing=software"}, Drawing::software},
      {"gl", {"vorrel", "--drawing=gl"}, Drawing::gl_compositing},
      {"the last one counts", {"vorrel", "--drawing=gl", "--drawing=software"}, Drawing::software},
      {"an unknown way", {"vorrel", "--drawing=fast"}, std::nullopt},
      {"no value", {"vorrel", "--drawing="}, std::nullopt},
      {"the program's name is no switch", {"--drawing=gl"}, Drawing::by_machine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(drawing_from_args(static_cast<int>(c.argv.size()), c.argv.data()), c.asked);
  }
}

TEST(Drawing, PlansByTheMachineUnlessAsked) {
  struct Case {
    const char* label;
    Drawing asked;
    bool gpu;
    bool software_first, gl_once_settled, paint_on_cpu;
  };
  // Without a GPU, by_machine sets all three flags, and with one it sets none. Asking for software
  // sets only software_first whatever the machine has. GL without a GPU adds only paint_on_cpu.
  const Case cases[] = {
      {"a GPU: WebKit's own way", Drawing::by_machine, true, false, false, false},
      {"no GPU: software first, GL on the CPU once settled", Drawing::by_machine, false, true, true, true},
      {"software asked, with a GPU", Drawing::software, true, true, false, false},
      {"software asked, without one", Drawing::software, false, true, false, false},
      {"GL asked, with a GPU", Drawing::gl_compositing, true, false, false, false},
      {"GL asked, without one: painted on the CPU", Drawing::gl_compositing, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DrawingPlan plan = plan_drawing(c.asked, c.gpu);
    EXPECT_EQ(plan.software_first, c.software_first);
    EXPECT_EQ(plan.gl_once_settled, c.gl_once_settled);
    EXPECT_EQ(plan.paint_on_cpu, c.paint_on_cpu);
  }
}

TEST(Drawing, AGpuIsARenderNode) {
  struct Case {
    const char* label;
    std::vector<const char*> files;
    bool gpu;
  };
  const Case cases[] = {
      {"no device files", {}, false},
      {"a display card without a render node", {"card0"}, false},
      {"a render node", {"card0", "renderD128"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir dri;
    // Plain empty files are enough here: a folder holding renderD128 counts as a GPU, while card0
    // alone does not.
    for (const char* f : c.files) std::ofstream(dri.path / f);
    EXPECT_EQ(has_render_node(dri.path.c_str()), c.gpu);
  }
  // A missing folder reads as no GPU rather than as an error.
  EXPECT_FALSE(has_render_node("/nonexistent/dri"));
}

}  // namespace
}  // namespace vorrel::shell
