#pragma once
// How the web view draws, chosen by what each way costs on the machine.
#include <optional>
#include <string_view>

namespace vorrel::shell {

// The way asked for on the command line; by_machine without the switch.
enum class Drawing {
  by_machine,      // as the machine suits (plan_drawing)
  software,        // never with GL compositing ("--drawing=software")
  gl_compositing,  // with GL compositing from the first frame ("--drawing=gl")
};

// The switch "--drawing=software" or "--drawing=gl", for the benchmarks that
// time both on one machine; nullopt for another value after "--drawing=".
std::optional<Drawing> drawing_from_args(int argc, const char* const* argv);

struct DrawingPlan {
  bool software_first = false;  // the first frames drawn without GL compositing
  bool gl_once_settled = false;  // then GL compositing, once the page has settled
  bool paint_on_cpu = false;     // the page's content painted on the CPU, not through GL
};

DrawingPlan plan_drawing(Drawing asked, bool has_gpu);

// Whether the machine has a GPU the web view can draw with: a DRM render
// node in dri_dir. Without one, GL runs on Mesa's CPU renderer.
bool has_render_node(const char* dri_dir = "/dev/dri");

}  // namespace vorrel::shell
